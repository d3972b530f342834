#pragma once

#include <QByteArray>
#include <QString>

// The credentials of a sign-in. Sent to the server.
struct LoginRequest {
    QString userId;
    QString password;
    QString challenge;

    static constexpr const char *kRecordName = "LoginRequest";
    // Compact JSON text with every key in wire order.
    QByteArray toJson() const;

    bool operator==(const LoginRequest &) const = default;
};
