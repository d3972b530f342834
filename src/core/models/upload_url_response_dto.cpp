/*
 * Reads and writes the upload target through one field table. Its keys are camelCase, and all
 * three are required text, so a missing token throws instead of defaulting.
 */
#include "models/upload_url_response_dto.h"

#include "models/wire_fields.h"

namespace {
constexpr auto kFields = std::tuple{
    wire::field<wire::Text>("authorizationToken", &UploadUrlResponseDto::authorizationToken),
    wire::field<wire::Text>("bucketId", &UploadUrlResponseDto::bucketId),
    wire::field<wire::Text>("uploadUrl", &UploadUrlResponseDto::uploadUrl),
};
} // namespace

UploadUrlResponseDto UploadUrlResponseDto::fromJson(const QCborMap &map) {
    return wire::readRecord<UploadUrlResponseDto>(map, kFields);
}

QByteArray UploadUrlResponseDto::toJson() const {
    return wire::writeRecord(*this, kFields);
}
