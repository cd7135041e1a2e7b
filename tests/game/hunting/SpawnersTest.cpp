// The area spawners through real scenes and engine frames: Spawner1 drops
// copies onto the terrain around its marker up to a cap counted by tag,
// Spawner drops stretched copies from above every so many frames, and
// EnemySpawner1 wakes for a near player and puts its copies on the ground
// inside its area, up to its own cap. Templates they cannot use are
// reported, naming the field.
#include "game/hunting/EnemySpawner1.h"
#include "game/hunting/Spawner.h"
#include "game/hunting/Spawner1.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateStore.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainData.h"
#include "engine/time/Time.h"
#include "tests/support/Steps.h"
#include "tests/support/TestEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

using testing_support::step;

// Fixture for the three spawners. A test passes load() a function that fills the scene, lets time
// pass with seconds() or frames(), then judges the result by counting tagged objects and reading
// the log.
class SpawnersTest : public testing_support::EngineTest {
protected:
    using Build = std::function<void(eng::Scene&)>;

    // Starts an engine on a single scene built by `build`, and can be called again within one test
    // to run the next case. The templates are registered after start() but before the first frame,
    // so that spawners can find them once frames run. On return one frame has already passed,
    // which tests that count frames must allow for.
    void load(const Build& build) {
        eng::SceneRegistry scenes;
        scenes.add("Woods", build);
        eng::EngineSettings settings;
        settings.realStep = step;
        start(std::move(scenes), {}, settings);
        // The tag equals the template name, so tagged("Deer") finds the copies made from "Deer".
        template_("Deer", "Deer");
        template_("Bug", "Bug");
        engine().templates().add("Rock", [](eng::GameObject& root) {
            root.tag = "Rock";
            // Three different factors let a test tell which axis of the template a copy's scale
            // was taken from.
            root.transform().setLocalScale({2.0f, 3.0f, 4.0f});
        });
        frames(1);
    }
    void template_(const std::string& name, const std::string& tag) {
        engine().templates().add(name, [tag](eng::GameObject& root) { root.tag = tag; });
    }
    static std::vector<eng::GameObject*> tagged(const std::string& tag) {
        return eng::GameObject::findGameObjectsWithTag(tag);
    }
    void runTo(float time) {
        while (eng::Time::time() < time) {
            frames(1);
        }
    }
    // Holds everything logged at error level since the sink was last cleared, so tests that loop
    // over cases and expect exact errors clear it before each load().
    std::vector<std::string> errors() const { return log().texts(eng::LogLevel::Error); }

    // Flat ground at height 3 over 33 x 33 m from the origin.
    static void terrain(eng::Scene& s) {
        constexpr int resolution = 33;
        auto data = std::make_shared<eng::TerrainData>(
            resolution, eng::Vec3(resolution, 10.0f, resolution), resolution, 1);
        // Heights are fractions of the terrain's vertical size: 0.3 of 10 gives the ground height
        // of 3. They must be set before `data` is moved into the component below, which leaves
        // this pointer empty.
        data->setHeights(0, 0, resolution, resolution,
                         std::vector<float>(resolution * resolution, 0.3f));
        eng::GameObject& ground = s.createObject("Terrain");
        ground.tag = "Terrain";
        ground.addComponent<eng::Terrain>().terrainData = std::move(data);
        ground.addComponent<eng::TerrainCollider>();
    }
    // A box floor with its top at height 0, `size` across, centred at the origin.
    static void floor(eng::Scene& s, float size) {
        eng::GameObject& ground = s.createObject("Floor");
        // The box is 1 high and centred on its object, so a centre at -0.5 puts the top at -0.5 +
        // 0.5 = 0.
        ground.transform().setPosition({0.0f, -0.5f, 0.0f});
        ground.addComponent<eng::BoxCollider>().size = {size, 1.0f, size};
    }
    static void player(eng::Scene& s, eng::Vec3 at) {
        eng::GameObject& p = s.createObject("Player");
        p.tag = "Player";
        p.transform().setPosition(at);
    }
};

// --- Spawner1 ---------------------------------------------------------------

Spawner1& spawner1(eng::Scene& s, eng::Vec3 at, int radiun, int enemyCount) {
    // Returns the component itself, so that a test can still change fields such as timeSpawn or
    // Objectman while the scene is being built, before the first frame runs.
    eng::GameObject& marker = s.createObject("Marker");
    marker.transform().setPosition(at);
    // Present so that a test can check that the spawner switches its marker's renderer off.
    marker.addComponent<eng::MeshRenderer>();
    auto& spawner = marker.addComponent<Spawner1>();
    spawner.Objectman = "Deer";
    spawner.radiun = radiun;
    spawner.enemyCount = enemyCount;
    return spawner;
}

// The marker stands at height 5. Over the terrain a copy lands at 3 + 1 = 4; on a plain box floor,
// which has no Terrain, it appears at 2 * 5 + 101 = 111.
TEST_F(SpawnersTest, Spawner1DropsCopiesOneUnitAboveWhatLiesBelowOrHighAboveWithoutTerrain) {
    struct Case {
        const char* name;
        bool withTerrain;
        float expectedY;
    };
    for (const Case& c : {Case{"on the terrain", true, 4.0f},
                          Case{"no terrain: 101 above twice the marker's height", false, 111.0f}}) {
        SCOPED_TRACE(c.name);
        load([&c](eng::Scene& s) {
            if (c.withTerrain) {
                terrain(s);
            } else {
                floor(s, 100.0f);
            }
            spawner1(s, {16.0f, 5.0f, 16.0f}, 0, 5);
        });
        EXPECT_FALSE(object("Marker").getComponent<eng::MeshRenderer>()->enabled);
        // The two waits bracket the default timeSpawn: nothing after about 2.9 seconds, one copy
        // after about 3.1. The cap of 5 is not reached, so the count of one comes from the timing.
        seconds(2.9);
        EXPECT_TRUE(tagged("Deer").empty()) << "not before timeSpawn has passed";
        seconds(0.2);
        // ASSERT rather than EXPECT, because front() on the next line needs a non-empty list. A
        // failure here leaves the whole test, including the cases still to come.
        ASSERT_EQ(tagged("Deer").size(), 1u);
        const eng::Vec3 at = tagged("Deer").front()->transform().position();
        EXPECT_FLOAT_EQ(at.x, 16.0f) << "radiun 0 keeps it under the marker";
        EXPECT_FLOAT_EQ(at.z, 16.0f);
        EXPECT_NEAR(at.y, c.expectedY, 1e-3f);
        // The streamed message is evaluated only when the check fails, so front() is never called
        // on an empty list.
        EXPECT_TRUE(errors().empty()) << errors().front();
    }
}

TEST_F(SpawnersTest, Spawner1PlacesCopiesAtWholeOffsetsWithinItsRadius) {
    load([](eng::Scene& s) {
        terrain(s);
        // With no wait between copies, the cap of 30 is reached within the second that follows.
        // Offsets of up to 4 around 16 stay well inside the 33 m terrain.
        spawner1(s, {16.0f, 5.0f, 16.0f}, 4, 30).timeSpawn = 0.0f;
    });
    seconds(1.0);
    const auto copies = tagged("Deer");
    ASSERT_EQ(copies.size(), 30u);
    std::set<float> xs;
    for (const eng::GameObject* copy : copies) {
        const eng::Vec3 at = copy->transform().position();
        const float dx = at.x - 16.0f;
        const float dz = at.z - 16.0f;
        EXPECT_EQ(dx, std::floor(dx));
        EXPECT_EQ(dz, std::floor(dz));
        // The lower bound is included and the upper one is not: radiun 4 gives the eight whole
        // offsets from -4 to 3. The exact comparisons are sound because 16 plus a small whole
        // number has no rounding error in a float.
        EXPECT_GE(dx, -4.0f);
        EXPECT_LE(dx, 3.0f);
        EXPECT_GE(dz, -4.0f);
        EXPECT_LE(dz, 3.0f);
        xs.insert(dx);
    }
    // Guards against a constant or barely varying offset; 30 draws from eight values should give
    // more than four different ones.
    EXPECT_GT(xs.size(), 4u);
}

TEST_F(SpawnersTest, Spawner1CountsEveryObjectWithTheTagTowardItsCap) {
    load([](eng::Scene& s) {
        terrain(s);
        for (int i = 0; i < 3; ++i) {
            // These three objects were not made by the spawner, yet they fill its cap of 3 because
            // it counts by tag.
            s.createObject("Wild" + std::to_string(i)).tag = "Deer";
        }
        spawner1(s, {16.0f, 5.0f, 16.0f}, 2, 3);
    });
    seconds(20.0);
    EXPECT_EQ(tagged("Deer").size(), 3u) << "the cap is full";
    eng::Ref<eng::GameObject> gone = object("Wild1");
    eng::destroy(*gone);
    // Two frames are far shorter than the default wait, so a replacement this soon shows that the
    // wait keeps running while the cap is full and does not restart when a place becomes free.
    frames(2);
    EXPECT_FALSE(gone);
    EXPECT_EQ(tagged("Deer").size(), 3u) << "the time since the last spawn has long passed";
    seconds(20.0);
    EXPECT_EQ(tagged("Deer").size(), 3u);
}

TEST_F(SpawnersTest, Spawner1WithoutAUsableTemplateReportsItAndSpawnsNothing) {
    for (const char* name : {"", "Unicorn"}) {
        SCOPED_TRACE(name);
        // Drops the errors of the previous case, since the check below expects exactly one entry.
        eng::Debug::sink().clear();
        load([name](eng::Scene& s) {
            terrain(s);
            spawner1(s, {16.0f, 5.0f, 16.0f}, 0, 3).Objectman = name;
        });
        seconds(5.0);
        // ElementsAre with one matcher also demands that nothing else was logged: the report comes
        // once, not on every frame or every spawn attempt during the 5 seconds.
        EXPECT_THAT(errors(), ElementsAre(HasSubstr("Spawner1 on 'Marker': Objectman '" +
                                                    std::string(name) + "' is not a template")));
    }
}

// --- Spawner ----------------------------------------------------------------

Spawner& spawner(eng::Scene& s, int timeSpawnMax, float enemyCount) {
    eng::GameObject& marker = s.createObject("Dropper");
    // Height 1 is the base for the expected 21 in the test of the copies' position, and x = 5, z =
    // -5 are the centres its offsets are measured from.
    marker.transform().setPosition({5.0f, 1.0f, -5.0f});
    marker.addComponent<eng::MeshRenderer>();
    auto& dropper = marker.addComponent<Spawner>();
    dropper.Objectman = "Rock";
    dropper.timeSpawnMax = timeSpawnMax;
    dropper.enemyCount = enemyCount;
    dropper.radiun = 3;
    return dropper;
}

// A timeSpawnMax of zero or below falls back to a spacing of 10 frames; a positive one is used as
// it is. The cap of 1000 is far out of reach, so it cannot hide a spawn.
TEST_F(SpawnersTest, SpawnerDropsACopyEverySoManyFrames) {
    struct Case {
        int timeSpawnMax;
        int spacing;
    };
    for (const Case& c : {Case{0, 10}, Case{-4, 10}, Case{30, 30}, Case{1, 1}}) {
        SCOPED_TRACE(c.timeSpawnMax);
        load([&c](eng::Scene& s) { spawner(s, c.timeSpawnMax, 1000.0f); });
        EXPECT_FALSE(object("Dropper").getComponent<eng::MeshRenderer>()->enabled);
        // The first frame has run: the counter stands at 1.
        std::vector<int> spawnFrames;
        // Starts from the present count because load() has already run frame 1, and with a spacing
        // of 1 that frame has dropped a copy.
        std::size_t seen = tagged("Rock").size();
        for (int frame = 2; frame <= 4 * c.spacing + 1; ++frame) {
            frames(1);
            if (tagged("Rock").size() != seen) {
                seen = tagged("Rock").size();
                spawnFrames.push_back(frame);
            }
        }
        std::vector<int> expected;
        // Lists the multiples of the spacing inside the observed frames. Spacing 10 watches frames
        // 2 to 41 and expects 10, 20, 30, 40; spacing 1 watches 2 to 5 and expects 2, 3, 4, 5,
        // with k = 1 left out because that frame ran inside load().
        for (int k = 1; k * c.spacing <= 4 * c.spacing + 1; ++k) {
            if (k * c.spacing >= 2) {
                expected.push_back(k * c.spacing);
            }
        }
        EXPECT_EQ(spawnFrames, expected);
    }
}

TEST_F(SpawnersTest, SpawnerCopiesFallFromTwentyUpStretchedAlongX) {
    load([](eng::Scene& s) { spawner(s, 1, 1000.0f); });
    frames(60);
    const auto copies = tagged("Rock");
    ASSERT_GE(copies.size(), 50u);
    std::set<float> widths;
    for (const eng::GameObject* copy : copies) {
        const eng::Vec3 at = copy->transform().position();
        // The marker's height of 1 plus 20. The Rock template sets just a tag and a scale, so
        // nothing moves a copy after it is placed and the height can be compared exactly.
        EXPECT_FLOAT_EQ(at.y, 21.0f);
        EXPECT_GE(at.x - 5.0f, -3.0f);
        EXPECT_LE(at.x - 5.0f, 2.0f);
        EXPECT_GE(at.z + 5.0f, -3.0f);
        EXPECT_LE(at.z + 5.0f, 2.0f);
        const eng::Vec3 scale = copy->transform().localScale();
        EXPECT_EQ(scale.x, std::floor(scale.x));
        // The width is a whole number from 5 to 19 and does not depend on the template, whereas y
        // and z both become 2, the template's x, instead of its own 3 and 4.
        EXPECT_GE(scale.x, 5.0f);
        EXPECT_LE(scale.x, 19.0f);
        EXPECT_FLOAT_EQ(scale.y, 2.0f) << "y and z take the template's x";
        EXPECT_FLOAT_EQ(scale.z, 2.0f);
        widths.insert(scale.x);
    }
    EXPECT_GT(widths.size(), 5u);
}

TEST_F(SpawnersTest, SpawnerFillsAFreedPlaceAtOnceOnceEnoughFramesHavePassed) {
    load([](eng::Scene& s) { spawner(s, 0, 2.0f); });
    // At a spacing of 10 frames this is ample time to reach the cap of 2 and then stay blocked by
    // it for a long while.
    frames(100);
    ASSERT_EQ(tagged("Rock").size(), 2u);
    eng::Ref<eng::GameObject> gone = tagged("Rock").front();
    eng::destroy(*gone);
    // Fewer than the 10 frames of spacing, so the replacement can appear only if the counter was
    // not reset while the cap was full.
    frames(2);
    EXPECT_FALSE(gone);
    EXPECT_EQ(tagged("Rock").size(), 2u) << "the counter kept counting";
    frames(100);
    EXPECT_EQ(tagged("Rock").size(), 2u);
}

TEST_F(SpawnersTest, SpawnerWithoutATemplateReportsItAndSpawnsNothing) {
    // Built without the spawner() helper, so Objectman keeps its default.
    load([](eng::Scene& s) { s.createObject("Dropper").addComponent<Spawner>().enemyCount = 5; });
    frames(50);
    EXPECT_THAT(errors(), ElementsAre(HasSubstr("Spawner on 'Dropper': Objectman '' is not a "
                                                "template; nothing is spawned")));
    // After some fifty frames the counter is still at zero: without a template the spawner does
    // not even begin to count.
    EXPECT_EQ(object("Dropper").getComponent<Spawner>()->frameCounter(), 0.0f);
}

// --- EnemySpawner1 ----------------------------------------------------------

struct AreaSetup {
    eng::Vec3 at{0.0f, 10.0f, 0.0f};
    // The object's scale is the size of the area: 10 along x and 6 along z, centred on its
    // position.
    eng::Vec3 scale{10.0f, 1.0f, 6.0f};
    std::vector<std::string> templates{"Bug"};
    bool playerEnter = false;
    int maxObject = 10;
};

EnemySpawner1& area(eng::Scene& s, const AreaSetup& setup) {
    eng::GameObject& holder = s.createObject("Nest");
    holder.transform().setPosition(setup.at);
    holder.transform().setLocalScale(setup.scale);
    auto& nest = holder.addComponent<EnemySpawner1>();
    nest.Objectman = setup.templates;
    nest.PlayerEnter = setup.playerEnter;
    nest.MaxObject = setup.maxObject;
    // Shortens the wait to one second, so the number of seconds a test runs is roughly the number
    // of copies it can expect, up to MaxObject.
    nest.TimeSpawn = 1.0f;
    return nest;
}

TEST_F(SpawnersTest, EnemySpawner1PutsItsCopiesOnTheGroundInsideItsArea) {
    load([](eng::Scene& s) {
        floor(s, 100.0f);
        area(s, {});
    });
    // Ten copies at one per second, with half a second to spare.
    seconds(10.5);
    const auto copies = tagged("Bug");
    ASSERT_EQ(copies.size(), 10u);
    for (const eng::GameObject* copy : copies) {
        const eng::Vec3 at = copy->transform().position();
        // The area's centre is at height 10, so a copy at 0 has been moved down to the floor
        // rather than left where its point was picked.
        EXPECT_NEAR(at.y, 0.0f, 1e-4f) << "on the floor's top";
        EXPECT_EQ(at.x, std::floor(at.x));
        // Half of each side, with the upper end left out: 10 wide gives -5 to 4, and 6 deep gives
        // -3 to 2.
        EXPECT_GE(at.x, -5.0f);
        EXPECT_LE(at.x, 4.0f);
        EXPECT_GE(at.z, -3.0f);
        EXPECT_LE(at.z, 2.0f);
        EXPECT_EQ(copy->transform().rotation(), eng::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    EXPECT_EQ(object("Nest").getComponent<EnemySpawner1>()->objectsNumber(), 10);
}

TEST_F(SpawnersTest, EnemySpawner1DetectGroundKeepsThePointWithNothingWithinReach) {
    struct Case {
        const char* name;
        eng::Vec3 from;
        eng::Vec3 expected;
    };
    load([](eng::Scene& s) {
        floor(s, 100.0f);
        // A cap of 0 keeps copies out of the scene, so the floor is the only thing DetectGround
        // can meet.
        area(s, {.maxObject = 0});
    });
    const auto& nest = *object("Nest").getComponent<EnemySpawner1>();
    // The pair at 999 and 1001 pins the downward reach between those distances. The last point, at
    // x = 80, lies past the floor's edge at 50. Where nothing is met, the point comes back
    // unchanged instead of being set to zero.
    for (const Case& c : {Case{"floor below", {3.0f, 10.0f, 2.0f}, {3.0f, 0.0f, 2.0f}},
                          Case{"floor 999 below", {3.0f, 999.0f, 2.0f}, {3.0f, 0.0f, 2.0f}},
                          Case{"floor 1001 below", {3.0f, 1001.0f, 2.0f}, {3.0f, 1001.0f, 2.0f}},
                          Case{"beside the floor", {80.0f, 10.0f, 0.0f}, {80.0f, 10.0f, 0.0f}}}) {
        SCOPED_TRACE(c.name);
        const eng::Vec3 got = nest.DetectGround(c.from);
        EXPECT_NEAR(got.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(got.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(got.z, c.expected.z, 1e-4f);
    }
}

TEST_F(SpawnersTest, EnemySpawner1WakesOnlyWhileThePlayerIsCloserThanItsWidth) {
    load([](eng::Scene& s) {
        floor(s, 200.0f);
        // Level with the area's centre, so the distance is exactly the x value. 50 equals the
        // width and must not count as near, which fixes the comparison as strictly less than.
        player(s, {50.0f, 10.0f, 0.0f});
        area(s, {.scale = {50.0f, 1.0f, 50.0f}, .playerEnter = true});
    });
    auto& nest = *object("Nest").getComponent<EnemySpawner1>();
    seconds(5.0);
    EXPECT_FALSE(nest.OnActive);
    EXPECT_TRUE(tagged("Bug").empty()) << "50 units away is not near";
    object("Player").transform().setPosition({49.0f, 10.0f, 0.0f});
    // One frame is enough for both waking and spawning, because the one-second wait ran out during
    // the 5 seconds the spawner was asleep.
    frames(1);
    EXPECT_TRUE(nest.OnActive);
    EXPECT_EQ(tagged("Bug").size(), 1u) << "the time since start has passed";
}

TEST_F(SpawnersTest, EnemySpawner1CapsItsOwnCopiesAndForgetsThoseThatAreGone) {
    load([](eng::Scene& s) {
        floor(s, 100.0f);
        // Carries the same tag as the copies, to show that this cap, unlike that of Spawner1,
        // counts what the spawner made itself.
        s.createObject("Stranger").tag = "Bug";
        area(s, {.maxObject = 3});
    });
    auto& nest = *object("Nest").getComponent<EnemySpawner1>();
    seconds(10.0);
    ASSERT_EQ(nest.spawned().size(), 3u);
    EXPECT_EQ(tagged("Bug").size(), 4u) << "others with the tag do not count";
    // The tag search skips inactive objects, so the tagged count falls from 4 to 3, while the
    // spawner's own list still holds three and leaves no room for another.
    nest.spawned()[1]->setActive(false);
    seconds(3.0);
    EXPECT_EQ(nest.objectsNumber(), 3) << "an inactive copy still exists";
    EXPECT_EQ(tagged("Bug").size(), 3u) << "so none is added";

    eng::Ref<eng::GameObject> gone = nest.spawned()[0];
    eng::destroy(*gone);
    // Too short for a full one-second wait, so the replacement relies on time that passed while
    // the cap was full.
    frames(2);
    EXPECT_FALSE(gone);
    EXPECT_EQ(nest.objectsNumber(), 3) << "a new one took its place at once";
    ASSERT_EQ(nest.spawned().size(), 3u) << "the gone entry left the list";
    // The size alone would not show a stale entry; each reference must still point to a living
    // object.
    for (const eng::Ref<eng::GameObject>& entry : nest.spawned()) {
        EXPECT_TRUE(entry);
    }
    EXPECT_EQ(tagged("Bug").size(), 3u) << "the stranger, the one left and the new one";
}

TEST_F(SpawnersTest, EnemySpawner1ReportsTemplatesItCannotUse) {
    struct Case {
        const char* name;
        std::vector<std::string> templates;
        std::vector<std::string> errorParts;
        std::size_t spawned;
    };
    const std::vector<Case> cases{
        {"no templates", {}, {"Objectman is empty"}, 0},
        {"an unknown one", {"Unicorn"}, {"Objectman[0] 'Unicorn' is not a template"}, 0},
        {"an empty one", {""}, {"Objectman[0] '' is not a template"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Debug::sink().clear();
        load([&c](eng::Scene& s) {
            floor(s, 100.0f);
            area(s, {.templates = c.templates});
        });
        seconds(5.0);
        const auto found = errors();
        // The count must match before the loop indexes errorParts with the same i. It also shows
        // that each problem is reported once, although several spawn intervals pass in 5 seconds.
        ASSERT_EQ(found.size(), c.errorParts.size());
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_THAT(found[i], HasSubstr("EnemySpawner1 on 'Nest': " + c.errorParts[i]));
        }
        EXPECT_EQ(object("Nest").getComponent<EnemySpawner1>()->spawned().size(), c.spawned);
    }
}

TEST_F(SpawnersTest, EnemySpawner1PicksAmongItsTemplates) {
    load([](eng::Scene& s) {
        floor(s, 100.0f);
        area(s, {.templates = {"Bug", "Deer"}, .maxObject = 40});
    });
    // Forty copies at one per second, with five seconds to spare.
    seconds(45.0);
    EXPECT_EQ(tagged("Bug").size() + tagged("Deer").size(), 40u);
    // A loose bound for a random choice: an even pick gives about 20 of each, so 5 or fewer of one
    // kind would point to a pick that is stuck or badly skewed.
    EXPECT_GT(tagged("Bug").size(), 5u);
    EXPECT_GT(tagged("Deer").size(), 5u);
}

} // namespace
