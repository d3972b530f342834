#pragma once

#include <QByteArray>
#include <QCborMap>
#include <QString>

// The object store's answer to an upload. Received from the server.
struct B2FileInfoDto {
    QString accountId;
    QString action;
    QString bucketId;
    qint64 contentLength = 0;
    QString contentMd5;
    QString contentSha1;
    QString contentType;
    QString fileId;
    QString fileName;

    static constexpr const char *kRecordName = "B2FileInfoDto";
    // Throws RecordFieldError on a missing, null or wrong-kind required key.
    static B2FileInfoDto fromJson(const QCborMap &map);
    // Compact JSON text with every key in wire order.
    QByteArray toJson() const;

    bool operator==(const B2FileInfoDto &) const = default;
};
