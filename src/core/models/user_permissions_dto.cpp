/*
 * Reads and writes one user's permissions in one organisation. permissions must be a list of text,
 * and an empty list is written back as [].
 */
#include "models/user_permissions_dto.h"

#include "models/wire_fields.h"

namespace {
constexpr auto kFields = std::tuple{
    wire::field<wire::Text>("user_id", &UserPermissionsDto::userId),
    wire::field<wire::Text>("org_id", &UserPermissionsDto::orgId),
    wire::field<wire::TextList>("permissions", &UserPermissionsDto::permissions),
};
} // namespace

UserPermissionsDto UserPermissionsDto::fromJson(const QCborMap &map) {
    return wire::readRecord<UserPermissionsDto>(map, kFields);
}

QByteArray UserPermissionsDto::toJson() const {
    return wire::writeRecord(*this, kFields);
}
