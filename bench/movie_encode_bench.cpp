// A movie of "Snow_GP" as `autoplay --movie` makes it: 1280 x 720, 30 frames
// a second of a level played at 1/60 s steps. Each iteration is one simulated
// second (60 frames played, 30 drawn offscreen and written), so its time is
// the wall seconds a simulated second of movie costs. Beside the floor of
// the same run: the same frames played and drawn, nothing written.
#include "app/ScreenshotView.h"
#include "app/movie/Movie.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/RunWithReporter.h"
#include "content/BuildOrder.h"
#include "engine/app/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/gl/OffscreenRenderer.h"
#include "engine/render/gl/RendererUnavailable.h"
#include "engine/ui/Button.h"
#include "game/state/GlobalScripts.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr int movieWidth = app::MovieOptions::defaultWidth;
constexpr int movieHeight = app::MovieOptions::defaultHeight;
constexpr int movieFps = app::MovieOptions::defaultFps;
constexpr int framesPerSecond = 60;
constexpr int driveLevel = 0;
// Long enough for a few iterations of a second each; part of each run's name.
constexpr double benchSeconds = 3.0;
const std::string runSuffix = "/min_time:3.000";

// A snow level just after Play, its renderer, and a scratch folder for the
// movie's files.
struct MovieLevel {
    eng::Preferences prefs;
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<eng::gl::OffscreenRenderer> renderer;
    std::filesystem::path folder;

    MovieLevel() {
        eng::resetStatics();
        GlobalScripts::CurrLevelIndex = driveLevel;
        eng::EngineSettings settings;
        settings.realStep = 1.0f / framesPerSecond;
        engine = std::make_unique<eng::Engine>(content::buildOrder(), settings, &prefs);
        engine->loadScene("Snow_GP");
        engine->runFrames(40);
        engine->activeScene()
            ->findByPath("Canvas/PlayButton")
            ->getComponent<eng::Button>()
            ->click();
        engine->runFrames(60);
        renderer = std::make_unique<eng::gl::OffscreenRenderer>(movieWidth, movieHeight);
        std::string pattern =
            (std::filesystem::temp_directory_path() / "snowbound_movie_XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a scratch folder");
        }
        folder = pattern;
    }
    ~MovieLevel() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        eng::resetStatics();
    }
};

// Plays a simulated second, drawing each movie frame; `movie` (if any)
// writes them. Times are counted from `start`, as a run's are from 0.
void playSecond(MovieLevel& level, app::Movie* movie, double start) {
    eng::Engine& engine = *level.engine;
    std::optional<eng::gl::Picture> drawn;
    const app::Movie::Draw draw = [&]() -> const eng::gl::Picture& {
        drawn = level.renderer->draw(engine, app::screenshotView(engine));
        return *drawn;
    };
    const double step = engine.time().unscaledDeltaTime;
    for (int i = 0; i < framesPerSecond; ++i) {
        engine.frame();
        const double now = engine.time().unscaledTime - start;
        if (movie != nullptr) {
            movie->takeDue(now, step, draw);
        } else if (engine.frameCount() % (framesPerSecond / movieFps) == 0) {
            benchmark::DoNotOptimize(draw());
        }
    }
}

void runMovie(benchmark::State& state, app::MovieOptions::Form form) {
    std::unique_ptr<MovieLevel> level;
    try {
        level = std::make_unique<MovieLevel>();
    } catch (const eng::gl::RendererUnavailable& error) {
        state.SkipWithError(error.what());
        return;
    }
    std::unique_ptr<app::Movie> movie;
    if (form != app::MovieOptions::Form::none) {
        app::MovieOptions options;
        options.form = form;
        options.path =
            (level->folder / (form == app::MovieOptions::Form::mp4 ? "movie.mp4" : "frames/"))
                .string();
        options.fps = movieFps;
        movie = std::make_unique<app::Movie>(options, movieWidth, movieHeight, nullptr);
    }
    const double start = level->engine->time().unscaledTime;
    for (auto _ : state) {
        playSecond(*level, movie.get(), start);
    }
    if (movie) {
        for (const std::string& problem : movie->finish()) {
            state.SkipWithError(problem.c_str());
        }
    }
}

void BM_MovieFloor(benchmark::State& state) {
    runMovie(state, app::MovieOptions::Form::none);
}
BENCHMARK(BM_MovieFloor)->Unit(benchmark::kMillisecond)->MinTime(benchSeconds);

void BM_MoviePngFrames(benchmark::State& state) {
    runMovie(state, app::MovieOptions::Form::frames);
}
BENCHMARK(BM_MoviePngFrames)->Unit(benchmark::kMillisecond)->MinTime(benchSeconds);

void BM_MovieMp4(benchmark::State& state) {
    runMovie(state, app::MovieOptions::Form::mp4);
}
BENCHMARK(BM_MovieMp4)->Unit(benchmark::kMillisecond)->MinTime(benchSeconds);

class MovieReporter : public bench_support::RatioReporter {
    void printRatios() override {
        for (const auto& [run, what] : {std::pair{"BM_MoviePngFrames", "numbered PNG frames"},
                                        std::pair{"BM_MovieMp4", "an H.264 MP4"}}) {
            print({.what = text("movie of Snow_GP at 1280 x 720, 30 fps, to ", what,
                                ": wall seconds a simulated second"),
                   .cost = seconds(run + runSuffix),
                   .floor = seconds("BM_MovieFloor" + runSuffix),
                   .scale = 1.0,
                   .costUnit = " s",
                   .floorName = "the same frames played and drawn, nothing written",
                   .floorUnit = " s",
                   .note = ""});
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    return bench_support::runWith<MovieReporter>(argc, argv);
}
