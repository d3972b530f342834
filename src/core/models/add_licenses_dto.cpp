/*
 * Writes the licence ids to attach as one text-list field under "license_ids"; no fromJson is
 * declared.
 */
#include "models/add_licenses_dto.h"

#include "models/wire_fields.h"

namespace {
constexpr auto kFields = std::tuple{
    wire::field<wire::TextList>("license_ids", &AddLicensesDto::licenseIds),
};
} // namespace

QByteArray AddLicensesDto::toJson() const {
    return wire::writeRecord(*this, kFields);
}
