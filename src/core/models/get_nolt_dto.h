#pragma once

#include <QByteArray>
#include <QCborMap>
#include <QDateTime>
#include <QString>
#include <QStringList>

// A registered Nolt as the server describes it. Received from the server.
struct GetNoltDto {
    QString noltId;
    QString name;
    QString createdBy;
    QString description;
    QString hash;
    bool isHosted = false;
    QString hashsha1;
    QDateTime creationTimestamp;
    bool nameIsPublic = false;
    bool descriptionIsPublic = false;
    QStringList requiredLicenses;
    qint64 downloads = 0;
    qint64 headerDownloads = 0;
    qint64 objectCount = 0;
    qint64 objectSize = 0;

    static constexpr const char *kRecordName = "GetNoltDto";
    // Throws RecordFieldError on a missing, null or wrong-kind required key.
    static GetNoltDto fromJson(const QCborMap &map);
    // Compact JSON text with every key in wire order.
    QByteArray toJson() const;

    bool operator==(const GetNoltDto &) const = default;
};
