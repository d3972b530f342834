/*
 * Writes the editable facts of one contained file as ordered JSON: name, description, path,
 * mime_type and two flags. Unlike ObjectInfoDto, it carries no id, length, offset or hash.
 */
#include "models/update_object_dto.h"

#include "models/wire_fields.h"

namespace {
constexpr auto kFields = std::tuple{
    wire::field<wire::Text>("name", &UpdateObjectDto::name),
    wire::field<wire::Text>("description", &UpdateObjectDto::description),
    wire::field<wire::Text>("path", &UpdateObjectDto::path),
    wire::field<wire::Text>("mime_type", &UpdateObjectDto::mimeType),
    wire::field<wire::Boolean>("is_public", &UpdateObjectDto::isPublic),
    wire::field<wire::Boolean>("allow_extraction", &UpdateObjectDto::allowExtraction),
};
} // namespace

QByteArray UpdateObjectDto::toJson() const {
    return wire::writeRecord(*this, kFields);
}
