/*
 * Only writes a new Nolt's registration as ordered JSON; there is no reader. The table both lists
 * the fields and fixes their output order, with wire::null entries holding the keys that carry no
 * member. owners and shared_with are written as string arrays and objects as a list of
 * RegisterObjectDto records. creation_timestamp goes through DateTime::write, so an unset, invalid
 * timestamp comes out as null instead of failing.
 */
#include "models/register_nolt_dto.h"

#include "models/wire_fields.h"

namespace {
constexpr auto kFields = std::tuple{
    wire::field<wire::Text>("org_id", &RegisterNoltDto::orgId),
    wire::field<wire::Text>("nolt_id", &RegisterNoltDto::noltId),
    wire::field<wire::Text>("name", &RegisterNoltDto::name),
    wire::field<wire::Text>("description", &RegisterNoltDto::description),
    wire::field<wire::Text>("hash", &RegisterNoltDto::hash),
    wire::field<wire::Text>("created_by", &RegisterNoltDto::createdBy),
    wire::field<wire::TextList>("owners", &RegisterNoltDto::owners),
    wire::null("storage_id"),
    wire::field<wire::DateTime>("creation_timestamp", &RegisterNoltDto::creationTimestamp),
    wire::field<wire::TextList>("shared_with", &RegisterNoltDto::sharedWith),
    wire::field<wire::RecordList<RegisterObjectDto>>("objects", &RegisterNoltDto::objects),
    wire::null("downloads"),
    wire::null("header_downloads"),
    wire::field<wire::Boolean>("is_name_public", &RegisterNoltDto::isNamePublic),
    wire::field<wire::Boolean>("is_description_public", &RegisterNoltDto::isDescriptionPublic),
    wire::null("counters"),
    wire::null("metadata"),
    wire::field<wire::Text>("hashsha1", &RegisterNoltDto::hashsha1),
    wire::field<wire::Boolean>("send_invites", &RegisterNoltDto::sendInvites),
};
} // namespace

QByteArray RegisterNoltDto::toJson() const {
    return wire::writeRecord(*this, kFields);
}
