/*
 * Reads and writes one file's encryption description; encryption_parameters is read as a text map,
 * so each parameter arrives as a string keyed by its name.
 */
#include "models/key_response_dto.h"

#include "models/wire_fields.h"

namespace {
constexpr auto kFields = std::tuple{
    wire::field<wire::Text>("encryption_type", &KeyResponseDto::encryptionType),
    wire::field<wire::TextMap>("encryption_parameters", &KeyResponseDto::encryptionParameters),
};
} // namespace

KeyResponseDto KeyResponseDto::fromJson(const QCborMap &map) {
    return wire::readRecord<KeyResponseDto>(map, kFields);
}

QByteArray KeyResponseDto::toJson() const {
    return wire::writeRecord(*this, kFields);
}
