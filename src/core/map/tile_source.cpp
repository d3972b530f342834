/*
 * Describes the map's tile services. It picks the light or dark address template, maps a wanted
 * tile to the tile actually fetched, and fills the template's placeholders to build the tile's
 * address.
 */
#include "map/tile_source.h"

#include "build_info.h"

#include <QHash>

size_t qHash(const TileId &tile, size_t seed) {
    return qHashMulti(seed, tile.z, tile.x, tile.y);
}

namespace {

QString templateFrom(const char *variable, const char *fallback) {
    // A variable that is set but empty still wins; it gives an empty template, so the map shows
    // only the basemap.
    if (qEnvironmentVariableIsSet(variable))
        return qEnvironmentVariable(variable);
    return QString::fromUtf8(fallback);
}

const QString kOsmAttribution = QStringLiteral("© OpenStreetMap contributors");

} // namespace

TileSource TileSource::light() {
    TileSource source;
    source.urlTemplate = templateFrom("HALVORA_TILE_URL_LIGHT", halvora::build::kTileUrlLight);
    source.attribution = kOsmAttribution;
    return source;
}

TileSource TileSource::dark() {
    TileSource source;
    source.urlTemplate = templateFrom("HALVORA_TILE_URL_DARK", halvora::build::kTileUrlDark);
    source.attribution = kOsmAttribution + QStringLiteral(" © CARTO");
    return source;
}

std::optional<TileId> TileSource::sourceTileFor(TileId wanted) const {
    if (wanted.z < minZoom || wanted.z < 0 || wanted.z > 30)
        return std::nullopt;
    // z is capped at 30 above so that 2^z columns fit in an int.
    const long long count = 1LL << wanted.z;
    if (wanted.y < 0 || wanted.y >= count)
        return std::nullopt;
    // % keeps the sign of x, hence the correction: at z = 2, x = -1 gives -1, then 3.
    long long x = wanted.x % count;
    if (x < 0)
        x += count;
    TileId tile{wanted.z, int(x), wanted.y};
    // Each step up halves the column and the row: at maxZoom 19, (21, 5, 7) becomes (20, 2, 3) and
    // then (19, 1, 1).
    while (tile.z > maxZoom) {
        tile.z -= 1;
        tile.x /= 2;
        tile.y /= 2;
    }
    return tile;
}

QUrl TileSource::tileUrl(TileId tile, double devicePixelRatio) const {
    QString text = urlTemplate;
    // The subdomain depends only on the tile, so a tile always gets the same address while
    // neighbouring tiles spread over the hosts.
    const QString subdomain =
        subdomains.isEmpty() ? QString() : subdomains.at((tile.x + tile.y) % subdomains.size());
    text.replace(QLatin1String("{s}"), subdomain)
        .replace(QLatin1String("{z}"), QString::number(tile.z))
        .replace(QLatin1String("{x}"), QString::number(tile.x))
        .replace(QLatin1String("{y}"), QString::number(tile.y))
        .replace(QLatin1String("{r}"), devicePixelRatio > 1.0 ? QStringLiteral("@2x") : QString());
    return QUrl(text);
}
