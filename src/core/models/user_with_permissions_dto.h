#pragma once

#include <QByteArray>
#include <QCborMap>
#include <QString>
#include <QStringList>

// A user of an organisation with the user's permissions. Received from the server.
struct UserWithPermissionsDto {
    QString userId;
    QString firstName;
    QString lastName;
    bool isRegistered = false;
    bool isInvited = false;
    QStringList permissions;

    static constexpr const char *kRecordName = "UserWithPermissionsDto";
    // Throws RecordFieldError on a missing, null or wrong-kind required key.
    static UserWithPermissionsDto fromJson(const QCborMap &map);
    // Compact JSON text with every key in wire order.
    QByteArray toJson() const;

    bool operator==(const UserWithPermissionsDto &) const = default;
};
