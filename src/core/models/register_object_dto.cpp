/*
 * Only writes one contained file of a Nolt for registration, with keys in table order. length,
 * offset and key_requests use Integer, so they are written as plain decimal numbers through
 * QByteArray::number, and the flags are written as true or false.
 */
#include "models/register_object_dto.h"

#include "models/wire_fields.h"

namespace {
// encryption_parameters goes through TextMap, so its keys come out in QMap's ascending order.
// counters and metadata go through AnyObject and are written compact with QJsonObject's sorted
// keys, and an empty object as {}.
constexpr auto kFields = std::tuple{
    wire::field<wire::Text>("object_store_id", &RegisterObjectDto::objectStoreId),
    wire::field<wire::Text>("object_id", &RegisterObjectDto::objectId),
    wire::field<wire::Text>("path", &RegisterObjectDto::path),
    wire::field<wire::Text>("name", &RegisterObjectDto::name),
    wire::field<wire::Text>("description", &RegisterObjectDto::description),
    wire::field<wire::Text>("mime_type", &RegisterObjectDto::mimeType),
    wire::field<wire::Integer>("length", &RegisterObjectDto::length),
    wire::field<wire::Boolean>("compressed", &RegisterObjectDto::compressed),
    wire::field<wire::Integer>("offset", &RegisterObjectDto::offset),
    wire::field<wire::Text>("hash", &RegisterObjectDto::hash),
    wire::field<wire::Text>("encrypted_hash", &RegisterObjectDto::encryptedHash),
    wire::field<wire::Text>("encryption_type", &RegisterObjectDto::encryptionType),
    wire::field<wire::TextMap>("encryption_parameters", &RegisterObjectDto::encryptionParameters),
    wire::field<wire::Boolean>("is_public", &RegisterObjectDto::isPublic),
    wire::field<wire::Boolean>("allow_extraction", &RegisterObjectDto::allowExtraction),
    wire::field<wire::Integer>("key_requests", &RegisterObjectDto::keyRequests),
    wire::field<wire::AnyObject>("counters", &RegisterObjectDto::counters),
    wire::field<wire::AnyObject>("metadata", &RegisterObjectDto::metadata),
};
} // namespace

QByteArray RegisterObjectDto::toJson() const {
    return wire::writeRecord(*this, kFields);
}
