/*
 * Writes the running platform's os, version and architecture as JSON text in that key order; there
 * is no reader.
 */
#include "models/platform_dto.h"

#include "models/wire_fields.h"

namespace {
constexpr auto kFields = std::tuple{
    wire::field<wire::Text>("os", &PlatformDto::os),
    wire::field<wire::Text>("version", &PlatformDto::version),
    wire::field<wire::Text>("architecture", &PlatformDto::architecture),
};
} // namespace

QByteArray PlatformDto::toJson() const {
    return wire::writeRecord(*this, kFields);
}
