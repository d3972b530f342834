/*
 * Reads and writes a work challenge through one field table. iterations accepts any number and
 * truncates it toward zero. An expiration given with an offset is held in UTC, so it is written
 * back with "Z" and milliseconds.
 */
#include "models/reset_password_challenge_response.h"

#include "models/wire_fields.h"

namespace {
constexpr auto kFields = std::tuple{
    wire::field<wire::Text>("challenge", &ResetPasswordChallengeResponse::challenge),
    wire::field<wire::NumberToInteger>("iterations", &ResetPasswordChallengeResponse::iterations),
    wire::field<wire::DateTime>("expiration", &ResetPasswordChallengeResponse::expiration),
};
} // namespace

ResetPasswordChallengeResponse ResetPasswordChallengeResponse::fromJson(const QCborMap &map) {
    return wire::readRecord<ResetPasswordChallengeResponse>(map, kFields);
}

QByteArray ResetPasswordChallengeResponse::toJson() const {
    return wire::writeRecord(*this, kFields);
}
