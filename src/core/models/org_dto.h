#pragma once

#include <QByteArray>
#include <QCborMap>
#include <QString>

// An organisation the user belongs to. Received from the server.
struct OrgDto {
    QString orgId;
    QString name;
    QString description;

    static constexpr const char *kRecordName = "OrgDto";
    // Throws RecordFieldError on a missing, null or wrong-kind required key.
    static OrgDto fromJson(const QCborMap &map);
    // Compact JSON text with every key in wire order.
    QByteArray toJson() const;

    bool operator==(const OrgDto &) const = default;
};
