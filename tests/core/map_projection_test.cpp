/*
 * Tests the Web Mercator helpers, tile URL expansion and tile lookup, the environment overrides of
 * the tile sources, and the fallback basemap. Most cases are fixed inputs with expected numbers.
 * The basemap tests read the outline file from the assets folder, reached relative to the test
 * data directory, so they need that file to be present.
 */
#include "map/fallback_basemap.h"
#include "map/tile_source.h"
#include "map/web_mercator.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(WebMercatorTest, ClampsLatitudeAndZoomAndWrapsLongitude) {
    // Latitudes beyond the projection limit clamp to plus or minus kMaxLatitude, and NaN becomes
    // 0. Zoom clamps to 0 to 19.
    EXPECT_DOUBLE_EQ(WebMercator::clampLatitude(89.9), WebMercator::kMaxLatitude);
    EXPECT_DOUBLE_EQ(WebMercator::clampLatitude(-95), -WebMercator::kMaxLatitude);
    EXPECT_DOUBLE_EQ(WebMercator::clampLatitude(std::nan("")), 0);
    EXPECT_DOUBLE_EQ(WebMercator::clampZoom(-3), 0);
    EXPECT_DOUBLE_EQ(WebMercator::clampZoom(25), 19);
    // Longitude wraps into [-180, 180). 190 becomes -170, 180 itself maps to -180, 720.5 loses two
    // full turns to become 0.5, and infinity becomes 0.
    EXPECT_DOUBLE_EQ(WebMercator::wrapLongitude(190), -170);
    EXPECT_DOUBLE_EQ(WebMercator::wrapLongitude(-190), 170);
    EXPECT_DOUBLE_EQ(WebMercator::wrapLongitude(180), -180);
    EXPECT_DOUBLE_EQ(WebMercator::wrapLongitude(720.5), 0.5);
    EXPECT_DOUBLE_EQ(WebMercator::wrapLongitude(std::numeric_limits<double>::infinity()), 0);
}

TEST(WebMercatorTest, ProjectsAndInvertsAtTheKnownPoints) {
    // At zoom 0 the world measures 256 pixels a side, so latitude 0, longitude 0 lands at its
    // centre, (128, 128).
    EXPECT_EQ(WebMercator::toWorld(0, 0, 0), QPointF(128, 128));
    // toUnit maps onto the unit square: the top limit latitude gives y 0 and the bottom limit
    // gives y 1.
    EXPECT_NEAR(WebMercator::toUnit(WebMercator::kMaxLatitude, -180).y(), 0, 1e-9);
    EXPECT_NEAR(WebMercator::toUnit(-WebMercator::kMaxLatitude, 0).y(), 1, 1e-9);
    // Projecting to world pixels at zoom 12 and back returns the point to within 1e-9 degrees.
    const GeoPoint back = WebMercator::fromWorld(WebMercator::toWorld(47.4979, 19.0402, 12), 12);
    EXPECT_NEAR(back.latitude, 47.4979, 1e-9);
    EXPECT_NEAR(back.longitude, 19.0402, 1e-9);
}

TEST(WebMercatorTest, ValidPositionsStayWithinTheEarth) {
    // Validity takes raw coordinates with no clamping or wrapping. 90 and -180 are accepted, while
    // 95, 180.01 and NaN are refused.
    EXPECT_TRUE(WebMercator::isValidPosition(90, -180));
    EXPECT_FALSE(WebMercator::isValidPosition(95, 0));
    EXPECT_FALSE(WebMercator::isValidPosition(0, 180.01));
    EXPECT_FALSE(WebMercator::isValidPosition(std::nan(""), 0));
}

TEST(TileSourceTest, ExpandsTheTemplate) {
    TileSource source;
    // {s} becomes a subdomain letter that depends on the tile, as these two tiles show. {r}
    // becomes "@2x" at scale 2 and is empty at the default scale.
    source.urlTemplate = QStringLiteral("https://{s}.tiles.test/dark_all/{z}/{x}/{y}{r}.png");
    EXPECT_EQ(source.tileUrl({3, 2, 5}).toString(),
              QStringLiteral("https://b.tiles.test/dark_all/3/2/5.png"));
    EXPECT_EQ(source.tileUrl({3, 1, 1}, 2.0).toString(),
              QStringLiteral("https://c.tiles.test/dark_all/3/1/1@2x.png"));
}

TEST(TileSourceTest, WrapsColumnsRefusesRowsOutsideAndScalesBeyondTheLastLevel) {
    TileSource source;
    source.maxZoom = 17;
    struct Case {
        TileId wanted;
        std::optional<TileId> fetched;
    };
    // Zoom 2 has 4 columns and 4 rows. Column -1 wraps to 3, column 4 to 0, and column 9 to 1 (9
    // mod 4). Rows -1 and 4 are outside the grid and give nothing. Zoom 19, above maxZoom 17, is
    // fetched from the tile two levels up: 1001/4 and 2003/4 round down to 250 and 500. A negative
    // zoom gives nothing.
    const Case cases[] = {
        {{2, -1, 1}, TileId{2, 3, 1}}, {{2, 4, 1}, TileId{2, 0, 1}},
        {{2, 9, 0}, TileId{2, 1, 0}},  {{2, 0, -1}, std::nullopt},
        {{2, 0, 4}, std::nullopt},     {{19, 1001, 2003}, TileId{17, 250, 500}},
        {{-1, 0, 0}, std::nullopt},
    };
    for (const Case &c : cases) {
        const auto got = source.sourceTileFor(c.wanted);
        EXPECT_EQ(got.has_value(), c.fetched.has_value()) << c.wanted.z << "/" << c.wanted.x;
        if (got && c.fetched) {
            EXPECT_EQ(*got, *c.fetched) << c.wanted.z << "/" << c.wanted.x;
        }
    }
}

TEST(TileSourceTest, EnvironmentOverridesAndEmptyMeansBasemapOnly) {
    qputenv("HALVORA_TILE_URL_DARK", "http://127.0.0.1:1/{z}/{x}/{y}.png");
    // An empty variable still counts as an override: it leaves the light source with no tile
    // template, while its attribution stays.
    qputenv("HALVORA_TILE_URL_LIGHT", "");
    EXPECT_EQ(TileSource::dark().urlTemplate, QStringLiteral("http://127.0.0.1:1/{z}/{x}/{y}.png"));
    EXPECT_TRUE(TileSource::light().isEmpty());
    EXPECT_EQ(TileSource::light().attribution, QStringLiteral("© OpenStreetMap contributors"));
    EXPECT_EQ(TileSource::dark().attribution,
              QStringLiteral("© OpenStreetMap contributors © CARTO"));
    // The variables are process-wide, so they are cleared here. The built-in templates then
    // return, as the last two checks show.
    qunsetenv("HALVORA_TILE_URL_DARK");
    qunsetenv("HALVORA_TILE_URL_LIGHT");
    EXPECT_FALSE(TileSource::light().isEmpty());
    EXPECT_TRUE(TileSource::dark().urlTemplate.contains(QStringLiteral("dark_all")));
}

QByteArray basemapFile() {
    QFile file(QDir::cleanPath(
        QStringLiteral(HALVORA_TEST_DATA_DIR "/../../assets/basemap/land-50m.hlb")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(FallbackBasemapTest, ReadsTheShippedOutlines) {
    const FallbackBasemap map = FallbackBasemap::fromData(basemapFile());
    // These counts pin the shipped file exactly and change whenever the asset is regenerated.
    EXPECT_EQ(map.ringCount(), 1421);
    EXPECT_EQ(map.pointCount(), 59208);
    // Budapest is on land, the middle of the Atlantic is not.
    const QPainterPath land = map.landPath(4, {});
    EXPECT_TRUE(land.contains(WebMercator::toWorld(47.5, 19.04, 4)));
    EXPECT_FALSE(land.contains(WebMercator::toWorld(30, -40, 4)));
}

TEST(FallbackBasemapTest, DamagedDataGivesAnEmptyMap) {
    EXPECT_TRUE(FallbackBasemap::fromData("garbage").isEmpty());
    // qCompress and qUncompress are used on the file's contents here. Halving the uncompressed
    // data and compressing it again produces data that decompresses fine but is cut short, which
    // must also give an empty map.
    QByteArray truncated = qUncompress(basemapFile());
    truncated.chop(truncated.size() / 2);
    EXPECT_TRUE(FallbackBasemap::fromData(qCompress(truncated)).isEmpty());
}

} // namespace
