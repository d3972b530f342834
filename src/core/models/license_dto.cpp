/*
 * Reads and writes a licence through one field table that is shared by both directions.
 */
#include "models/license_dto.h"

#include "models/wire_fields.h"

namespace {
// "isSelected" is camelCase, unlike the other keys, and is read with OptionalBoolean but still
// written out. revision goes into a qint64 through NumberToInteger, and timestamp stays text.
constexpr auto kFields = std::tuple{
    wire::field<wire::Text>("license_id", &LicenseDto::licenseId),
    wire::field<wire::NumberToInteger>("revision", &LicenseDto::revision),
    wire::field<wire::Text>("title", &LicenseDto::title),
    wire::field<wire::Text>("body", &LicenseDto::body),
    wire::field<wire::Text>("hash", &LicenseDto::hash),
    wire::field<wire::Text>("creator", &LicenseDto::creator),
    wire::field<wire::Text>("timestamp", &LicenseDto::timestamp),
    wire::field<wire::Boolean>("is_required", &LicenseDto::isRequired),
    wire::field<wire::OptionalBoolean>("isSelected", &LicenseDto::isSelected),
};
} // namespace

LicenseDto LicenseDto::fromJson(const QCborMap &map) {
    return wire::readRecord<LicenseDto>(map, kFields);
}

QByteArray LicenseDto::toJson() const {
    return wire::writeRecord(*this, kFields);
}
