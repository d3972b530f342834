/*
 * Reads the sign-in answer's "jwt" and "user_id" texts into LoginResponse and writes them back
 * through the same two-entry field table.
 */
#include "models/login_response.h"

#include "models/wire_fields.h"

namespace {
constexpr auto kFields = std::tuple{
    wire::field<wire::Text>("jwt", &LoginResponse::jwt),
    wire::field<wire::Text>("user_id", &LoginResponse::userId),
};
} // namespace

LoginResponse LoginResponse::fromJson(const QCborMap &map) {
    return wire::readRecord<LoginResponse>(map, kFields);
}

QByteArray LoginResponse::toJson() const {
    return wire::writeRecord(*this, kFields);
}
