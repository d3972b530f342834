#pragma once

#include <QByteArray>
#include <QCborMap>
#include <QString>

// The answer to a sign-in: the bearer token and the user id. Received from the server.
struct LoginResponse {
    QString jwt;
    QString userId;

    static constexpr const char *kRecordName = "LoginResponse";
    // Throws RecordFieldError on a missing, null or wrong-kind required key.
    static LoginResponse fromJson(const QCborMap &map);
    // Compact JSON text with every key in wire order.
    QByteArray toJson() const;

    bool operator==(const LoginResponse &) const = default;
};
