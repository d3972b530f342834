/*
 * Writes the full replacement list of users as a JSON string array, then send_invite; an empty
 * list is written as [].
 */
#include "models/update_shared_with_dto.h"

#include "models/wire_fields.h"

namespace {
constexpr auto kFields = std::tuple{
    wire::field<wire::TextList>("users", &UpdateSharedWithDto::users),
    wire::field<wire::Boolean>("send_invite", &UpdateSharedWithDto::sendInvite),
};
} // namespace

QByteArray UpdateSharedWithDto::toJson() const {
    return wire::writeRecord(*this, kFields);
}
