// Cost of the terrain deformer's block lowering and of its backup and restore,
// each beside a floor measured in the same run:
// - one lowering (lenx = lenz = 4 or 10, smooth 0 or 3) through
//   RaiseLowerTerrain on a 513 x 513 terrain, beside a plain loop writing the
//   same cells of a 513 x 513 array;
// - the backup (taken by the set-up before the first frame) and the restore
//   (ResetTerrain) of a 513 x 513 heightmap and a 512 x 512 alphamap of 4
//   layers, beside a plain memcpy of the same bytes.
// The lowering also counts its heap allocations per call.
// The figures after the table are the cost beside its floor and their ratio.
#include "bench/support/CountingAllocator.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/RunWithReporter.h"
#include "engine/app/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainData.h"
#include "game/state/GlobalScripts.h"
#include "game/terrain/RaiseLowerTerrain.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int Resolution = 513;
constexpr int AlphaResolution = 512;
constexpr int Layers = 4;
constexpr float MetresPerSample = 1.0f;
constexpr float Step = 0.0005f;

// A snow-mission scene at a level that digs its configured terrain: the
// deformer, its terrain and the objects its set-up needs.
class DeformScene {
public:
    DeformScene() {
        eng::resetStatics();
        GlobalScripts::CurrLevelIndex = 0;
        const float extent = static_cast<float>(Resolution - 1) * MetresPerSample;
        data = std::make_shared<eng::TerrainData>(Resolution, eng::Vec3(extent, 50.0f, extent),
                                                  AlphaResolution, Layers);
        std::vector<float> flat(static_cast<std::size_t>(Resolution) * Resolution, 0.5f);
        data->setHeights(0, 0, Resolution, Resolution, flat);
        eng::SceneRegistry scenes;
        scenes.add("Snow_GP", [this](eng::Scene& s) { build(s); });
        engine = std::make_unique<eng::Engine>(std::move(scenes));
        engine->loadScene(0);
        engine->runFrames(2); // lands the scene and runs the set-up
    }

    RaiseLowerTerrain& deformer() { return *RaiseLowerTerrain::instance; }

    std::shared_ptr<eng::TerrainData> data;
    std::unique_ptr<eng::Engine> engine;

private:
    void build(eng::Scene& s) {
        eng::GameObject& holder = s.createObject("Managers");
        holder.tag = "ExcavatorManager";
        auto& d = holder.addComponent<RaiseLowerTerrain>();
        for (int i = 0; i < 3; ++i) {
            auto& candidate =
                s.createObject("Terrain" + std::to_string(i)).addComponent<eng::Terrain>();
            candidate.terrainData = data;
            d.Terrain.push_back(&candidate);
        }
        auto& field = s.createObject("Field").addComponent<eng::Terrain>();
        field.terrainData = data;
        d.myTerrain = &field;
        d.TruckCol = &s.createObject("TruckCol");
        d.OutsideMudOBj = &s.createObject("OutsideMudOBj");
    }
};

// Inverted rates read as time per unit.
benchmark::Counter perCall() {
    return benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate |
                                       benchmark::Counter::kInvert);
}

// Samples on a side of the block a lowering writes.
int side(int len, int smooth) {
    return smooth + 1 + len;
}

void BM_Lowering(benchmark::State& state) {
    const int len = static_cast<int>(state.range(0));
    const int smooth = static_cast<int>(state.range(1));
    DeformScene scene;
    RaiseLowerTerrain& deformer = scene.deformer();
    const eng::Vec3 point{200.5f, 0.0f, 300.5f};
    // Down and up in turn, so the heights stay in range and every call writes.
    float step = -Step;
    const std::uint64_t writesBefore = scene.data->heightChangeCount();
    const std::uint64_t allocationsBefore = bench_support::allocations;
    for (auto _ : state) {
        deformer.raiselowerTerrainArea(point, len, len, smooth, step);
        step = -step;
        benchmark::ClobberMemory();
    }
    if (scene.data->heightChangeCount() - writesBefore !=
        static_cast<std::uint64_t>(state.iterations())) {
        state.SkipWithError("a lowering did not write its block");
        return;
    }
    state.counters["per_call"] = perCall();
    // Heap allocations per lowering, all of them inside the engine's block calls.
    state.counters["allocs_per_call"] =
        static_cast<double>(bench_support::allocations - allocationsBefore) /
        static_cast<double>(state.iterations());
}
BENCHMARK(BM_Lowering)->Args({4, 0})->Args({4, 3})->Args({10, 0})->Args({10, 3});

// The floor: the same cells of a heightmap-sized array written in a plain loop.
void BM_LoweringFloor(benchmark::State& state) {
    const int w = side(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::vector<float> map(static_cast<std::size_t>(Resolution) * Resolution, 0.5f);
    const int x0 = 200 - w / 2;
    const int z0 = 300 - w / 2;
    float value = 0.4995f;
    for (auto _ : state) {
        for (int z = z0; z < z0 + w; ++z) {
            float* row = map.data() + static_cast<std::size_t>(z) * Resolution;
            for (int x = x0; x < x0 + w; ++x) {
                row[x] = value;
            }
        }
        value = 1.0f - value;
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(map.data());
    state.counters["per_call"] = perCall();
}
BENCHMARK(BM_LoweringFloor)->Args({4, 0})->Args({4, 3})->Args({10, 0})->Args({10, 3});

// The backup: the set-up before the first frame, run again.
void BM_Backup(benchmark::State& state) {
    DeformScene scene;
    RaiseLowerTerrain& deformer = scene.deformer();
    for (auto _ : state) {
        deformer.start();
        benchmark::ClobberMemory();
    }
    state.counters["per_call"] = perCall();
}
BENCHMARK(BM_Backup)->Unit(benchmark::kMicrosecond);

void BM_Restore(benchmark::State& state) {
    DeformScene scene;
    RaiseLowerTerrain& deformer = scene.deformer();
    for (auto _ : state) {
        deformer.ResetTerrain();
        benchmark::ClobberMemory();
    }
    state.counters["per_call"] = perCall();
}
BENCHMARK(BM_Restore)->Unit(benchmark::kMicrosecond);

// The floor of both: a memcpy of the heightmap's and the alphamap's bytes
// into buffers of their own.
void BM_CopyFloor(benchmark::State& state) {
    const std::vector<float> heights(static_cast<std::size_t>(Resolution) * Resolution, 0.5f);
    const std::vector<float> weights(
        static_cast<std::size_t>(AlphaResolution) * AlphaResolution * Layers, 0.25f);
    std::vector<float> heightCopy(heights.size());
    std::vector<float> weightCopy(weights.size());
    for (auto _ : state) {
        std::memcpy(heightCopy.data(), heights.data(), heights.size() * sizeof(float));
        std::memcpy(weightCopy.data(), weights.data(), weights.size() * sizeof(float));
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(heightCopy.data());
    benchmark::DoNotOptimize(weightCopy.data());
    state.counters["per_call"] = perCall();
}
BENCHMARK(BM_CopyFloor)->Unit(benchmark::kMicrosecond);

// Prints each measured figure beside its floor of the same run and their ratio.
class TerrainDeformReporter : public bench_support::RatioReporter {
    void printRatios() override {
        for (const char* args : {"4/0", "4/3", "10/0", "10/3"}) {
            const std::string a(args);
            const std::string label = "lowering, lenx = lenz = " + a.substr(0, a.find('/')) +
                                      ", smooth " + a.substr(a.find('/') + 1);
            report(label, "BM_Lowering/" + a, "BM_LoweringFloor/" + a,
                   a == "4/0" ? "target at most 1 us" : "");
        }
        report("backup", "BM_Backup", "BM_CopyFloor", "target: ratio at most 2");
        report("restore", "BM_Restore", "BM_CopyFloor", "target: ratio at most 2");
    }
    void report(const std::string& what, const std::string& measured, const std::string& floor,
                const std::string& target) {
        print({.what = what,
               .cost = counter(measured, "per_call"),
               .floor = counter(floor, "per_call"),
               .note = target.empty() ? "" : " (" + target + ")"});
    }
};

} // namespace

int main(int argc, char** argv) {
    return bench_support::runWith<TerrainDeformReporter>(argc, argv);
}
