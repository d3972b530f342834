#pragma once

#include <QByteArray>
#include <QCborMap>
#include <QString>

#include <optional>

// Where the request of an event came from (the geolocation of its address).
struct Location {
    std::optional<QString> ipAddress;
    std::optional<QString> countryCode;
    std::optional<QString> countryName;
    std::optional<QString> regionName;
    std::optional<QString> cityName;
    double latitude = 0;  // degrees, required
    double longitude = 0; // degrees, required
    std::optional<QString> zipCode;

    static constexpr const char *kRecordName = "Location";
    // Texts may be absent or null; latitude and longitude must be numbers.
    static Location fromJson(const QCborMap &map);
    QByteArray toJson() const;

    bool operator==(const Location &) const = default;
};
