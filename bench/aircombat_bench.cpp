// The air battle's costs, each beside its floor of the same run:
//   - a HUD pass of GameUI in "AirCombat" after Play: time per pass and its
//     allocations (which must be none); floor: as many entries as the pass
//     writes (its texts and its draws) recorded into a reserved list of a
//     plain struct;
//   - breaking a 10 000-triangle mesh with ExplodeMesh: the split (the
//     break's own, triangle by triangle) against a plain copy of the same
//     vertex data into a reserved buffer; and the whole break with its frame
//     against creating as many objects, each with a BoxCollider and a
//     RigidBody, standing apart;
//   - a paint: DrawOnMesh's 10 x 10 block on a 2048 x 2048 texture against
//     one on a 64 x 64 one, both the fill and upload alone and the whole
//     path with the pointer's ray into the board's mesh collider;
//   - a frame of "AirCombat" after Play, the battle flying: time per frame
//     and its allocations (which must be none).
#include "bench/support/CountingAllocator.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/RunWithReporter.h"
#include "content/BuildOrder.h"
#include "engine/app/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/gui/GUI.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "game/aircombat/GameUI.h"
#include "game/terrain/DrawOnMesh.h"
#include "game/terrain/ExplodeMesh.h"
#include "game/terrain/MeshSplit.h"
#include "kits/flightkit/DamageManager.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using eng::Vec2;
using eng::Vec3;

// ---------------------------------------------------------------- the battle

// Past the intro and the first shots: every list at its working size.
constexpr int warmUpFrames = 600;
// The player's plane cannot be shot down in a long run.
constexpr int untouchable = 1'000'000'000;
constexpr std::string_view throttle = "xbox y button";

// The air battle loaded and played, its player out of reach of the enemies'
// fire so every frame measured is one of flying.
class Battle {
public:
    Battle() {
        eng::resetStatics();
        engine_ =
            std::make_unique<eng::Engine>(content::buildOrder(), eng::EngineSettings{}, &prefs_);
        engine_->loadScene("AirCombat");
        engine_->runFrames(60);
        eng::Scene& scene = *engine_->activeScene();
        scene.findByPath("Canvas/PlayButton")->getComponent<eng::Button>()->click();
        engine_->input().pressButton(throttle); // held: the plane flies down the line
        engine_->runFrames(1);
        scene.findByPath("DAVUVA PLANE")
            ->getComponent<kits::flightkit::DamageManager>()
            ->hitPoints = untouchable;
        engine_->runFrames(warmUpFrames);
        hud_ = scene.findByPath("GameUI")->getComponent<GameUI>();
    }

    eng::Engine& engine() { return *engine_; }
    GameUI& hud() { return *hud_; }
    bool playing() const { return hud_->Mode == GameUI::PlayMode && eng::Time::timeScale() > 0.0f; }

private:
    eng::Preferences prefs_;
    std::unique_ptr<eng::Engine> engine_;
    GameUI* hud_ = nullptr;
};

// What a HUD pass writes: its three texts (kills, hit points, rounds or
// reload) and whatever it draws.
constexpr std::size_t hudTexts = 3;
std::size_t hudEntriesInLastRun = hudTexts;

void countAllocations(benchmark::State& state, std::uint64_t counted, const char* what,
                      const char* counter) {
    state.counters[counter] =
        static_cast<double>(counted) / static_cast<double>(state.iterations());
    if (counted > 0) {
        state.SkipWithError((std::string(what) + " allocated: " + std::to_string(counted) +
                             " allocations over " + std::to_string(state.iterations()) +
                             " iterations")
                                .c_str());
    }
}

void BM_HudPass(benchmark::State& state) {
    Battle battle;
    GameUI& hud = battle.hud();
    std::size_t drawn = 0;
    std::uint64_t counted = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench_support::allocations;
        eng::GUI::beginPass(0);
        hud.onGUI();
        drawn = eng::GUI::drawList().size();
        eng::GUI::endPass();
        counted += bench_support::allocations - before;
    }
    hudEntriesInLastRun = hudTexts + drawn;
    state.counters["entries"] = static_cast<double>(hudEntriesInLastRun);
    if (!battle.playing()) {
        state.SkipWithError("the HUD was not in its play pass");
        return;
    }
    countAllocations(state, counted, "a HUD pass", "allocs_per_iteration");
}
BENCHMARK(BM_HudPass);

struct Entry {
    int kind = 0;
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    int value = 0;
};

void BM_ReservedListFloor(benchmark::State& state) {
    const std::size_t entries = hudEntriesInLastRun;
    std::vector<Entry> list;
    list.reserve(64);
    int value = 0;
    for (auto _ : state) {
        list.clear();
        for (std::size_t i = 0; i < entries; ++i) {
            list.push_back({static_cast<int>(i), 10.0f, 20.0f, 300.0f, 30.0f, ++value});
        }
        benchmark::DoNotOptimize(list.data());
        benchmark::ClobberMemory();
    }
    state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_ReservedListFloor);

void BM_AirFrame(benchmark::State& state) {
    Battle battle;
    std::uint64_t counted = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench_support::allocations;
        battle.engine().frame();
        counted += bench_support::allocations - before;
    }
    if (!battle.playing()) {
        state.SkipWithError("the battle ended during the run: the frames measured were not flying");
        return;
    }
    countAllocations(state, counted, "an air frame", "allocs_per_frame");
}
BENCHMARK(BM_AirFrame)->Unit(benchmark::kMicrosecond);

// ------------------------------------------------------------------ the break

// 100 x 50 quads of a gently rolling sheet: 10 000 triangles over 5 151
// vertices, with normals and texture coordinates.
constexpr int quadsAcross = 100;
constexpr int quadsDown = 50;
constexpr int triangles = quadsAcross * quadsDown * 2;
// Taking 10 000 bodies out of the world again, between the breaks, costs
// seconds of its own (outside the timing): a few breaks a run.
constexpr int breakRuns = 5;

std::shared_ptr<eng::Mesh> sheet() {
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<Vec2> uv;
    for (int z = 0; z <= quadsDown; ++z) {
        for (int x = 0; x <= quadsAcross; ++x) {
            const auto fx = static_cast<float>(x);
            const auto fz = static_cast<float>(z);
            vertices.emplace_back(fx * 0.2f, 0.3f * std::sin(fx * 0.3f) * std::cos(fz * 0.2f),
                                  fz * 0.2f);
            normals.emplace_back(0.0f, 1.0f, 0.0f);
            uv.emplace_back(fx / quadsAcross, fz / quadsDown);
        }
    }
    std::vector<int> indices;
    const int row = quadsAcross + 1;
    for (int z = 0; z < quadsDown; ++z) {
        for (int x = 0; x < quadsAcross; ++x) {
            const int a = z * row + x;
            indices.insert(indices.end(), {a, a + row, a + 1, a + 1, a + row, a + row + 1});
        }
    }
    auto mesh = std::make_shared<eng::Mesh>("Sheet");
    mesh->setVertices(std::move(vertices));
    mesh->setNormals(std::move(normals));
    mesh->setUV(std::move(uv));
    mesh->setTriangles(std::move(indices));
    return mesh;
}

const eng::Mesh& sourceMesh() {
    static const std::shared_ptr<eng::Mesh> shared = sheet();
    return *shared;
}

// An empty level to break things in.
class Yard {
public:
    Yard() {
        eng::resetStatics();
        eng::SceneRegistry scenes;
        scenes.add("Yard", [](eng::Scene&) {});
        engine_ = std::make_unique<eng::Engine>(std::move(scenes));
        engine_->loadScene(0);
        engine_->frame();
    }

    eng::Scene& scene() { return *engine_->activeScene(); }
    void frame() { engine_->frame(); }

    // Everything in the level goes, in a frame of its own.
    std::size_t clear() {
        std::size_t objects = 0;
        for (eng::GameObject* o : scene().roots()) {
            eng::destroy(*o);
            ++objects;
        }
        engine_->frame();
        return objects;
    }

private:
    std::unique_ptr<eng::Engine> engine_;
};

void perTriangle(benchmark::State& state) {
    state.counters["triangles"] = triangles;
    state.counters["per_triangle"] = benchmark::Counter(
        triangles, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The break and its frame: an object with the sheet and ExplodeMesh added,
// then one frame (the break before its first frame, then the pieces' first
// physics steps), checked for every piece.
void BM_Break(benchmark::State& state) {
    Yard yard;
    const auto mesh = std::make_shared<eng::Mesh>(sourceMesh());
    std::size_t pieces = 0;
    for (auto _ : state) {
        eng::GameObject& o = yard.scene().createObject("Sheet");
        o.addComponent<eng::MeshFilter>().sharedMesh = mesh;
        o.addComponent<eng::MeshRenderer>().sharedMaterials = {
            std::make_shared<eng::Material>("Snow")};
        o.addComponent<ExplodeMesh>();
        yard.frame();
        state.PauseTiming();
        pieces = yard.clear();
        state.ResumeTiming();
    }
    perTriangle(state);
    if (pieces != static_cast<std::size_t>(triangles)) {
        state.SkipWithError(("the break left " + std::to_string(pieces) + " pieces, not " +
                             std::to_string(triangles))
                                .c_str());
    }
}
BENCHMARK(BM_Break)->Unit(benchmark::kMillisecond)->Iterations(breakRuns);

// The floor of the whole: as many objects, named as the pieces are, each
// with a box collider and a rigid body. They stand 1.5 m apart, so their
// boxes (1 m) touch none of the others: the broadphase makes no pairs.
constexpr float boxSpacing = 1.5f;

void BM_BoxedBodiesFloor(benchmark::State& state) {
    Yard yard;
    for (auto _ : state) {
        for (int i = 0; i < triangles; ++i) {
            eng::GameObject& o = yard.scene().createObject("Tri" + std::to_string(i));
            o.transform().setPosition({boxSpacing * static_cast<float>(i % 100), 20,
                                       boxSpacing * static_cast<float>(i / 100)});
            o.addComponent<eng::BoxCollider>();
            o.addComponent<eng::RigidBody>();
        }
        state.PauseTiming();
        yard.clear();
        state.ResumeTiming();
    }
    perTriangle(state);
}
BENCHMARK(BM_BoxedBodiesFloor)->Unit(benchmark::kMillisecond)->Iterations(breakRuns);

// The split as the break makes it: each triangle into a two-faced mesh of
// its own, through the break's own split.
void BM_SplitMesh(benchmark::State& state) {
    const eng::Mesh& source = sourceMesh();
    const std::span<const int> indices = source.triangles(0);
    std::vector<std::shared_ptr<eng::Mesh>> pieces;
    pieces.reserve(triangles);
    const float scale = 1.0f;
    for (auto _ : state) {
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            pieces.push_back(
                splitTriangle(source, {indices[i], indices[i + 1], indices[i + 2]}, scale).mesh);
        }
        state.PauseTiming();
        pieces.clear();
        state.ResumeTiming();
    }
    perTriangle(state);
}
BENCHMARK(BM_SplitMesh)->Unit(benchmark::kMicrosecond);

// The split's floor: the same corners, normals and coordinates gathered by
// index into one reserved buffer.
struct Corner {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

void BM_VertexCopyFloor(benchmark::State& state) {
    const eng::Mesh& source = sourceMesh();
    const std::span<const int> indices = source.triangles(0);
    std::vector<Corner> corners(indices.size());
    const float scale = 1.0f;
    for (auto _ : state) {
        for (std::size_t i = 0; i < indices.size(); ++i) {
            const auto at = static_cast<std::size_t>(indices[i]);
            corners[i] = {source.vertices()[at] * scale, source.normals()[at], source.uv()[at]};
        }
        benchmark::DoNotOptimize(corners.data());
        benchmark::ClobberMemory();
    }
    perTriangle(state);
}
BENCHMARK(BM_VertexCopyFloor)->Unit(benchmark::kMicrosecond);

// ------------------------------------------------------------------ the paint

constexpr int blockSide = 10; // DrawOnMesh's PixelsSize
const eng::Color32 black{0, 0, 0, 255};

// Corners spread over the texture, so that the runs do not paint one block
// that stays in cache.
int corner(int i, int side) {
    return static_cast<int>((static_cast<unsigned>(i) * 2654435761u) %
                            static_cast<unsigned>(side - blockSide));
}

void BM_FillAndApply(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    eng::Texture2D texture(side, side);
    int i = 0;
    for (auto _ : state) {
        const bool filled =
            texture.fillBlock(corner(i, side), corner(i + 7, side), blockSide, blockSide, black);
        texture.apply();
        benchmark::DoNotOptimize(filled);
        ++i;
    }
    if (texture.getPixel(corner(0, side), corner(7, side)) != black) {
        state.SkipWithError("nothing was painted");
    }
}
BENCHMARK(BM_FillAndApply)->Arg(64)->Arg(2048);

// A camera looking along +z at a 2 m board 5 m away, textured `side` x
// `side`; the pointer held at the screen's centre.
class Easel {
public:
    explicit Easel(int side) : texture_(std::make_shared<eng::Texture2D>(side, side)) {
        eng::resetStatics();
        eng::SceneRegistry scenes;
        scenes.add("Easel", [this](eng::Scene& scene) {
            eng::GameObject& painter = scene.createObject("Painter");
            painter.addComponent<eng::Camera>();
            painter_ = &painter.addComponent<DrawOnMesh>();
            eng::GameObject& board = scene.createObject("Board");
            board.transform().setPosition({0, 0, 5});
            auto mesh = std::make_shared<eng::Mesh>("Board");
            mesh->setVertices({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
            mesh->setUV({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
            mesh->setTriangles({0, 1, 2, 0, 2, 3});
            board.addComponent<eng::MeshFilter>().sharedMesh = mesh;
            auto material = std::make_shared<eng::Material>("Board");
            material->mainTexture = texture_;
            renderer_ = &board.addComponent<eng::MeshRenderer>();
            renderer_->sharedMaterial = material;
            board.addComponent<eng::MeshCollider>();
        });
        engine_ = std::make_unique<eng::Engine>(std::move(scenes));
        engine_->loadScene(0);
        engine_->runFrames(2);
        eng::Input::state().setMousePosition(
            {eng::Screen::width() * 0.5f, eng::Screen::height() * 0.5f});
        eng::Input::state().pressKey(eng::InputState::primaryPointer);
        engine_->runFrames(2); // the board's renderer has its own material by now
    }

    DrawOnMesh& painter() { return *painter_; }
    // The texture painted: the renderer's own material's.
    const eng::Texture2D& painted() const { return *renderer_->material().mainTexture; }

private:
    std::shared_ptr<eng::Texture2D> texture_;
    std::unique_ptr<eng::Engine> engine_;
    DrawOnMesh* painter_ = nullptr;
    eng::MeshRenderer* renderer_ = nullptr;
};

void BM_RayAndPaint(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    Easel easel(side);
    DrawOnMesh& painter = easel.painter();
    const int appliedBefore = easel.painted().timesApplied();
    for (auto _ : state) {
        painter.update();
    }
    const auto applied = easel.painted().timesApplied() - appliedBefore;
    if (applied != static_cast<int>(state.iterations())) {
        state.SkipWithError(("the ray painted " + std::to_string(applied) + " times in " +
                             std::to_string(state.iterations()) + " updates")
                                .c_str());
    }
}
BENCHMARK(BM_RayAndPaint)->Arg(64)->Arg(2048);

// ------------------------------------------------------------------ the figures

class AirCombatReporter : public bench_support::RatioReporter {
    void printRatios() override {
        printFailures();
        print({.what =
                   text("HUD pass (", counter("BM_HudPass", "entries").value_or(0.0), " entries, ",
                        counter("BM_HudPass", "allocs_per_iteration").value_or(-1.0),
                        " allocations a pass)"),
               .cost = seconds("BM_HudPass"),
               .floor = seconds("BM_ReservedListFloor"),
               .floorName = "as many entries into a reserved list",
               .note = " (held to at most 5 in a pass where no number changed)"});
        print({.what = "split of a 10k-triangle mesh",
               .cost = seconds("BM_SplitMesh"),
               .floor = seconds("BM_VertexCopyFloor"),
               .scale = 1e6,
               .costUnit = " us",
               .floorName = "plain copy of its vertex data",
               .floorUnit = " us",
               .note = " (held to at most 10)"});
        print({.what = "break of a 10k-triangle mesh, its frame",
               .cost = seconds("BM_Break/iterations:5"),
               .floor = seconds("BM_BoxedBodiesFloor/iterations:5"),
               .scale = 1e3,
               .costUnit = " ms",
               .floorName = "as many boxed bodies created apart",
               .floorUnit = " ms",
               .note = " (held to at most 2, under 100 ms)"});
        print({.what = "paint, fill + apply, 2048^2",
               .cost = seconds("BM_FillAndApply/2048"),
               .floor = seconds("BM_FillAndApply/64"),
               .floorName = "on 64^2",
               .note = " (held to at most 2)"});
        print({.what = "paint, ray + fill + apply, 2048^2",
               .cost = seconds("BM_RayAndPaint/2048"),
               .floor = seconds("BM_RayAndPaint/64"),
               .floorName = "on 64^2",
               .note = " (held to at most 2)"});
        if (const auto frame = seconds("BM_AirFrame")) {
            GetOutputStream() << "air frame: " << *frame * 1e6 << " us, "
                              << counter("BM_AirFrame", "allocs_per_frame").value_or(-1.0)
                              << " allocations a frame (held to 0)\n";
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    return bench_support::runWith<AirCombatReporter>(argc, argv);
}
