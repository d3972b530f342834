#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QString>

// One contained file of a Nolt as it is registered with the server.
struct RegisterObjectDto {
    QString objectStoreId;
    QString objectId;
    QString path;
    QString name;
    QString description;
    QString mimeType;
    qint64 length = 0;
    bool compressed = false;
    qint64 offset = 0;
    QString hash;
    QString encryptedHash;
    QString encryptionType;
    QMap<QString, QString> encryptionParameters;
    bool isPublic = false;
    bool allowExtraction = false;
    qint64 keyRequests = 0;
    QJsonObject counters;
    QJsonObject metadata;

    static constexpr const char *kRecordName = "RegisterObjectDto";
    // Compact JSON text with every key in wire order.
    QByteArray toJson() const;

    bool operator==(const RegisterObjectDto &) const = default;
};
