#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// One tile of the pyramid: level z, column x, row y.
struct TileId {
    int z = 0;
    int x = 0;
    int y = 0;
    bool operator==(const TileId &) const = default;
};

size_t qHash(const TileId &tile, size_t seed = 0);

// A raster tile service: an address template with the placeholders {s}
// (subdomain), {z}, {x}, {y} and {r} (resolution suffix, "@2x" on dense screens),
// the zoom levels it serves and the attribution it requires. An empty template
// means no service: the map shows its offline basemap only.
class TileSource {
public:
    QString urlTemplate;
    int minZoom = 0;
    int maxZoom = 19;
    QString attribution;
    QStringList subdomains = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};

    bool isEmpty() const { return urlTemplate.trimmed().isEmpty(); }

    // The standard light tiles and the dark basemap: the build's defaults, each
    // replaced by the environment variable HALVORA_TILE_URL_LIGHT / _DARK when set
    // (set to an empty value to use the basemap only).
    static TileSource light();
    static TileSource dark();
    static TileSource forTheme(bool dark) { return dark ? TileSource::dark() : light(); }

    // The tile to fetch for a wanted one: its column wrapped east-west; beyond the
    // last level, the ancestor at the last level (drawn scaled). None when the row
    // lies outside the world or the level below the first.
    std::optional<TileId> sourceTileFor(TileId wanted) const;

    // The address of a tile that sourceTileFor returned.
    QUrl tileUrl(TileId tile, double devicePixelRatio = 1.0) const;
};
