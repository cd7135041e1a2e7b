// Reading a runner script: the cost per step of Script::parse (the JSON read
// with its key check, then every step checked), beside the floor of the same
// run: the JSON library's plain parse of the same text into a document. The
// cost per step must stay flat from a small script to one at the size cap.
#include "app/Script.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/RunWithReporter.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>

namespace {

// The steps a script of `steps` steps cycles through: clicks, keys and axes,
// with a push now and then, as a long recorded session would hold.
std::string scriptOf(std::size_t steps) {
    static const char* const kinds[] = {
        R"({"at": 1.5, "click": "Canvas/PlayButton"})",
        R"({"at": 2.25, "key": "P", "down": true})",
        R"({"at": 3, "axis": "Drive Throttle", "value": 0.5})",
        R"({"at": 4, "push": {"from": "server", "data": {"k": "v"}, "opened": true}})",
    };
    std::string text = "[";
    for (std::size_t i = 0; i < steps; ++i) {
        text += (i == 0 ? "" : ",\n") + std::string(kinds[i % std::size(kinds)]);
    }
    return text + "]";
}

// The largest script under the cap, in steps of these kinds (about 50 bytes each).
constexpr std::size_t capSteps = app::Script::maxBytes / 52;

void perStep(benchmark::State& state, std::size_t steps) {
    state.counters["steps"] = static_cast<double>(steps);
    state.counters["per_step"] = benchmark::Counter(static_cast<double>(steps),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

void BM_ScriptParse(benchmark::State& state) {
    const auto steps = static_cast<std::size_t>(state.range(0));
    const std::string text = scriptOf(steps);
    for (auto _ : state) {
        const app::Script script = app::Script::parse(text, "bench.json");
        if (script.steps().size() != steps) {
            state.SkipWithError("the script lost steps");
            return;
        }
        benchmark::DoNotOptimize(script.steps().data());
    }
    perStep(state, steps);
}
BENCHMARK(BM_ScriptParse)->Arg(10'000)->Arg(100'000)->Arg(capSteps)->Unit(benchmark::kMillisecond);

// The floor: the same text parsed into an ordered document, nothing checked.
void BM_PlainJsonParse(benchmark::State& state) {
    const auto steps = static_cast<std::size_t>(state.range(0));
    const std::string text = scriptOf(steps);
    for (auto _ : state) {
        const nlohmann::ordered_json document = nlohmann::ordered_json::parse(text);
        benchmark::DoNotOptimize(document.size());
    }
    perStep(state, steps);
}
BENCHMARK(BM_PlainJsonParse)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(capSteps)
    ->Unit(benchmark::kMillisecond);

class ScriptLoadReporter : public bench_support::RatioReporter {
    void printRatios() override {
        for (const std::string& run : runsWith("per_step")) {
            if (!run.starts_with("BM_ScriptParse/")) {
                continue;
            }
            const std::string size = run.substr(run.find('/') + 1);
            print({.what = "script read, " + size + " steps",
                   .cost = counter(run, "per_step"),
                   .floor = counter("BM_PlainJsonParse/" + size, "per_step"),
                   .costUnit = " ns per step",
                   .floorName = "plain JSON parse",
                   .note = " (flat across sizes: linear in the script)"});
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    return bench_support::runWith<ScriptLoadReporter>(argc, argv);
}
