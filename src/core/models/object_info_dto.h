#pragma once

#include <QByteArray>
#include <QCborMap>
#include <QString>

// One contained file of a registered Nolt. Received from the server.
struct ObjectInfoDto {
    QString objectId;
    QString name;
    QString description;
    QString path;
    QString mimeType;
    qint64 length = 0;
    bool compressed = false;
    qint64 offset = 0;
    QString hash;
    bool isPublic = false;
    bool allowExtraction = false;

    static constexpr const char *kRecordName = "ObjectInfoDto";
    // Throws RecordFieldError on a missing, null or wrong-kind required key.
    static ObjectInfoDto fromJson(const QCborMap &map);
    // Compact JSON text with every key in wire order.
    QByteArray toJson() const;

    bool operator==(const ObjectInfoDto &) const = default;
};
