/*
 * Converts latitude and longitude to Web Mercator positions on a unit square, then scales them by
 * worldSize into pixels at a zoom, and converts back. The conversions pass their inputs through
 * the clamping and wrapping helpers, so NaN or out-of-range values still give a usable position.
 */
#include "map/web_mercator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

double WebMercator::clampLatitude(double latitude) {
    // std::clamp would pass NaN through, so NaN is mapped to 0 here.
    if (std::isnan(latitude))
        return 0;
    return std::clamp(latitude, -kMaxLatitude, kMaxLatitude);
}

double WebMercator::clampZoom(double zoom) {
    if (std::isnan(zoom))
        return kMinZoom;
    return std::clamp(zoom, kMinZoom, kMaxZoom);
}

double WebMercator::wrapLongitude(double longitude) {
    if (!std::isfinite(longitude))
        return 0;
    // Shifting by 180 before fmod makes 180 map to -180. For -190, fmod gives -10, adding 360
    // gives 350, and the result is 170.
    double wrapped = std::fmod(longitude + 180.0, 360.0);
    if (wrapped < 0)
        wrapped += 360.0;
    return wrapped - 180.0;
}

double WebMercator::worldSize(double zoom) {
    return kTileSize * std::exp2(clampZoom(zoom));
}

bool WebMercator::isValidPosition(double latitude, double longitude) {
    return std::isfinite(latitude) && std::isfinite(longitude) && std::abs(latitude) <= 90.0 &&
           std::abs(longitude) <= 180.0;
}

QPointF WebMercator::toUnit(double latitude, double longitude) {
    const double lat = clampLatitude(latitude) * std::numbers::pi / 180.0;
    double x = (wrapLongitude(longitude) + 180.0) / 360.0;
    // Guards against rounding to exactly 1.0, so x stays below 1.
    if (x >= 1.0)
        x = 0;
    const double y =
        0.5 - std::log(std::tan(std::numbers::pi / 4 + lat / 2)) / (2 * std::numbers::pi);
    return {x, std::clamp(y, 0.0, 1.0)};
}

GeoPoint WebMercator::fromUnit(QPointF unit) {
    // A unit x past 1 wraps: 1.25 gives 270, which then becomes -90.
    const double longitude = wrapLongitude(unit.x() * 360.0 - 180.0);
    const double n = std::numbers::pi * (1 - 2 * unit.y());
    const double latitude = std::atan(std::sinh(n)) * 180.0 / std::numbers::pi;
    return {clampLatitude(latitude), longitude};
}

QPointF WebMercator::toWorld(double latitude, double longitude, double zoom) {
    return toUnit(latitude, longitude) * worldSize(zoom);
}

GeoPoint WebMercator::fromWorld(QPointF world, double zoom) {
    return fromUnit(world / worldSize(zoom));
}
