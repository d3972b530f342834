/*
 * Reads and writes a user with their permissions: the UserDto keys in the same order, followed by
 * permissions. Every key is required. permissions must be a list whose elements are all text, and
 * the first non-text element is named by its index in the error.
 */
#include "models/user_with_permissions_dto.h"

#include "models/wire_fields.h"

namespace {
constexpr auto kFields = std::tuple{
    wire::field<wire::Text>("user_id", &UserWithPermissionsDto::userId),
    wire::field<wire::Text>("first_name", &UserWithPermissionsDto::firstName),
    wire::field<wire::Text>("last_name", &UserWithPermissionsDto::lastName),
    wire::field<wire::Boolean>("is_registered", &UserWithPermissionsDto::isRegistered),
    wire::field<wire::Boolean>("is_invited", &UserWithPermissionsDto::isInvited),
    wire::field<wire::TextList>("permissions", &UserWithPermissionsDto::permissions),
};
} // namespace

UserWithPermissionsDto UserWithPermissionsDto::fromJson(const QCborMap &map) {
    return wire::readRecord<UserWithPermissionsDto>(map, kFields);
}

QByteArray UserWithPermissionsDto::toJson() const {
    return wire::writeRecord(*this, kFields);
}
