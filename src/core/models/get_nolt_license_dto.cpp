/*
 * Reads and writes a Nolt's licence together with its signing state. The licence is a nested
 * LicenseDto, read by that record's own rules, and signature_date stays text.
 */
#include "models/get_nolt_license_dto.h"

#include "models/wire_fields.h"

namespace {
constexpr auto kFields = std::tuple{
    wire::field<wire::Record<LicenseDto>>("license", &GetNoltLicenseDto::license),
    wire::field<wire::Boolean>("is_signed", &GetNoltLicenseDto::isSigned),
    wire::field<wire::Text>("signature_date", &GetNoltLicenseDto::signatureDate),
};
} // namespace

GetNoltLicenseDto GetNoltLicenseDto::fromJson(const QCborMap &map) {
    return wire::readRecord<GetNoltLicenseDto>(map, kFields);
}

QByteArray GetNoltLicenseDto::toJson() const {
    return wire::writeRecord(*this, kFields);
}
