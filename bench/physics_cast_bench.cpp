// Cost of the physics casts the hunting creatures and the rifle make, beside
// their floor in the same run: Bullet's own closest-hit query over the same
// segment of the same world, with none of the engine's filtering.
//
// The level: a 256 m terrain of rolling hills (129 x 129 samples), 300 rocks
// and trunks (static boxes), 30 creatures on layer 13 (a kinematic body each,
// a box and a chest box) and 20 trigger zones.
//   - a ray straight down with no limit (reaching 100 km), from 50 m up, as
//     a spawner finds the ground;
//   - a ray down limited to 1000 m;
//   - a sphere cast of radius 0.2 over 750 m on layer 13 only (mask 8192),
//     from a hunter's eye towards a creature, as a shot pushes a corpse;
//     its floor is Bullet's sweep with a layer test and nothing else;
//   - the same sphere cast on every layer, beside Bullet's unfiltered sweep:
//     both sweep the terrain too, and a long sweep across a height field
//     tests every cell under its box, which makes these the slow ones.
#include "bench/support/RatioReporter.h"
#include "bench/support/RunWithReporter.h"
#include "engine/app/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainAssets.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using eng::Vec3;

constexpr int resolution = 129;
constexpr float side = 256.0f;
constexpr int rocks = 300;
constexpr int creatures = 30;
constexpr int zones = 20;
constexpr int creatureLayer = 13;
constexpr int creatureMask = 8192;
constexpr float shotLength = 750.0f;
constexpr float shotRadius = 0.2f;
constexpr std::size_t queries = 256;

// A small repeatable sequence in [0, 1), so both sides of a ratio cast the
// same segments.
class Sequence {
public:
    float next() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<float>(state_ >> 40) / static_cast<float>(1u << 24);
    }
    float between(float low, float high) { return low + (high - low) * next(); }

private:
    std::uint64_t state_ = 0x5eed;
};

void buildLevel(eng::Scene& s) {
    eng::GameObject& ground = s.createObject("Ground");
    ground.tag = "Terrain";
    ground.transform().setPosition({-side / 2, -10, -side / 2});
    auto data =
        eng::TerrainAssets::getOrCreate("BenchHills", resolution, Vec3(side, 20, side), 8, 1, 0.5f);
    std::vector<float> heights(std::size_t(resolution * resolution));
    for (int z = 0; z < resolution; ++z) {
        for (int x = 0; x < resolution; ++x) {
            heights[std::size_t(z * resolution + x)] =
                0.5f + 0.2f * std::sin(static_cast<float>(x) * 0.11f) *
                           std::cos(static_cast<float>(z) * 0.07f);
        }
    }
    data->setHeights(0, 0, resolution, resolution, heights);
    ground.addComponent<eng::Terrain>().terrainData = data;
    ground.addComponent<eng::TerrainCollider>();

    Sequence place;
    for (int i = 0; i < rocks; ++i) {
        eng::GameObject& rock = s.createObject("Rock" + std::to_string(i));
        rock.transform().setPosition({place.between(-120, 120), 2, place.between(-120, 120)});
        rock.transform().setEulerAngles({0, place.between(0, 360), 0});
        rock.addComponent<eng::BoxCollider>().size = {place.between(0.5f, 3), 4,
                                                      place.between(0.5f, 3)};
    }
    for (int i = 0; i < creatures; ++i) {
        eng::GameObject& deer = s.createObject("Deer" + std::to_string(i));
        deer.layer = creatureLayer;
        deer.transform().setPosition({place.between(-100, 100), 1, place.between(-100, 100)});
        deer.addComponent<eng::RigidBody>().isKinematic = true;
        deer.addComponent<eng::BoxCollider>().size = {1, 1.5f, 2};
        eng::GameObject& chest = s.createObject("Chest", &deer);
        chest.layer = creatureLayer;
        chest.transform().setLocalPosition({0, 0.5f, 0.8f});
        chest.addComponent<eng::BoxCollider>().size = {0.8f, 0.8f, 0.8f};
    }
    for (int i = 0; i < zones; ++i) {
        eng::GameObject& zone = s.createObject("Zone" + std::to_string(i));
        zone.transform().setPosition({place.between(-100, 100), 2, place.between(-100, 100)});
        auto& box = zone.addComponent<eng::BoxCollider>();
        box.size = {10, 6, 10};
        box.isTrigger = true;
    }
}

// One running engine with the level loaded, and the segments to cast.
class Level {
public:
    Level() {
        eng::SceneRegistry scenes;
        scenes.add("Hunt", buildLevel);
        engine_ = std::make_unique<eng::Engine>(std::move(scenes));
        engine_->loadScene(0);
        engine_->frame();
        Sequence pick;
        std::vector<Vec3> deer;
        for (eng::GameObject* o : engine_->activeScene()->objectsInOrder()) {
            if (o->name.starts_with("Deer")) {
                deer.push_back(o->transform().position());
            }
        }
        for (std::size_t i = 0; i < queries; ++i) {
            downFrom_.push_back({pick.between(-120, 120), 50, pick.between(-120, 120)});
            const Vec3 eye(pick.between(-110, 110), 1.7f, pick.between(-110, 110));
            const Vec3 target = deer[i % deer.size()] + Vec3(0, 0.3f, 0);
            shotFrom_.push_back(eye);
            shotAlong_.push_back(glm::normalize(target - eye));
        }
    }

    eng::PhysicsWorld& physics() { return engine_->physics(); }
    Vec3 downFrom(std::size_t i) const { return downFrom_[i % queries]; }
    Vec3 shotFrom(std::size_t i) const { return shotFrom_[i % queries]; }
    Vec3 shotAlong(std::size_t i) const { return shotAlong_[i % queries]; }

private:
    std::unique_ptr<eng::Engine> engine_;
    std::vector<Vec3> downFrom_;
    std::vector<Vec3> shotFrom_;
    std::vector<Vec3> shotAlong_;
};

Level& level() {
    static Level shared;
    return shared;
}

// Runs `cast` over the segments, counting its hits; a cast that never hits
// measures nothing worth having.
template <class Cast> void measure(benchmark::State& state, Cast cast) {
    Level& l = level();
    std::size_t i = 0;
    std::uint64_t hits = 0;
    for (auto _ : state) {
        const bool hit = cast(l, i++);
        hits += hit ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(i);
    if (hits == 0) {
        state.SkipWithError("no cast hit anything");
    }
}

void BM_RayDownUnlimited(benchmark::State& state) {
    measure(state, [](Level& l, std::size_t i) {
        eng::RaycastHit hit;
        return eng::Physics::raycast(l.downFrom(i), {0, -1, 0}, hit);
    });
}
BENCHMARK(BM_RayDownUnlimited);

void BM_RawRayDownUnlimited(benchmark::State& state) {
    measure(state, [](Level& l, std::size_t i) {
        const Vec3 from = l.downFrom(i);
        return l.physics().rawRayTest(from, from + Vec3(0, -eng::Physics::longestRay, 0));
    });
}
BENCHMARK(BM_RawRayDownUnlimited);

void BM_RayDown1000(benchmark::State& state) {
    measure(state, [](Level& l, std::size_t i) {
        eng::RaycastHit hit;
        return eng::Physics::raycast(l.downFrom(i), {0, -1, 0}, hit, 1000.0f);
    });
}
BENCHMARK(BM_RayDown1000);

void BM_RawRayDown1000(benchmark::State& state) {
    measure(state, [](Level& l, std::size_t i) {
        const Vec3 from = l.downFrom(i);
        return l.physics().rawRayTest(from, from + Vec3(0, -1000, 0));
    });
}
BENCHMARK(BM_RawRayDown1000);

void BM_SphereCastOnCreatures(benchmark::State& state) {
    measure(state, [](Level& l, std::size_t i) {
        eng::RaycastHit hit;
        return eng::Physics::sphereCast(l.shotFrom(i), shotRadius, l.shotAlong(i), hit, shotLength,
                                        creatureMask);
    });
}
BENCHMARK(BM_SphereCastOnCreatures);

// Bullet's sweep with nothing but the layer test: the floor of a masked cast.
void BM_RawSphereSweepOnCreatures(benchmark::State& state) {
    measure(state, [](Level& l, std::size_t i) {
        const Vec3 from = l.shotFrom(i);
        return l.physics().rawSphereSweep(from, from + l.shotAlong(i) * shotLength, shotRadius,
                                          creatureMask);
    });
}
BENCHMARK(BM_RawSphereSweepOnCreatures);

// Every layer: the terrain is swept too, along 750 m across the map.
void BM_SphereCastAllLayers(benchmark::State& state) {
    measure(state, [](Level& l, std::size_t i) {
        eng::RaycastHit hit;
        return eng::Physics::sphereCast(l.shotFrom(i), shotRadius, l.shotAlong(i), hit, shotLength);
    });
}
BENCHMARK(BM_SphereCastAllLayers)->Unit(benchmark::kMicrosecond);

void BM_RawSphereSweep(benchmark::State& state) {
    measure(state, [](Level& l, std::size_t i) {
        const Vec3 from = l.shotFrom(i);
        return l.physics().rawSphereSweep(from, from + l.shotAlong(i) * shotLength, shotRadius);
    });
}
BENCHMARK(BM_RawSphereSweep)->Unit(benchmark::kMicrosecond);

// Prints each cast's cost beside Bullet's own query over the same segments.
class CastReporter : public bench_support::RatioReporter {
    void printRatios() override {
        const struct {
            const char* what;
            const char* engine;
            const char* raw;
        } lines[] = {
            {"ray down, unlimited", "BM_RayDownUnlimited", "BM_RawRayDownUnlimited"},
            {"ray down, at most 1000 m", "BM_RayDown1000", "BM_RawRayDown1000"},
            {"sphere cast r 0.2 over 750 m, layer 13", "BM_SphereCastOnCreatures",
             "BM_RawSphereSweepOnCreatures"},
            {"sphere cast r 0.2 over 750 m, every layer", "BM_SphereCastAllLayers",
             "BM_RawSphereSweep"},
        };
        for (const auto& line : lines) {
            print({.what = text(line.what, " (hit rate ",
                                counter(line.engine, "hit_rate").value_or(0.0), ")"),
                   .cost = seconds(line.engine),
                   .floor = seconds(line.raw),
                   .scale = 1e9,
                   .costUnit = " ns per cast",
                   .floorName = "Bullet's own query",
                   .floorUnit = " ns",
                   .note = " (held to at most 1.5)"});
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    return bench_support::runWith<CastReporter>(argc, argv);
}
