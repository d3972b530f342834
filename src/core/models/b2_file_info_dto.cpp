/*
 * Reads the object store's upload answer into B2FileInfoDto and writes it back, both through the
 * one field table below, so a key added there is read and written alike.
 */
#include "models/b2_file_info_dto.h"

#include "models/wire_fields.h"

namespace {
// These keys are camelCase, unlike the snake_case of most other records; contentLength uses the
// NumberToInteger kind into a qint64.
constexpr auto kFields = std::tuple{
    wire::field<wire::Text>("accountId", &B2FileInfoDto::accountId),
    wire::field<wire::Text>("action", &B2FileInfoDto::action),
    wire::field<wire::Text>("bucketId", &B2FileInfoDto::bucketId),
    wire::field<wire::NumberToInteger>("contentLength", &B2FileInfoDto::contentLength),
    wire::field<wire::Text>("contentMd5", &B2FileInfoDto::contentMd5),
    wire::field<wire::Text>("contentSha1", &B2FileInfoDto::contentSha1),
    wire::field<wire::Text>("contentType", &B2FileInfoDto::contentType),
    wire::field<wire::Text>("fileId", &B2FileInfoDto::fileId),
    wire::field<wire::Text>("fileName", &B2FileInfoDto::fileName),
};
} // namespace

B2FileInfoDto B2FileInfoDto::fromJson(const QCborMap &map) {
    return wire::readRecord<B2FileInfoDto>(map, kFields);
}

QByteArray B2FileInfoDto::toJson() const {
    return wire::writeRecord(*this, kFields);
}
