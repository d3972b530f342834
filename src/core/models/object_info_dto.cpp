/*
 * Reads and writes one contained file of a registered Nolt through one field table, so fromJson
 * and toJson always agree on the keys and their order. Text and Boolean keys are required and must
 * have exactly that kind.
 */
#include "models/object_info_dto.h"

#include "models/wire_fields.h"

namespace {
// length and offset use NumberToInteger. An integer passes as is, a fractional number is
// truncated, so 12.9 reads as 12, and a number outside the 64-bit range throws.
constexpr auto kFields = std::tuple{
    wire::field<wire::Text>("object_id", &ObjectInfoDto::objectId),
    wire::field<wire::Text>("name", &ObjectInfoDto::name),
    wire::field<wire::Text>("description", &ObjectInfoDto::description),
    wire::field<wire::Text>("path", &ObjectInfoDto::path),
    wire::field<wire::Text>("mime_type", &ObjectInfoDto::mimeType),
    wire::field<wire::NumberToInteger>("length", &ObjectInfoDto::length),
    wire::field<wire::Boolean>("compressed", &ObjectInfoDto::compressed),
    wire::field<wire::NumberToInteger>("offset", &ObjectInfoDto::offset),
    wire::field<wire::Text>("hash", &ObjectInfoDto::hash),
    wire::field<wire::Boolean>("is_public", &ObjectInfoDto::isPublic),
    wire::field<wire::Boolean>("allow_extraction", &ObjectInfoDto::allowExtraction),
};
} // namespace

ObjectInfoDto ObjectInfoDto::fromJson(const QCborMap &map) {
    return wire::readRecord<ObjectInfoDto>(map, kFields);
}

QByteArray ObjectInfoDto::toJson() const {
    return wire::writeRecord(*this, kFields);
}
