/*
 * Reads and writes an organisation through one field table. All three keys are required text,
 * written as org_id, name, description in that order.
 */
#include "models/org_dto.h"

#include "models/wire_fields.h"

namespace {
constexpr auto kFields = std::tuple{
    wire::field<wire::Text>("org_id", &OrgDto::orgId),
    wire::field<wire::Text>("name", &OrgDto::name),
    wire::field<wire::Text>("description", &OrgDto::description),
};
} // namespace

OrgDto OrgDto::fromJson(const QCborMap &map) {
    return wire::readRecord<OrgDto>(map, kFields);
}

QByteArray OrgDto::toJson() const {
    return wire::writeRecord(*this, kFields);
}
