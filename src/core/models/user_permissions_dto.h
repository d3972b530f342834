#pragma once

#include <QByteArray>
#include <QCborMap>
#include <QString>
#include <QStringList>

// The permissions of one user in one organisation. Received from the server.
struct UserPermissionsDto {
    QString userId;
    QString orgId;
    QStringList permissions;

    static constexpr const char *kRecordName = "UserPermissionsDto";
    // Throws RecordFieldError on a missing, null or wrong-kind required key.
    static UserPermissionsDto fromJson(const QCborMap &map);
    // Compact JSON text with every key in wire order.
    QByteArray toJson() const;

    bool operator==(const UserPermissionsDto &) const = default;
};
