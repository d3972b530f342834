#pragma once

#include "models/nolt_event_severity.h"

#include <QList>
#include <QPointF>

#include <cstdint>
#include <map>

// One marker to cluster: its projected position in the unit square (see
// WebMercator::toUnit), its index in the caller's list and its severity.
struct ClusterPoint {
    double x = 0;
    double y = 0;
    quint32 index = 0;
    NoltEventSeverity severity = NoltEventSeverity::Information;
};

// How a cluster is coloured: by the refused-access colour when any member was
// refused, else by the granted colour when any member was granted, else grey.
enum class ClusterTone : quint8 { Granted, Refused, Unclassified };

struct MapCluster {
    double x = 0; // members' mean in the unit square, x wrapped into [0, 1)
    double y = 0;
    quint32 firstMember = 0; // into ClusterLevel::members
    quint32 memberCount = 0;
    ClusterTone tone = ClusterTone::Granted;
};

// The clusters of one integer zoom level. members holds the caller's indices,
// cluster by cluster, each cluster's seed (its first marker) first and the rest
// in list order; every marker is in exactly one cluster.
struct ClusterLevel {
    int level = 0;
    QList<MapCluster> clusters;
    QList<quint32> members;

    quint32 seedOf(const MapCluster &cluster) const { return members.at(cluster.firstMember); }
};

// Greedy clustering per integer zoom level: walk the markers in list order; a
// marker not yet in a cluster seeds one and takes every other free marker within
// the radius (east-west wrap included), found through a grid of radius-sized cells.
// The same list gives the same clusters. Levels are cached until the list changes.
class EventClusterer {
public:
    static constexpr double kRadius = 75;
    static constexpr int kCachedLevels = 2;

    void setPoints(QList<ClusterPoint> points);
    // The same with the clusters of one level already made from these points.
    void setPoints(QList<ClusterPoint> points, ClusterLevel made);
    const QList<ClusterPoint> &points() const { return m_points; }

    // The level a fractional zoom uses: the nearest integer within 0 to 19.
    static int levelFor(double zoom);
    const ClusterLevel &clustersAt(double zoom);

    static ClusterLevel cluster(const QList<ClusterPoint> &points, int level);

    // Bytes held by the points and the cached levels.
    size_t memoryUse() const;

private:
    QList<ClusterPoint> m_points;
    struct CachedLevel {
        ClusterLevel clusters;
        quint64 lastUse = 0;
    };
    std::map<int, CachedLevel> m_cache;
    quint64 m_useCounter = 0;
};
