/*
 * Writes the sign-in credentials as JSON under "user_id", "password" and "challenge"; no fromJson
 * is declared.
 */
#include "models/login_request.h"

#include "models/wire_fields.h"

namespace {
constexpr auto kFields = std::tuple{
    wire::field<wire::Text>("user_id", &LoginRequest::userId),
    wire::field<wire::Text>("password", &LoginRequest::password),
    wire::field<wire::Text>("challenge", &LoginRequest::challenge),
};
} // namespace

QByteArray LoginRequest::toJson() const {
    return wire::writeRecord(*this, kFields);
}
