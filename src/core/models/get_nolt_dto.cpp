/*
 * Reads the server's description of a registered Nolt into GetNoltDto and writes it back, both
 * through the one field table, so its keys decide both directions.
 */
#include "models/get_nolt_dto.h"

#include "models/wire_fields.h"

namespace {
// Key spellings such as "hashsha1" and "is_hosted" are the wire names and must match the server.
// creation_timestamp is read with the DateTime kind into a QDateTime, and the four counts are read
// with NumberToInteger into qint64 members.
constexpr auto kFields = std::tuple{
    wire::field<wire::Text>("nolt_id", &GetNoltDto::noltId),
    wire::field<wire::Text>("name", &GetNoltDto::name),
    wire::field<wire::Text>("created_by", &GetNoltDto::createdBy),
    wire::field<wire::Text>("description", &GetNoltDto::description),
    wire::field<wire::Text>("hash", &GetNoltDto::hash),
    wire::field<wire::Boolean>("is_hosted", &GetNoltDto::isHosted),
    wire::field<wire::Text>("hashsha1", &GetNoltDto::hashsha1),
    wire::field<wire::DateTime>("creation_timestamp", &GetNoltDto::creationTimestamp),
    wire::field<wire::Boolean>("name_is_public", &GetNoltDto::nameIsPublic),
    wire::field<wire::Boolean>("description_is_public", &GetNoltDto::descriptionIsPublic),
    wire::field<wire::TextList>("required_licenses", &GetNoltDto::requiredLicenses),
    wire::field<wire::NumberToInteger>("downloads", &GetNoltDto::downloads),
    wire::field<wire::NumberToInteger>("header_downloads", &GetNoltDto::headerDownloads),
    wire::field<wire::NumberToInteger>("object_count", &GetNoltDto::objectCount),
    wire::field<wire::NumberToInteger>("object_size", &GetNoltDto::objectSize),
};
} // namespace

GetNoltDto GetNoltDto::fromJson(const QCborMap &map) {
    return wire::readRecord<GetNoltDto>(map, kFields);
}

QByteArray GetNoltDto::toJson() const {
    return wire::writeRecord(*this, kFields);
}
