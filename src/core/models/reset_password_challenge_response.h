#pragma once

#include <QByteArray>
#include <QCborMap>
#include <QDateTime>
#include <QString>

// A work challenge to solve before signing in. Received from the server.
struct ResetPasswordChallengeResponse {
    QString challenge;
    qint64 iterations = 0;
    QDateTime expiration;

    static constexpr const char *kRecordName = "ResetPasswordChallengeResponse";
    // Throws RecordFieldError on a missing, null or wrong-kind required key.
    static ResetPasswordChallengeResponse fromJson(const QCborMap &map);
    // Compact JSON text with every key in wire order.
    QByteArray toJson() const;

    bool operator==(const ResetPasswordChallengeResponse &) const = default;
};
