/*
 * Reads and writes an event's geolocation. The texts use OptionalText, while latitude and
 * longitude use the Number kind into doubles and are the only members that cannot be absent.
 */
#include "models/location.h"

#include "models/wire_fields.h"

namespace {
// EventModel reads this same table for its nested "location" object.
constexpr auto kFields = std::tuple{
    wire::field<wire::OptionalText>("ip_address", &Location::ipAddress),
    wire::field<wire::OptionalText>("country_code", &Location::countryCode),
    wire::field<wire::OptionalText>("country_name", &Location::countryName),
    wire::field<wire::OptionalText>("region_name", &Location::regionName),
    wire::field<wire::OptionalText>("city_name", &Location::cityName),
    wire::field<wire::Number>("latitude", &Location::latitude),
    wire::field<wire::Number>("longitude", &Location::longitude),
    wire::field<wire::OptionalText>("zip_code", &Location::zipCode),
};
} // namespace

Location Location::fromJson(const QCborMap &map) {
    return wire::readRecord<Location>(map, kFields);
}

QByteArray Location::toJson() const {
    return wire::writeRecord(*this, kFields);
}
