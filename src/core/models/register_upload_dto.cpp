/*
 * Writes file_id and sha1 as a two-key JSON object, both as escaped text; nothing reads it back.
 */
#include "models/register_upload_dto.h"

#include "models/wire_fields.h"

namespace {
constexpr auto kFields = std::tuple{
    wire::field<wire::Text>("file_id", &RegisterUploadDto::fileId),
    wire::field<wire::Text>("sha1", &RegisterUploadDto::sha1),
};
} // namespace

QByteArray RegisterUploadDto::toJson() const {
    return wire::writeRecord(*this, kFields);
}
