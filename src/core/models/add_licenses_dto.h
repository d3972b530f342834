#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The licences to attach to a Nolt. Sent to the server.
struct AddLicensesDto {
    QStringList licenseIds;

    static constexpr const char *kRecordName = "AddLicensesDto";
    // Compact JSON text with every key in wire order.
    QByteArray toJson() const;

    bool operator==(const AddLicensesDto &) const = default;
};
