// Scheduling and firing timed calls by operation name, through the frame loop.
#include "engine/app/Engine.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"

#include <benchmark/benchmark.h>

#include <cstdint>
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

} // namespace

BENCHMARK_MAIN();
