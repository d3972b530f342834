/*
 * Reads and writes a server user with three required text keys and two required booleans. A null
 * name or a missing is_invited throws RecordFieldError rather than defaulting.
 */
#include "models/user_dto.h"

#include "models/wire_fields.h"

namespace {
constexpr auto kFields = std::tuple{
    wire::field<wire::Text>("user_id", &UserDto::userId),
    wire::field<wire::Text>("first_name", &UserDto::firstName),
    wire::field<wire::Text>("last_name", &UserDto::lastName),
    wire::field<wire::Boolean>("is_registered", &UserDto::isRegistered),
    wire::field<wire::Boolean>("is_invited", &UserDto::isInvited),
};
} // namespace

UserDto UserDto::fromJson(const QCborMap &map) {
    return wire::readRecord<UserDto>(map, kFields);
}

QByteArray UserDto::toJson() const {
    return wire::writeRecord(*this, kFields);
}
