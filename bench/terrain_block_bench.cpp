// Cost of terrain block reads and writes beside their floor: a plain memcpy of
// the same bytes in the same run. Blocks of 4 x 4 and 10 x 10 are what digging
// writes every frame; the full 513 x 513 copy is a backup and restore of the
// whole map. Each operation also checks it allocates nothing.
#include "bench/support/CountingAllocator.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/RunWithReporter.h"
#include "engine/terrain/TerrainData.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int resolution = 513;

eng::TerrainData map() {
    eng::TerrainData data(resolution, eng::Vec3(500, 50, 500), 4, 1);
    std::vector<float> ramp(std::size_t(resolution) * resolution);
    for (std::size_t i = 0; i < ramp.size(); ++i) {
        ramp[i] = float(i % 997) / 997.0f;
    }
    data.setHeights(0, 0, resolution, resolution, ramp);
    return data;
}

benchmark::Counter perCall() {
    return benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate |
                                       benchmark::Counter::kInvert);
}

// Runs `op` counting what it allocates (the loop's own book-keeping aside).
template <class Op> void counting(std::uint64_t& counted, Op op) {
    const std::uint64_t before = bench_support::allocations;
    op();
    counted += bench_support::allocations - before;
}

void finish(benchmark::State& state, std::uint64_t counted, const char* kind) {
    if (counted != 0) {
        state.SkipWithError("the measured calls allocated");
        return;
    }
    state.counters[kind] = perCall();
}

// Walks the block over the map so that it is not always the same cached rows.
int nextBase(int base, int size) {
    base += 37;
    return base + size > resolution ? base % 64 : base;
}

void BM_SetHeights(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    eng::TerrainData data = map();
    std::vector<float> block(std::size_t(size) * std::size_t(size), 0.25f);
    int base = 0;
    std::uint64_t counted = 0;
    for (auto _ : state) {
        counting(counted, [&] { data.setHeights(base, base, size, size, block); });
        base = nextBase(base, size);
        benchmark::ClobberMemory();
    }
    finish(state, counted, "engine");
}

void BM_GetHeights(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const eng::TerrainData data = map();
    std::vector<float> block(std::size_t(size) * std::size_t(size));
    int base = 0;
    std::uint64_t counted = 0;
    for (auto _ : state) {
        counting(counted, [&] { data.getHeights(base, base, size, size, block); });
        benchmark::DoNotOptimize(block.data());
        base = nextBase(base, size);
        benchmark::ClobberMemory();
    }
    finish(state, counted, "engine");
}

// The whole map out to a backup and back in, through the engine.
void BM_FullCopy(benchmark::State& state) {
    eng::TerrainData data = map();
    std::vector<float> backup(data.allHeights().size());
    std::uint64_t counted = 0;
    for (auto _ : state) {
        counting(counted, [&] {
            const auto all = data.allHeights();
            std::copy(all.begin(), all.end(), backup.begin());
            data.setHeights(0, 0, resolution, resolution, backup);
        });
        benchmark::ClobberMemory();
    }
    finish(state, counted, "engine");
}

// The floor: the same number of bytes, one memcpy (two for the full copy).
void BM_Memcpy(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const auto bytes = std::size_t(size) * std::size_t(size) * sizeof(float);
    const int copies = size == resolution ? 2 : 1;
    std::vector<float> from(std::size_t(resolution) * resolution, 0.5f);
    std::vector<float> to(from.size());
    int base = 0;
    for (auto _ : state) {
        const std::size_t offset = std::size_t(base) * resolution + std::size_t(base);
        for (int c = 0; c < copies; ++c) {
            std::memcpy(to.data() + (size == resolution ? 0 : offset),
                        from.data() + (size == resolution ? 0 : offset), bytes);
        }
        base = nextBase(base, size);
        benchmark::ClobberMemory();
    }
    state.counters["floor"] = perCall();
}

BENCHMARK(BM_SetHeights)->Arg(4)->Arg(10);
BENCHMARK(BM_GetHeights)->Arg(4)->Arg(10);
BENCHMARK(BM_FullCopy)->Arg(resolution)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Memcpy)->Arg(4)->Arg(10)->Arg(resolution);

// Prints each operation's cost per call beside the memcpy of its size and
// their ratio.
class TerrainBlockReporter : public bench_support::RatioReporter {
    void printRatios() override {
        for (const std::string& run : runsWith("engine")) {
            const std::string op = run.substr(3, run.find('/') - 3);
            const std::string size = run.substr(run.find('/') + 1);
            print({.what = "terrain " + op + " " + size + " x " + size,
                   .cost = counter(run, "engine"),
                   .floor = counter("BM_Memcpy/" + size, "floor"),
                   .costUnit = " ns per call",
                   .floorName = "memcpy floor",
                   .note = ""});
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    return bench_support::runWith<TerrainBlockReporter>(argc, argv);
}
