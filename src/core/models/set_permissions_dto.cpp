/*
 * Writes a permission list as a JSON string array, followed by the send_invite flag; there is no
 * reader.
 */
#include "models/set_permissions_dto.h"

#include "models/wire_fields.h"

namespace {
constexpr auto kFields = std::tuple{
    wire::field<wire::TextList>("permissions", &SetPermissionsDto::permissions),
    wire::field<wire::Boolean>("send_invite", &SetPermissionsDto::sendInvite),
};
} // namespace

QByteArray SetPermissionsDto::toJson() const {
    return wire::writeRecord(*this, kFields);
}
