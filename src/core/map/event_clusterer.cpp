/*
 * Turns a list of projected markers into clusters for one integer zoom level, and caches the
 * results of the most recently used levels. clustersAt maps a zoom to a level and returns the
 * cached clusters, or builds them with cluster after evicting the least recently used level.
 * setPoints drops every cached level. cluster walks the markers in list order. A Grid of
 * radius-wide cells, built on each call, limits each seed's search to the cells around it and
 * drops markers already taken, so later searches skip them.
 */
#include "map/event_clusterer.h"

#include "map/web_mercator.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace {

// Refused outranks granted: one Warning member makes the whole cluster refused, whatever the other
// members are.
ClusterTone toneOf(bool anyRefused, bool anyGranted) {
    if (anyRefused)
        return ClusterTone::Refused;
    return anyGranted ? ClusterTone::Granted : ClusterTone::Unclassified;
}

// The points sorted by grid cell, with the range of each cell.
class Grid {
public:
    Grid(const QList<ClusterPoint> &points, double worldSize)
        // Whole cells at least one radius wide, so that the world wraps onto a cell edge
        // and the cells next to a marker's hold everything within the radius.
        : m_cells(std::max<qint64>(1, qint64(std::floor(worldSize / EventClusterer::kRadius)))) {
        m_order.resize(size_t(points.size()));
        std::vector<qint64> keys(size_t(points.size()));
        for (qsizetype i = 0; i < points.size(); ++i) {
            keys[size_t(i)] = keyOf(cellX(points[i].x), cellY(points[i].y));
            m_order[size_t(i)] = quint32(i);
        }
        // A stable sort keeps list order inside each cell, which is how forEachIn visits a cell's
        // points in list order.
        std::stable_sort(m_order.begin(), m_order.end(),
                         [&](quint32 a, quint32 b) { return keys[a] < keys[b]; });
        m_ranges.reserve(m_order.size());
        // Each run of equal keys becomes one [begin, end) range into m_order. Empty cells get no
        // entry, and forEachIn returns at once for them.
        for (size_t i = 0; i < m_order.size();) {
            const qint64 key = keys[m_order[i]];
            size_t end = i;
            while (end < m_order.size() && keys[m_order[end]] == key)
                ++end;
            m_ranges.emplace(key, std::pair<quint32, quint32>{quint32(i), quint32(end)});
            i = end;
        }
    }

    // The clamp catches the far edge: with 4 cells, 0.999 gives cell 3, and 1.0 would give 4,
    // which is clamped to 3.
    qint64 cellX(double unitX) const {
        return std::clamp(qint64(unitX * double(m_cells)), qint64(0), m_cells - 1);
    }
    qint64 cellY(double unitY) const { return cellX(unitY); }
    qint64 cells() const { return m_cells; }
    // Keys are unique because y is always below m_cells.
    qint64 keyOf(qint64 x, qint64 y) const { return x * m_cells + y; }

    // Calls f(pointIndex) for every point of a cell, in list order; f may mark
    // points taken, which are then dropped from the cell.
    template <typename F> void forEachIn(qint64 x, qint64 y, const std::vector<char> &taken, F f) {
        const auto found = m_ranges.find(keyOf(x, y));
        if (found == m_ranges.end())
            return;
        auto &[begin, end] = found->second;
        // Points that are still free are compacted to the front of the range and end shrinks, so
        // taken points are never visited again. This holds because a point, once taken, stays
        // taken.
        quint32 keep = begin;
        for (quint32 i = begin; i < end; ++i) {
            const quint32 point = m_order[i];
            if (taken[point])
                continue;
            f(point);
            if (!taken[point])
                m_order[keep++] = point;
        }
        end = keep;
    }

private:
    qint64 m_cells;
    std::vector<quint32> m_order;
    std::unordered_map<qint64, std::pair<quint32, quint32>> m_ranges;
};

} // namespace

void EventClusterer::setPoints(QList<ClusterPoint> points) {
    m_points = std::move(points);
    m_cache.clear();
}

void EventClusterer::setPoints(QList<ClusterPoint> points, ClusterLevel made) {
    setPoints(std::move(points));
    const int level = made.level;
    m_cache.emplace(level, CachedLevel{std::move(made), ++m_useCounter});
}

// lround rounds halves away from zero, so zoom 3.5 uses level 4.
int EventClusterer::levelFor(double zoom) {
    return int(std::lround(WebMercator::clampZoom(zoom)));
}

const ClusterLevel &EventClusterer::clustersAt(double zoom) {
    const int level = levelFor(zoom);
    auto found = m_cache.find(level);
    // Levels with the smallest lastUse are evicted until there is room. The returned reference
    // stays valid until setPoints or a later miss evicts its level.
    if (found == m_cache.end()) {
        while (int(m_cache.size()) >= kCachedLevels)
            m_cache.erase(
                std::min_element(m_cache.begin(), m_cache.end(), [](const auto &a, const auto &b) {
                    return a.second.lastUse < b.second.lastUse;
                }));
        found = m_cache.emplace(level, CachedLevel{cluster(m_points, level), 0}).first;
    }
    found->second.lastUse = ++m_useCounter;
    return found->second.clusters;
}

ClusterLevel EventClusterer::cluster(const QList<ClusterPoint> &points, int level) {
    ClusterLevel result;
    result.level = level;
    result.members.reserve(points.size());
    const double world = WebMercator::worldSize(level);
    Grid grid(points, world);
    std::vector<char> taken(size_t(points.size()), 0);
    const double radius2 = kRadius * kRadius;

    // The seed is marked taken before the search, so forEachIn skips it and the seed never counts
    // itself twice.
    for (qsizetype s = 0; s < points.size(); ++s) {
        if (taken[size_t(s)])
            continue;
        const ClusterPoint &seed = points[s];
        taken[size_t(s)] = 1;
        MapCluster cluster;
        cluster.firstMember = quint32(result.members.size());
        result.members.append(seed.index);
        double sumDx = 0;
        double sumY = seed.y;
        bool anyRefused = seed.severity == NoltEventSeverity::Warning;
        bool anyGranted = seed.severity == NoltEventSeverity::Information;
        quint32 count = 1;

        const qint64 cx = grid.cellX(seed.x);
        const qint64 cy = grid.cellY(seed.y);
        const qint64 cells = grid.cells();
        // Columns wrap east-west and rows do not. With fewer than three cells the wrapped columns
        // repeat (one cell gives 0, 0, 0), so only the first columnCount columns are distinct and
        // visited.
        qint64 columns[3] = {(cx - 1 + cells) % cells, cx, (cx + 1) % cells};
        const int columnCount = cells >= 3 ? 3 : int(cells);
        std::vector<quint32> found;
        for (int c = 0; c < columnCount; ++c) {
            for (qint64 y = std::max<qint64>(0, cy - 1); y <= std::min(cells - 1, cy + 1); ++y) {
                grid.forEachIn(columns[c], y, taken, [&](quint32 i) {
                    const ClusterPoint &p = points[qsizetype(i)];
                    // dx is taken the shorter way round the world: a seed at 0.99 and a marker at
                    // 0.01 give dx = -0.98, which wraps to 0.02.
                    double dx = p.x - seed.x;
                    if (dx > 0.5)
                        dx -= 1.0;
                    else if (dx < -0.5)
                        dx += 1.0;
                    // Distances are compared in pixels at this level, so the same markers merge at
                    // low zooms and separate as the world grows.
                    const double px = dx * world;
                    const double py = (p.y - seed.y) * world;
                    if (px * px + py * py <= radius2) {
                        taken[i] = 1;
                        found.push_back(i);
                        sumDx += dx;
                        sumY += p.y;
                    }
                });
            }
        }
        // The grid finds markers cell by cell; sorting by position restores list order among them.
        std::sort(found.begin(), found.end());
        for (quint32 i : found) {
            const ClusterPoint &p = points[qsizetype(i)];
            result.members.append(p.index);
            anyRefused = anyRefused || p.severity == NoltEventSeverity::Warning;
            anyGranted = anyGranted || p.severity == NoltEventSeverity::Information;
        }
        count += quint32(found.size());
        // The centre is the seed plus the mean offset, so it follows the wrap: a seed at 0.99 and
        // a marker at 0.01 give 0.99 + 0.02 / 2 = 1.0, which floor brings back to 0.0.
        double x = seed.x + sumDx / count;
        x -= std::floor(x);
        cluster.x = x;
        cluster.y = sumY / count;
        cluster.memberCount = count;
        cluster.tone = toneOf(anyRefused, anyGranted);
        result.clusters.append(cluster);
    }
    return result;
}

size_t EventClusterer::memoryUse() const {
    // Capacity rather than size is counted, so reserved room is included; the map's own nodes are
    // not counted.
    size_t bytes = size_t(m_points.capacity()) * sizeof(ClusterPoint);
    for (const auto &[level, entry] : m_cache)
        bytes += size_t(entry.clusters.clusters.capacity()) * sizeof(MapCluster) +
                 size_t(entry.clusters.members.capacity()) * sizeof(quint32);
    return bytes;
}
