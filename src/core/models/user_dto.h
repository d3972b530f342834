#pragma once

#include <QByteArray>
#include <QCborMap>
#include <QString>

// A person known to the server. Received from the server.
struct UserDto {
    QString userId;
    QString firstName;
    QString lastName;
    bool isRegistered = false;
    bool isInvited = false;

    static constexpr const char *kRecordName = "UserDto";
    // Throws RecordFieldError on a missing, null or wrong-kind required key.
    static UserDto fromJson(const QCborMap &map);
    // Compact JSON text with every key in wire order.
    QByteArray toJson() const;

    bool operator==(const UserDto &) const = default;
};
