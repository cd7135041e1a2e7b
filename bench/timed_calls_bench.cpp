// Scheduling and firing timed calls by operation name, through the frame loop;
// and the order a turn's due calls run in, by the scheduler's sort beside
// std::stable_sort by (due, order) over the same calls, at 10^4 and 10^6 calls.
#include "bench/support/RatioReporter.h"
#include "bench/support/RunWithReporter.h"
#include "engine/app/Engine.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/time/DueSort.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

class Ticker : public eng::BehaviourOf<Ticker> {
public:
    void Tick() { ++ticks; }
    const eng::Operations& operations() const override {
        static const eng::Operations ops{eng::operation<&Ticker::Tick>()};
        return ops;
    }
    std::uint64_t ticks = 0;
};

constexpr int callsPerRound = 10000;
constexpr int tickers = 100;

// Only the timed-call turn has work: no physics step, no GUI pass.
eng::EngineSettings quietSettings() {
    eng::EngineSettings s;
    s.maxPhysicsStepsPerFrame = 0;
    s.guiPassesPerFrame = 0;
    return s;
}

// Each round schedules 10,000 calls spread over `spread` seconds, then runs
// the frames that fire them all.
void BM_TimedCalls(benchmark::State& state) {
    const float spread = static_cast<float>(state.range(0)) / 1000.0f;
    eng::SceneRegistry scenes;
    scenes.add("Bench", [](eng::Scene& s) {
        for (int i = 0; i < tickers; ++i) {
            s.createObject("Ticker" + std::to_string(i)).addComponent<Ticker>();
        }
    });
    eng::Engine engine(std::move(scenes), quietSettings());
    engine.loadScene(0);
    engine.frame();
    std::vector<Ticker*> targets;
    for (eng::GameObject* o : engine.activeScene()->roots()) {
        targets.push_back(o->getComponent<Ticker>());
    }
    std::vector<float> delays;
    for (int i = 0; i < callsPerRound; ++i) {
        // A scrambled order, so the calls do not arrive already sorted.
        delays.push_back(spread * static_cast<float>((i * 7919) % callsPerRound) / callsPerRound);
    }
    const int framesPerRound = static_cast<int>(spread / engine.settings().realStep) + 2;

    for (auto _ : state) {
        for (int i = 0; i < callsPerRound; ++i) {
            targets[static_cast<std::size_t>(i % tickers)]->invoke(
                "Tick", delays[static_cast<std::size_t>(i)]);
        }
        engine.runFrames(framesPerRound);
    }

    std::uint64_t fired = 0;
    for (const Ticker* t : targets) {
        fired += t->ticks;
    }
    if (fired != static_cast<std::uint64_t>(state.iterations()) * callsPerRound ||
        engine.scheduler().size() != 0) {
        state.SkipWithError("not every call fired within its round");
        return;
    }
    state.counters["frames_per_round"] = framesPerRound;
    state.counters["per_call"] = benchmark::Counter(
        callsPerRound, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// 0: every call due in the same frame; 100: spread over 100 ms of frames.
BENCHMARK(BM_TimedCalls)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond);

// A call as the scheduler keeps one: the same fields, the same size.
struct SortedCall {
    double due;
    std::uint64_t order;
    std::uint32_t targetSlot;
    std::uint32_t targetGeneration;
    const void* op;
    float every;
};

// How the due times of a turn lie: a busy frame of a long session (all within
// 100 ms, some minutes in), or spread over many magnitudes (1 ms to 11 days).
enum class DueSpread { Frame, Magnitudes };

std::vector<SortedCall> turnOf(std::size_t count, DueSpread spread) {
    std::mt19937_64 random(20270101);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<SortedCall> calls(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double u = unit(random);
        const double due =
            spread == DueSpread::Frame ? 600.0 + 0.1 * u : std::pow(10.0, -3.0 + 9.0 * u);
        // Every eighth call shares its neighbour's time: equal times keep their order.
        calls[i] = SortedCall{i % 8 == 7 ? calls[i - 1].due : due, i, 0, 0, nullptr, 0.0f};
    }
    return calls;
}

// Each iteration sorts a fresh copy of the same turn (the copy is not timed).
template <class Sort> void measureSort(benchmark::State& state, DueSpread spread, Sort sort) {
    const auto count = static_cast<std::size_t>(state.range(0));
    const std::vector<SortedCall> turn = turnOf(count, spread);
    std::vector<SortedCall> calls;
    std::vector<SortedCall> scratch;
    calls.reserve(count);
    scratch.reserve(count);
    for (auto _ : state) {
        state.PauseTiming();
        calls = turn;
        state.ResumeTiming();
        sort(calls, scratch);
        benchmark::DoNotOptimize(calls.data());
    }
    const bool ordered =
        std::is_sorted(calls.begin(), calls.end(), [](const auto& a, const auto& b) {
            return a.due < b.due || (a.due == b.due && a.order < b.order);
        });
    if (!ordered) {
        state.SkipWithError("the calls did not come out in (due, order)");
        return;
    }
    state.counters["per_call"] = benchmark::Counter(static_cast<double>(count),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

void radixSort(std::vector<SortedCall>& calls, std::vector<SortedCall>& scratch) {
    eng::sortByDue(calls, scratch);
}

void stableSort(std::vector<SortedCall>& calls, std::vector<SortedCall>& /*scratch*/) {
    std::stable_sort(calls.begin(), calls.end(), [](const SortedCall& a, const SortedCall& b) {
        return a.due < b.due || (a.due == b.due && a.order < b.order);
    });
}

void BM_DueSortFrame(benchmark::State& state) {
    measureSort(state, DueSpread::Frame, radixSort);
}
void BM_StableSortFrame(benchmark::State& state) {
    measureSort(state, DueSpread::Frame, stableSort);
}
void BM_DueSortMagnitudes(benchmark::State& state) {
    measureSort(state, DueSpread::Magnitudes, radixSort);
}
void BM_StableSortMagnitudes(benchmark::State& state) {
    measureSort(state, DueSpread::Magnitudes, stableSort);
}
BENCHMARK(BM_DueSortFrame)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StableSortFrame)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DueSortMagnitudes)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StableSortMagnitudes)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// Prints the scheduler's sort beside std::stable_sort by (due, order).
class SortReporter : public bench_support::RatioReporter {
    void printRatios() override {
        for (const char* spread : {"Frame", "Magnitudes"}) {
            for (const char* count : {"10000", "1000000"}) {
                const std::string tail = std::string(spread) + "/" + count;
                print({.what = text("due sort of ", count, " calls, ",
                                    spread == std::string("Frame") ? "one busy frame"
                                                                   : "many magnitudes"),
                       .cost = counter("BM_DueSort" + tail, "per_call"),
                       .floor = counter("BM_StableSort" + tail, "per_call"),
                       .scale = 1e9,
                       .costUnit = " ns per call",
                       .floorName = "std::stable_sort by (due, order)",
                       .floorUnit = " ns",
                       .note = " (kept only at 0.8 or less)"});
            }
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    return bench_support::runWith<SortReporter>(argc, argv);
}
