#pragma once

#include <QByteArray>
#include <QCborMap>
#include <QString>

// Where to download a Nolt file from. Received from the server.
struct DownloadLinkDto {
    QString downloadUrl;

    static constexpr const char *kRecordName = "DownloadLinkDto";
    // Throws RecordFieldError on a missing, null or wrong-kind required key.
    static DownloadLinkDto fromJson(const QCborMap &map);
    // Compact JSON text with every key in wire order.
    QByteArray toJson() const;

    bool operator==(const DownloadLinkDto &) const = default;
};
