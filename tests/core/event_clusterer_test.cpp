/*
 * Tests EventClusterer, which groups map points lying within 75 logical pixels of one another at a
 * zoom level, walking the list greedily in order. pointAt and geo build ClusterPoints in the unit
 * square of the Web Mercator projection: the first from pixel offsets from the centre at a level,
 * the second from latitude and longitude. groupsOf turns a ClusterLevel's flat member list back
 * into one index list per cluster, so results compare as nested vectors. Cases cover the radius,
 * list order, the antimeridian, out-of-range latitudes, severity tones, caching and cluster
 * centres.
 */
#include "map/event_clusterer.h"
#include "map/web_mercator.h"
#include "reports/map_screen_state.h"

#include <gtest/gtest.h>

namespace {

using Groups = std::vector<std::vector<quint32>>;

// A point `px` logical pixels east of the unit square's centre at a level.
ClusterPoint pointAt(quint32 index, double px, int level, double pyPx = 0,
                     NoltEventSeverity severity = NoltEventSeverity::Information) {
    // Dividing by the world size at the level turns a pixel offset into a fraction of the unit
    // square; pyPx moves the point vertically the same way.
    const double world = WebMercator::worldSize(level);
    return {0.5 + px / world, 0.5 + pyPx / world, index, severity};
}

ClusterPoint geo(quint32 index, double latitude, double longitude) {
    const QPointF unit = WebMercator::toUnit(latitude, longitude);
    return {unit.x(), unit.y(), index, NoltEventSeverity::Information};
}

Groups groupsOf(const ClusterLevel &level) {
    // Each cluster names a run of level.members that starts at firstMember and is memberCount
    // long. The runs are copied out in cluster order, keeping the member order inside each run.
    Groups groups;
    for (const MapCluster &cluster : level.clusters)
        groups.emplace_back(level.members.begin() + cluster.firstMember,
                            level.members.begin() + cluster.firstMember + cluster.memberCount);
    return groups;
}

TEST(EventClustererTest, EmptyGivesNothingAndOneEventOneMarker) {
    // An empty list yields no clusters; a single point yields one cluster holding only its index,
    // 7 here.
    EXPECT_TRUE(EventClusterer::cluster({}, 5).clusters.isEmpty());
    const ClusterLevel one = EventClusterer::cluster({pointAt(7, 0, 5)}, 5);
    EXPECT_EQ(groupsOf(one), (Groups{{7}}));
}

TEST(EventClustererTest, EventsAtOnePositionFormOneClusterAtEveryLevelInListOrder) {
    // Indices given as 4, 1, 9 must keep that list order inside the cluster at every level from 0
    // through 19.
    const QList<ClusterPoint> points = {geo(4, 47.5, 19.04), geo(1, 47.5, 19.04),
                                        geo(9, 47.5, 19.04)};
    for (int level = 0; level <= 19; ++level)
        EXPECT_EQ(groupsOf(EventClusterer::cluster(points, level)), (Groups{{4, 1, 9}})) << level;
}

// The diagonal case sits 60 px east and 60 px south, about 84.9 px in a straight line, which is
// beyond the radius although each axis alone is inside it.
TEST(EventClustererTest, RadiusIsSeventyFivePixelsAtTheLevel) {
    const int z = 6;
    // 74 px joins and 76 px splits, pinning the cut-off between them.
    EXPECT_EQ(groupsOf(EventClusterer::cluster({pointAt(0, 0, z), pointAt(1, 74, z)}, z)),
              (Groups{{0, 1}}));
    EXPECT_EQ(groupsOf(EventClusterer::cluster({pointAt(0, 0, z), pointAt(1, 76, z)}, z)),
              (Groups{{0}, {1}}));
    // The 74 px pair is 148 px apart one level deeper.
    EXPECT_EQ(groupsOf(EventClusterer::cluster({pointAt(0, 0, z), pointAt(1, 74, z)}, z + 1)),
              (Groups{{0}, {1}}));
    // Diagonal distance counts, not each axis alone.
    EXPECT_EQ(groupsOf(EventClusterer::cluster({pointAt(0, 0, z), pointAt(1, 60, z, 60)}, z)),
              (Groups{{0}, {1}}));
}

TEST(EventClustererTest, GreedyWalkFollowsListOrder) {
    const int z = 8;
    // A, B, C in a line 60 px apart.
    const ClusterPoint a = pointAt(0, 0, z), b = pointAt(1, 60, z), c = pointAt(2, 120, z);
    // A starts a cluster and B at 60 px joins it, but C at 120 px lies beyond that group and
    // starts its own. Reversed, C and B pair and A is left alone, so the partition depends on list
    // order, not only on positions.
    EXPECT_EQ(groupsOf(EventClusterer::cluster({a, b, c}, z)), (Groups{{0, 1}, {2}}));
    EXPECT_EQ(groupsOf(EventClusterer::cluster({c, b, a}, z)), (Groups{{2, 1}, {0}}));
}

TEST(EventClustererTest, ClustersAcrossTheAntimeridianUpToLevelTwelve) {
    // Longitudes 179.99 and -179.99 are 0.02 degrees apart across the antimeridian but almost a
    // whole world apart in unit x; they must still merge, so x distances have to wrap around.
    const QList<ClusterPoint> points = {geo(0, 10, 179.99), geo(1, 10, -179.99)};
    for (int level = 0; level <= 12; ++level) {
        const ClusterLevel result = EventClusterer::cluster(points, level);
        ASSERT_EQ(groupsOf(result), (Groups{{0, 1}})) << level;
        // Drawn by the antimeridian, not half a world away.
        const double x = result.clusters.first().x;
        // A plain mean of the two x values, near 0 and near 1, would land near 0.5; the centre
        // must instead sit within 1e-4 of an edge.
        EXPECT_TRUE(x < 1e-4 || x > 1 - 1e-4) << level << " " << x;
    }
    // At level 13 the same gap is beyond the radius and the pair splits.
    EXPECT_EQ(groupsOf(EventClusterer::cluster(points, 13)), (Groups{{0}, {1}}));
}

TEST(EventClustererTest, OutOfRangeLatitudesAreClampedOrLeftOffTheMap) {
    // Three events share one base: one at latitude 89.9, one at 95 and one with a
    // default-constructed Location. Filtering keeps all three, but only the first is handed to the
    // clusterer.
    EventModel polar;
    polar.timestamp = QStringLiteral("2024-01-01T00:00:00Z");
    polar.location.latitude = 89.9;
    polar.location.longitude = 10;
    polar.location.countryName = QStringLiteral("Nowhere");
    EventModel beyond = polar;
    beyond.location.latitude = 95;
    EventModel unknown = polar;
    unknown.location = Location{};
    MapScreenState state({polar, beyond, unknown}, {});
    state.runFirstFiltering();
    ASSERT_EQ(state.filteredEvents().size(), 3);
    const QList<ClusterPoint> points = state.clusterPoints();
    // The 95 degree event and the one without a location count as not on the map, leaving one
    // point with index 0.
    ASSERT_EQ(points.size(), 1);
    EXPECT_EQ(points.first().index, 0u);
    // Web Mercator cannot reach 89.9 degrees, so the point's y is clamped to 0.
    EXPECT_DOUBLE_EQ(points.first().y, 0.0); // clamped to the top of the projection
    EXPECT_EQ(state.notOnMapCount(), 2);
    EXPECT_EQ(groupsOf(EventClusterer::cluster(points, 3)), (Groups{{0}}));
}

TEST(EventClustererTest, HundredThousandAtOnePositionIsOneCluster) {
    QList<ClusterPoint> points;
    // A hundred thousand points at one place must form a single cluster that keeps every index in
    // list order, from 0 to 99999.
    for (quint32 i = 0; i < 100000; ++i)
        points.append(geo(i, -33.87, 151.21));
    const ClusterLevel result = EventClusterer::cluster(points, 10);
    ASSERT_EQ(result.clusters.size(), 1);
    EXPECT_EQ(result.clusters.first().memberCount, 100000u);
    EXPECT_EQ(result.members.first(), 0u);
    EXPECT_EQ(result.members.last(), 99999u);
    // How long it takes is measured by the clusterer's benchmark, not here.
}

TEST(EventClustererTest, ToneFollowsRefusedThenGrantedThenGrey) {
    struct Case {
        NoltEventSeverity first, second;
        ClusterTone tone;
    };
    // The expected tones pin this order: any Warning makes the cluster Refused, otherwise any
    // Information makes it Granted, and Error with Critical alone gives Unclassified. Critical
    // with Warning shows that Warning wins over every other severity.
    const Case cases[] = {
        {NoltEventSeverity::Information, NoltEventSeverity::Warning, ClusterTone::Refused},
        {NoltEventSeverity::Information, NoltEventSeverity::Error, ClusterTone::Granted},
        {NoltEventSeverity::Error, NoltEventSeverity::Critical, ClusterTone::Unclassified},
        {NoltEventSeverity::Critical, NoltEventSeverity::Warning, ClusterTone::Refused},
    };
    for (const Case &c : cases) {
        const ClusterLevel result = EventClusterer::cluster(
            {pointAt(0, 0, 4, 0, c.first), pointAt(1, 10, 4, 0, c.second)}, 4);
        ASSERT_EQ(result.clusters.size(), 1);
        EXPECT_EQ(result.clusters.first().tone, c.tone);
    }
}

TEST(EventClustererTest, SameListGivesIdenticalClustersAndLevelsAreCached) {
    QList<ClusterPoint> points;
    for (quint32 i = 0; i < 2000; ++i)
        points.append(geo(i, std::fmod(i * 37.0, 160.0) - 80, std::fmod(i * 91.0, 360.0) - 180));
    EventClusterer clusterer;
    clusterer.setPoints(points);
    // clustersAt takes a fractional zoom and resolves it to the nearest whole level, so 3.4 and
    // 2.6 both give level 3.
    const ClusterLevel &first = clusterer.clustersAt(3.4);
    EXPECT_EQ(first.level, 3);
    EXPECT_EQ(&clusterer.clustersAt(2.6), &first); // nearest level, from the cache
    const ClusterLevel again = EventClusterer::cluster(points, 3);
    // The cached level must equal a fresh static cluster call, so caching leaves the grouping
    // unchanged.
    EXPECT_EQ(groupsOf(first), groupsOf(again));
    // Every marker in exactly one cluster.
    QList<quint32> members = again.members;
    std::sort(members.begin(), members.end());
    // Sorting and then finding no adjacent duplicates rules out repeated indices; the size check
    // below rules out dropped points.
    EXPECT_EQ(std::adjacent_find(members.begin(), members.end()), members.end());
    EXPECT_EQ(members.size(), points.size());
}

TEST(EventClustererTest, ClusterCentreIsTheMembersMean) {
    const int z = 10;
    // Offsets (0,0), (30,0) and (60,30) px all lie within 75 px of the first point (the last is
    // about 67 px away), and their mean is (30,10).
    const ClusterLevel result =
        EventClusterer::cluster({pointAt(0, 0, z), pointAt(1, 30, z), pointAt(2, 60, z, 30)}, z);
    ASSERT_EQ(result.clusters.size(), 1);
    const double world = WebMercator::worldSize(z);
    // Converting the centre from the unit square back to pixels at level z lets the expected mean
    // be written in pixels.
    EXPECT_NEAR((result.clusters.first().x - 0.5) * world, 30, 1e-6);
    EXPECT_NEAR((result.clusters.first().y - 0.5) * world, 10, 1e-6);
}

} // namespace
