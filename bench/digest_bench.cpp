// The manifest's digests alone, on 64 MiB in memory fed in 1 MiB pieces as the hashing copy feeds
// them: BLAKE3 on each path this processor has (16 lanes AVX-512, 8 lanes AVX2, the portable code)
// and SHA-256. Google Benchmark prints each one's bytes per second; BLAKE3's aim is 3 GB/s.
//
//   bench_digest [benchmark options]
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/blake3.h"
#include "platform/sha256.h"

namespace {

const std::vector<std::uint8_t>& Input() {
    static const std::vector<std::uint8_t> bytes = [] {
        std::vector<std::uint8_t> b(64u << 20);
        std::uint32_t x = 1;
        for (std::uint8_t& c : b) c = static_cast<std::uint8_t>((x = x * 1664525 + 1013904223) >> 24);
        return b;
    }();
    return bytes;
}

void Hash(benchmark::State& state, platform::Digest& digest) {
    const std::vector<std::uint8_t>& input = Input();
    for (auto _ : state) {
        for (std::size_t at = 0; at < input.size(); at += 1u << 20)
            digest.Update(input.data() + at, 1u << 20);
        benchmark::DoNotOptimize(digest.HexDigest());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}

void BM_Blake3(benchmark::State& state) {
    platform::Blake3 digest(static_cast<int>(state.range(0)));
    Hash(state, digest);
}
BENCHMARK(BM_Blake3)->Arg(16)->Arg(8)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Sha256(benchmark::State& state) {
    platform::Sha256 digest;
    Hash(state, digest);
}
BENCHMARK(BM_Sha256)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
