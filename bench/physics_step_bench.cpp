// Cost of one physics step with 100 kinematic bodies, moved by their
// transforms each step, passing back and forth through 100 triggers whose
// behaviours count the contact hooks; beside it, its floor in the same run:
// the same bodies moved the same way straight in Bullet and stepped there,
// with none of the engine's work round the step (following transforms,
// gathering contacts, sending hooks).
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
// its row, each row a step of phase ahead of the one before. `raw`: the
// movers' Bullet objects are placed and the Bullet world stepped directly.
class Sweep {
public:
    explicit Sweep(bool raw) : raw_(raw) {
        eng::SceneRegistry scenes;
        scenes.add("Bench", [](eng::Scene& s) {
            for (int i = 0; i < pairs; ++i) {
                const float row = 3.0f * static_cast<float>(i);
                eng::GameObject& mover = s.createObject("Mover" + std::to_string(i));
                mover.transform().setPosition({-4, 0, row});
                eng::GameObject& gate = s.createObject("Gate" + std::to_string(i));
                gate.transform().setPosition({0, 0, row});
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
        for (eng::GameObject* mover : movers_) {
            spheres_.push_back(mover->getComponent<eng::SphereCollider>());
        }
    }

    void run() {
        ++steps_;
        for (int i = 0; i < pairs; ++i) {
            const float phase = static_cast<float>(steps_ + static_cast<std::uint64_t>(i)) * 0.05f;
            const float x = 4.0f * std::sin(phase);
            const auto index = static_cast<std::size_t>(i);
            eng::Transform& t = movers_[index]->transform();
            if (raw_) {
                engine_->physics().rawPlace(*spheres_[index], {x, 0, t.localPosition().z},
                                            eng::Quat(1, 0, 0, 0));
            } else {
                t.setPosition({x, 0, t.localPosition().z});
            }
        }
        if (raw_) {
            engine_->physics().rawStep(step);
        } else {
            engine_->physics().step(step);
        }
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
    std::vector<eng::SphereCollider*> spheres_;
    std::uint64_t steps_ = 0;
    bool raw_;
};

void measure(benchmark::State& state, bool raw) {
    Sweep sweep(raw);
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
    if (!raw && sweep.hooks() == hooksBefore) {
        state.SkipWithError("no contact hook ran");
    } else if (counted > 0) {
        state.SkipWithError(
            ("a steady step allocated " + std::to_string(counted) + " times").c_str());
    }
}

void BM_PhysicsStep(benchmark::State& state) {
    measure(state, false);
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

// The floor: the same Bullet world, its movers placed and stepped in Bullet.
void BM_RawBulletStep(benchmark::State& state) {
    measure(state, true);
}
BENCHMARK(BM_RawBulletStep)->Unit(benchmark::kMicrosecond);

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
             .floor = seconds("BM_RawBulletStep"),
             .scale = 1e6,
             .costUnit =
                 text(" us per step (", perStep.value_or(0.0) * 1e9 / pairs, " ns per body)"),
             .floorName = "raw Bullet",
             .floorUnit = " us (the same bodies placed and stepped in Bullet)",
             .note = ""});
    }
};

} // namespace

int main(int argc, char** argv) {
    return bench_support::runWith<PhysicsStepReporter>(argc, argv);
}
