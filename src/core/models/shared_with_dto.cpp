/*
 * Reads and writes the users list. An absent or null key reads as an empty list, but a non-list or
 * a non-text element still throws.
 */
#include "models/shared_with_dto.h"

#include "models/wire_fields.h"

namespace {
constexpr auto kFields = std::tuple{
    wire::field<wire::OptionalTextList>("users", &SharedWithDto::users),
};
} // namespace

SharedWithDto SharedWithDto::fromJson(const QCborMap &map) {
    return wire::readRecord<SharedWithDto>(map, kFields);
}

QByteArray SharedWithDto::toJson() const {
    return wire::writeRecord(*this, kFields);
}
