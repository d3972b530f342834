#pragma once

#include <QByteArray>
#include <QCborMap>
#include <QString>

// A licence of an organisation. Received from the server.
struct LicenseDto {
    QString licenseId;
    qint64 revision = 0;
    QString title;
    QString body;
    QString hash;
    QString creator;
    QString timestamp; // as the server wrote it, not parsed
    bool isRequired = false;
    bool isSelected = false; // the client's own selection mark; absent or null reads as false

    static constexpr const char *kRecordName = "LicenseDto";
    // Throws RecordFieldError on a missing, null or wrong-kind required key.
    static LicenseDto fromJson(const QCborMap &map);
    // Compact JSON text with every key in wire order.
    QByteArray toJson() const;

    bool operator==(const LicenseDto &) const = default;
};
