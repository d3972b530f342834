/*
 * Times decoding of event pages with wire::decodeRecord against plain QJsonDocument parsing, and
 * times encoding the records of a decoded page with wire::encodeRecordList. Each benchmark builds
 * its input once, outside the timed loop.
 */
#include "models/event_model.h"
#include "models/paginated_dto.h"

#include <QJsonDocument>

#include <benchmark/benchmark.h>

namespace {
// A page of `count` events as the server sends them.
QByteArray eventPage(int count) {
    // Only count follows the argument; total_count stays 1000 whatever count is, so the 50-record
    // page claims more records than it holds.
    QByteArray page = "{\"skip\":0,\"limit\":50,\"count\":" + QByteArray::number(count) +
                      ",\"total_count\":1000,\"data\":[";
    for (int i = 0; i < count; ++i) {
        if (i)
            page += ',';
        // Records differ only in event_id (ev-0, ev-1 and so on); each one carries the nested
        // location object.
        page +=
            R"({"event_id":"ev-)" + QByteArray::number(i) +
            R"(","timestamp":"2024-05-01T10:00:00.123456Z","nolt_id":"org.0123456789abcdef0123456789abcdef","object_id":"0123456789abcdef0123456789abcdef","user_id":"ann@example.org","ip_address":"203.0.113.7","message":"Key fetched for report.pdf//pdf","severity":"Information","event_type":"KeyAccess","location":{"ip_address":"203.0.113.7","country_code":"HU","country_name":"Hungary","region_name":"Budapest","city_name":"Budapest","latitude":47.4979,"longitude":19.0402,"zip_code":"1051"},"file_type":"pdf"})";
    }
    return page + "]}";
}

void BM_DecodeEventPage(benchmark::State &state) {
    // range(0) is 50 or 1000, from the Arg calls below.
    const QByteArray page = eventPage(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(wire::decodeRecord<PaginatedDto<EventModel>>(page));
    // Bytes processed is iterations times page length, so the report gives decoding throughput.
    state.SetBytesProcessed(state.iterations() * page.size());
}
BENCHMARK(BM_DecodeEventPage)->Arg(50)->Arg(1000);

// The same text through QJsonDocument alone, for comparison with the reader above.
void BM_QJsonDocumentEventPage(benchmark::State &state) {
    const QByteArray page = eventPage(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(page));
    state.SetBytesProcessed(state.iterations() * page.size());
}
BENCHMARK(BM_QJsonDocumentEventPage)->Arg(50);

void BM_EncodeEvents(benchmark::State &state) {
    // Decoded once, untimed, to give the 50 EventModel records in page.data that the loop encodes.
    const auto page = wire::decodeRecord<PaginatedDto<EventModel>>(eventPage(50));
    for (auto _ : state)
        benchmark::DoNotOptimize(wire::encodeRecordList(page.data));
}
BENCHMARK(BM_EncodeEvents);
} // namespace
