#pragma once

#include <QByteArray>
#include <QCborMap>
#include <QString>

// Where and with which token to upload a Nolt file to the object store. Received from the server.
struct UploadUrlResponseDto {
    QString authorizationToken;
    QString bucketId;
    QString uploadUrl;

    static constexpr const char *kRecordName = "UploadUrlResponseDto";
    // Throws RecordFieldError on a missing, null or wrong-kind required key.
    static UploadUrlResponseDto fromJson(const QCborMap &map);
    // Compact JSON text with every key in wire order.
    QByteArray toJson() const;

    bool operator==(const UploadUrlResponseDto &) const = default;
};
