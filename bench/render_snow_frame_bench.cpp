// Pictures of "Snow_GP" at 1280 x 720 on the software rasterizer, each beside
// its floor in the same run:
// - a frame after Play (the player's view, the UI over it, read back), beside
//   the same triangles from one static buffer drawn by one call; held to at
//   most twice the floor and at least 60 frames a second. Run with the
//   rasterizer's own thread count and with 2 threads (LP_NUM_THREADS=2,
//   set before each run's context is made);
// - a dig's terrain update: the bytes sent beside the bytes of the rows whose
//   heights changed, held to at most twice.
#include "app/ScreenshotView.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/RunWithReporter.h"
#include "content/BuildOrder.h"
#include "engine/app/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/gl/OffscreenRenderer.h"
#include "engine/render/gl/RendererUnavailable.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainData.h"
#include "engine/ui/Button.h"
#include "game/state/GlobalScripts.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int benchWidth = 1280;
constexpr int benchHeight = 720;
constexpr int driveLevel = 0;
constexpr int loadingLevel = 2;
constexpr int dugRows = 5;

// The rasterizer's thread count for the contexts made from now on; 0: its own.
void useRasterizerThreads(int threads) {
    if (threads > 0) {
        ::setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 1);
    } else {
        ::unsetenv("LP_NUM_THREADS");
    }
}

// A snow level just after Play, and a renderer for it.
struct PlayedLevel {
    eng::Preferences prefs;
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<eng::gl::OffscreenRenderer> renderer;

    PlayedLevel(int level, int threads) {
        eng::resetStatics();
        GlobalScripts::CurrLevelIndex = level;
        engine =
            std::make_unique<eng::Engine>(content::buildOrder(), eng::EngineSettings{}, &prefs);
        engine->loadScene("Snow_GP");
        engine->runFrames(40);
        engine->activeScene()
            ->findByPath("Canvas/PlayButton")
            ->getComponent<eng::Button>()
            ->click();
        engine->runFrames(60);
        useRasterizerThreads(threads);
        renderer = std::make_unique<eng::gl::OffscreenRenderer>(benchWidth, benchHeight);
    }
    ~PlayedLevel() { eng::resetStatics(); }
    eng::gl::ViewSource view() { return app::screenshotView(*engine); }
};

std::unique_ptr<PlayedLevel> played(benchmark::State& state, int level, int threads) {
    try {
        return std::make_unique<PlayedLevel>(level, threads);
    } catch (const eng::gl::RendererUnavailable& error) {
        state.SkipWithError(error.what());
        return nullptr;
    }
}

// The drive level with its first picture drawn, its triangles kept for the floor.
std::unique_ptr<PlayedLevel> drawnOnce(benchmark::State& state) {
    std::unique_ptr<PlayedLevel> level =
        played(state, driveLevel, static_cast<int>(state.range(0)));
    if (level) {
        level->renderer->keepNextTriangles();
        level->renderer->draw(*level->engine, level->view());
        state.counters["triangles"] = static_cast<double>(level->renderer->floorTriangles());
    }
    return level;
}

void BM_SnowFrame(benchmark::State& state) {
    const std::unique_ptr<PlayedLevel> level = drawnOnce(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(level->renderer->draw(*level->engine, level->view()));
    }
}
BENCHMARK(BM_SnowFrame)->Arg(0)->Arg(2)->ArgName("threads")->Unit(benchmark::kMillisecond);

void BM_SnowFrameFloor(benchmark::State& state) {
    const std::unique_ptr<PlayedLevel> level = drawnOnce(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(level->renderer->drawFloor(level->view()));
    }
}
BENCHMARK(BM_SnowFrameFloor)->Arg(0)->Arg(2)->ArgName("threads")->Unit(benchmark::kMillisecond);

// Each dig lowers (then raises again) a block of rows under the excavator's
// site, as the bucket does, and the picture after it sends the change.
void BM_DigUpdate(benchmark::State& state) {
    std::unique_ptr<PlayedLevel> level = played(state, loadingLevel, 0);
    if (!level) {
        return;
    }
    eng::Engine& engine = *level->engine;
    level->renderer->draw(engine, level->view());
    eng::TerrainData& data = *eng::Terrain::activeTerrain()->terrainData;
    const int resolution = data.heightmapResolution();
    std::vector<float> block(static_cast<std::size_t>(resolution / 4) * dugRows);
    std::uint64_t sent = 0;
    std::uint64_t changed = 0;
    float depth = 0.05f;
    for (auto _ : state) {
        depth = depth == 0.05f ? 0.06f : 0.05f;
        std::fill(block.begin(), block.end(), depth);
        data.setHeights(resolution / 2, resolution / 2, resolution / 4, dugRows, block);
        benchmark::DoNotOptimize(level->renderer->draw(engine, level->view()));
        const auto update = level->renderer->lastTerrainUpdate(data);
        sent += update->bytesSent;
        changed += update->rowBytes * dugRows;
    }
    state.counters["bytes_sent"] =
        static_cast<double>(sent) / static_cast<double>(state.iterations());
    state.counters["changed_row_bytes"] =
        static_cast<double>(changed) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DigUpdate)->Unit(benchmark::kMillisecond);

class RenderReporter : public bench_support::RatioReporter {
    void printRatios() override {
        for (const char* threads : {"0", "2"}) {
            const std::string frame = std::string("BM_SnowFrame/threads:") + threads;
            const std::string floor = std::string("BM_SnowFrameFloor/threads:") + threads;
            const std::optional<double> cost = seconds(frame);
            print({.what = text("Snow_GP frame at 1280 x 720, ",
                                std::string(threads) == "0" ? "the rasterizer's own threads"
                                                            : "2 rasterizer threads",
                                " (", counter(frame, "triangles").value_or(0.0), " triangles, ",
                                cost ? 1.0 / *cost : 0.0, " frames a second; held to 60)"),
                   .cost = cost,
                   .floor = seconds(floor),
                   .scale = 1e3,
                   .costUnit = " ms",
                   .floorName = "the same triangles in one buffer, one call",
                   .floorUnit = " ms",
                   .note = " (held to at most 2)"});
        }
        print({.what = text("a dig's terrain update (", dugRows, " rows changed)"),
               .cost = counter("BM_DigUpdate", "bytes_sent"),
               .floor = counter("BM_DigUpdate", "changed_row_bytes"),
               .scale = 1.0,
               .costUnit = " bytes sent",
               .floorName = "the changed rows'",
               .floorUnit = " bytes",
               .note = " (held to at most 2)"});
    }
};

} // namespace

int main(int argc, char** argv) {
    return bench_support::runWith<RenderReporter>(argc, argv);
}
