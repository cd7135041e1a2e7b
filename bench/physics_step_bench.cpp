// Cost of one physics step with 100 kinematic bodies, moved by their
// transforms each step, passing back and forth through 100 triggers whose
// behaviours count the contact hooks; beside it, its floor in the same run:
// the same 100 transform writes plus a step of a world with no colliders.
// Also counts the allocations of the measured steps (operator new is
// replaced by a counting one): a steady step makes none.
#include "bench/support/CountingAllocator.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/RunWithReporter.h"
#include "engine/app/Engine.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int pairs = 100;
constexpr float step = 0.02f;

// Counts what reaches a trigger.
class Gate : public eng::BehaviourOf<Gate> {
public:
    void onTriggerEnter(eng::Collider&) override { ++entered; }
    void onTriggerStay(eng::Collider&) override { ++stayed; }
    void onTriggerExit(eng::Collider&) override { ++left; }
    std::uint64_t entered = 0;
    std::uint64_t stayed = 0;
    std::uint64_t left = 0;
};

// Runs step after step: each mover sweeps x in [-4, 4] across the gate of
// its row, each row a step of phase ahead of the one before.
class Sweep {
public:
    explicit Sweep(bool withColliders) {
        eng::SceneRegistry scenes;
        scenes.add("Bench", [withColliders](eng::Scene& s) {
            for (int i = 0; i < pairs; ++i) {
                const float row = 3.0f * static_cast<float>(i);
                eng::GameObject& mover = s.createObject("Mover" + std::to_string(i));
                mover.transform().setPosition({-4, 0, row});
                eng::GameObject& gate = s.createObject("Gate" + std::to_string(i));
                gate.transform().setPosition({0, 0, row});
                if (!withColliders) {
                    continue;
                }
                mover.addComponent<eng::RigidBody>().isKinematic = true;
                mover.addComponent<eng::SphereCollider>();
                auto& box = gate.addComponent<eng::BoxCollider>();
                box.size = {2, 2, 2};
                box.isTrigger = true;
                gate.addComponent<Gate>();
            }
        });
        engine_ = std::make_unique<eng::Engine>(std::move(scenes));
        engine_->loadScene(0);
        engine_->frame();
        for (eng::GameObject* o : engine_->activeScene()->objectsInOrder()) {
            (o->name.starts_with("Mover") ? movers_ : gates_).push_back(o);
        }
    }

    void run() {
        ++steps_;
        for (int i = 0; i < pairs; ++i) {
            const float phase = static_cast<float>(steps_ + static_cast<std::uint64_t>(i)) * 0.05f;
            const float x = 4.0f * std::sin(phase);
            eng::Transform& t = movers_[static_cast<std::size_t>(i)]->transform();
            t.setPosition({x, 0, t.localPosition().z});
        }
        engine_->physics().step(step);
    }

    std::uint64_t hooks() const {
        std::uint64_t n = 0;
        for (const eng::GameObject* g : gates_) {
            if (const Gate* gate = g->getComponent<Gate>()) {
                n += gate->entered + gate->stayed + gate->left;
            }
        }
        return n;
    }

private:
    std::unique_ptr<eng::Engine> engine_;
    std::vector<eng::GameObject*> movers_;
    std::vector<eng::GameObject*> gates_;
    std::uint64_t steps_ = 0;
};

void measure(benchmark::State& state, bool withColliders) {
    Sweep sweep(withColliders);
    for (int i = 0; i < 400; ++i) {
        sweep.run(); // every list at its working size
    }
    const std::uint64_t hooksBefore = sweep.hooks();
    const std::uint64_t before = bench_support::allocations;
    for (auto _ : state) {
        sweep.run();
    }
    const std::uint64_t counted = bench_support::allocations - before;
    state.counters["allocs_per_step"] =
        static_cast<double>(counted) / static_cast<double>(state.iterations());
    state.counters["hooks_per_step"] =
        static_cast<double>(sweep.hooks() - hooksBefore) / static_cast<double>(state.iterations());
    if (withColliders && sweep.hooks() == hooksBefore) {
        state.SkipWithError("no contact hook ran");
    } else if (counted > 0) {
        state.SkipWithError(
            ("a steady step allocated " + std::to_string(counted) + " times").c_str());
    }
}

void BM_PhysicsStep(benchmark::State& state) {
    measure(state, true);
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

// The floor: the same transform writes, and a step of a world with nothing in it.
void BM_WritesAndEmptyStep(benchmark::State& state) {
    measure(state, false);
}
BENCHMARK(BM_WritesAndEmptyStep)->Unit(benchmark::kMicrosecond);

// Prints, after the usual table, the cost of a step beside its floor and
// their ratio.
class PhysicsStepReporter : public bench_support::RatioReporter {
    void printRatios() override {
        const std::optional<double> perStep = seconds("BM_PhysicsStep");
        print(
            {.what = text("physics step, ", pairs, " kinematic bodies through ", pairs,
                          " triggers (", counter("BM_PhysicsStep", "hooks_per_step").value_or(0.0),
                          " contact hooks a step)"),
             .cost = perStep,
             .floor = seconds("BM_WritesAndEmptyStep"),
             .scale = 1e6,
             .costUnit =
                 text(" us per step (", perStep.value_or(0.0) * 1e9 / pairs, " ns per body)"),
             .floorUnit = " us (the writes and an empty world's step)",
             .note = ""});
    }
};

} // namespace

int main(int argc, char** argv) {
    return bench_support::runWith<PhysicsStepReporter>(argc, argv);
}
