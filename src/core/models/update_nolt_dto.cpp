/*
 * Writes a Nolt's new name and description with their two publicity flags, in that key order. The
 * flag keys here are name_is_public and description_is_public.
 */
#include "models/update_nolt_dto.h"

#include "models/wire_fields.h"

namespace {
constexpr auto kFields = std::tuple{
    wire::field<wire::Text>("name", &UpdateNoltDto::name),
    wire::field<wire::Text>("description", &UpdateNoltDto::description),
    wire::field<wire::Boolean>("name_is_public", &UpdateNoltDto::nameIsPublic),
    wire::field<wire::Boolean>("description_is_public", &UpdateNoltDto::descriptionIsPublic),
};
} // namespace

QByteArray UpdateNoltDto::toJson() const {
    return wire::writeRecord(*this, kFields);
}
