#pragma once

#include <QPointF>

// A position on the earth, in degrees.
struct GeoPoint {
    double latitude = 0;
    double longitude = 0;
};

// The spherical Web Mercator projection of the tile services. World pixel
// coordinates at zoom z run from 0 to 256 * 2^z on both axes, west to east and
// north to south; they are unbounded east and west (the world repeats).
class WebMercator {
public:
    static constexpr double kMaxLatitude = 85.0511287798066;
    static constexpr double kTileSize = 256;
    static constexpr double kMinZoom = 0;
    static constexpr double kMaxZoom = 19;

    static double clampLatitude(double latitude);
    static double clampZoom(double zoom);
    // Into [-180, 180).
    static double wrapLongitude(double longitude);
    // Width (and height) of the world in pixels at a zoom.
    static double worldSize(double zoom);

    // A position is drawable when both coordinates are finite numbers within
    // ±90° and ±180°.
    static bool isValidPosition(double latitude, double longitude);

    // Projection to the unit square: x and y in [0, 1), latitude clamped.
    static QPointF toUnit(double latitude, double longitude);
    static GeoPoint fromUnit(QPointF unit);

    static QPointF toWorld(double latitude, double longitude, double zoom);
    static GeoPoint fromWorld(QPointF world, double zoom);
};
