#include "format/nolt_header.h"

#include <benchmark/benchmark.h>

namespace {
NoltFileHeader sampleHeader(int metadataLength) {
    NoltFileHeader header;
    header.noltId = QStringLiteral("org.0123456789abcdef0123456789abcdef");
    header.serverUrl = QStringLiteral("https://vault.example.org");
    header.metadata = QString(metadataLength, QLatin1Char('m'));
    return header;
}

void BM_HeaderToBytes(benchmark::State &state) {
    const NoltFileHeader header = sampleHeader(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(header.toBytes());
}
BENCHMARK(BM_HeaderToBytes)->Arg(0)->Arg(100000);

void BM_HeaderParse(benchmark::State &state) {
    const QByteArray block = sampleHeader(3000).toBytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(NoltFileHeader::parse(block));
}
BENCHMARK(BM_HeaderParse);
} // namespace
