#pragma once

#include "models/license_dto.h"

#include <QByteArray>
#include <QCborMap>
#include <QString>

// A licence of a Nolt and whether the signed-in user has signed it. Received from the server.
struct GetNoltLicenseDto {
    LicenseDto license;
    bool isSigned = false;
    QString signatureDate;

    static constexpr const char *kRecordName = "GetNoltLicenseDto";
    // Throws RecordFieldError on a missing, null or wrong-kind required key.
    static GetNoltLicenseDto fromJson(const QCborMap &map);
    // Compact JSON text with every key in wire order.
    QByteArray toJson() const;

    bool operator==(const GetNoltLicenseDto &) const = default;
};
