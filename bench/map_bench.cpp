#include "bench_events.h"
#include "map/event_clusterer.h"
#include "reports/map_screen_state.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

// 100,000 events spread over the earth (0) or over five cities (1), 10,000 users.
QList<EventModel> manyEvents(int count, bool cities) {
    static const double kCities[][2] = {{47.4979, 19.0402},
                                        {40.4168, -3.7038},
                                        {40.7128, -74.0060},
                                        {35.6762, 139.6503},
                                        {-33.8688, 151.2093}};
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> unit(0, 1);
    QList<EventModel> events;
    events.reserve(count);
    for (int i = 0; i < count; ++i) {
        double latitude = unit(random) * 140 - 70;
        double longitude = unit(random) * 360 - 180;
        if (cities) {
            const auto &c = kCities[int(unit(random) * unit(random) * 5)];
            latitude = c[0] + (unit(random) - 0.5) * 0.4;
            longitude = c[1] + (unit(random) - 0.5) * 0.4;
        }
        events.append(benchEvent(i, latitude, longitude, 10000));
    }
    return events;
}

// One zoom change: clustering all markers at a level not cached yet.
void BM_ClusterPerZoomChange(benchmark::State &state) {
    MapScreenState map(manyEvents(100000, state.range(1) == 1), {});
    map.runFirstFiltering();
    const QList<ClusterPoint> points = map.clusterPoints();
    const int level = int(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(EventClusterer::cluster(points, level));
    EventClusterer clusterer;
    clusterer.setPoints(points);
    clusterer.clustersAt(level);
    clusterer.clustersAt(level + 1);
    state.counters["bytes_per_event"] = double(clusterer.memoryUse()) / points.size();
}
BENCHMARK(BM_ClusterPerZoomChange)
    ->ArgsProduct({{2, 6, 10, 14, 19}, {0, 1}})
    ->ArgNames({"zoom", "cities"})
    ->Unit(benchmark::kMillisecond);

// A filter change: new selection, filters applied, markers handed to the clusterer.
void BM_FilterChange(benchmark::State &state) {
    MapScreenState map(manyEvents(100000, false), {});
    map.runFirstFiltering();
    bool narrow = false;
    for (auto _ : state) {
        narrow = !narrow;
        FilterSelection selection = narrow ? FilterSelection::allSelected().toggled(
                                                 FilterCategory::Severities,
                                                 FilterOption::value("labelDenialSuccessful"), true)
                                           : FilterSelection::allSelected();
        selection.all = !narrow;
        map.setSelection(FilterCategory::Severities, selection);
        benchmark::DoNotOptimize(map.clusterPoints());
    }
}
BENCHMARK(BM_FilterChange)->Unit(benchmark::kMillisecond);

// A timelapse step near the end of 100,000 events, clustered at zoom 2.
void BM_TimelapseStep(benchmark::State &state) {
    MapScreenState map(manyEvents(100000, false), {});
    map.toggleTimelapse();
    double value = 90000;
    for (auto _ : state) {
        map.setTimelapseSliderValue(value);
        value = value >= 99999 ? 90000 : value + 1;
        benchmark::DoNotOptimize(EventClusterer::cluster(map.clusterPoints(), 2));
    }
}
BENCHMARK(BM_TimelapseStep)->Unit(benchmark::kMillisecond);

// The panel's option lists (10,000 distinct users).
void BM_PanelOptions(benchmark::State &state) {
    MapScreenState map(manyEvents(100000, false), {});
    for (auto _ : state) {
        for (FilterCategory category :
             {FilterCategory::EventTypes, FilterCategory::Severities, FilterCategory::Users})
            benchmark::DoNotOptimize(map.filterIndex().options(category));
    }
}
BENCHMARK(BM_PanelOptions)->Unit(benchmark::kMillisecond);

} // namespace
