// The SZDD expander alone, on memory: a member compressed by Debian's mscompress, expanded into a
// sink that keeps nothing. Prints "expand: N MB/s" (expanded bytes per second) at the end; the
// target is 500 MB/s on text.
//
//   bench_lz MEMBER [benchmark options]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/lz/szdd.h"

namespace {

class CountingSink : public platform::ByteSink {
public:
    bool Write(const std::uint8_t*, std::size_t count) override {
        bytes += count;
        return true;
    }
    std::size_t bytes = 0;
};

std::vector<std::uint8_t> packed;
double bytesPerSecond = 0;

void BM_ExpandMember(benchmark::State& state) {
    std::size_t expanded = 0;
    for (auto _ : state) {
        platform::MemorySource source(packed.data(), packed.size());
        CountingSink sink;
        benchmark::DoNotOptimize(platform::lz::ExpandOrCopy(source, sink));
        expanded = sink.bytes;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * expanded));
}
BENCHMARK(BM_ExpandMember)->Unit(benchmark::kMillisecond);

class KeepingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            auto rate = run.counters.find("bytes_per_second");
            if (rate != run.counters.end()) bytesPerSecond = rate->second;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_lz MEMBER [benchmark options]\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    packed.assign(std::istreambuf_iterator<char>(in), {});
    KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("expand: %.0f MB/s\n", bytesPerSecond / 1e6);
    return 0;
}
