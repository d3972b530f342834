#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The permissions to give a user of an organisation. Sent to the server.
struct SetPermissionsDto {
    QStringList permissions;
    bool sendInvite = false;

    static constexpr const char *kRecordName = "SetPermissionsDto";
    // Compact JSON text with every key in wire order.
    QByteArray toJson() const;

    bool operator==(const SetPermissionsDto &) const = default;
};
