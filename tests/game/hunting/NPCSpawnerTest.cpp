// The creature spawner in a hunting level on a real navigation mesh (an 80 x
// 80 floor), driven through engine frames: one creature at a time, taken
// from the pool (or copied) onto one of four spawn points with 100 hit
// points and its pool index, the next only after the last has left play and
// the spawn delay has passed; limited spawning, the pause, the wave manager,
// creatures that land off the mesh, the hunt order, the position log, and
// the checks of the lists the scene hands it.
#include "game/hunting/NPCSpawner.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateStore.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/time/Time.h"
#include "game/flow/ObjectiveHandler.h"
#include "game/hunting/CharacterDamage.h"
#include "game/hunting/DestroyObject1.h"
#include "game/hunting/dinodestroy.h"
#include "game/state/GlobalScripts.h"
#include "kits/fpskit/AI.h"
#include "kits/fpskit/ObjectPool.h"
#include "kits/fpskit/OffMeshHandler.h"
#include "kits/fpskit/WaveManager.h"
#include "kits/fpskit/WaypointGroup.h"
#include "tests/support/Steps.h"
#include "tests/support/TestEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using kits::fpskit::AI;
using kits::fpskit::ObjectPool;
using kits::fpskit::WaveManager;
using kits::fpskit::WaypointGroup;
using ::testing::HasSubstr;

using testing_support::step;
// Pool indices of the two creatures. They start above 0 because a creature copied from a template
// keeps a pool index of 0.
constexpr int deerIndex = 1;
constexpr int boarIndex = 2;
// A creature's corpse sits in the pool this far above the creature itself: 1 + 8 = 9 for the deer
// and 2 + 8 = 10 for the boar.
constexpr int corpseOffset = 8;
// All four lie well inside the floor, which reaches 40 units each way from the origin, and at
// least 24 units from each other, so spawnPointOf cannot confuse two of them.
const std::vector<eng::Vec3> fourPoints{
    {12.0f, 0.0f, 12.0f}, {-12.0f, 0.0f, 12.0f}, {12.0f, 0.0f, -12.0f}, {-12.0f, 0.0f, -12.0f}};
// Far beyond the floor's edge at 40, so no navigation mesh lies near it.
const eng::Vec3 offMesh{200.0f, 0.0f, 200.0f};
// About 21.6 units from the first spawn point and 43.7 from the last. The two checkposition tests
// use these as the near and the far case.
const eng::Vec3 playerAt{30.0f, 0.0f, 0.0f};

// A copied creature's own off-mesh removal as it once was: destroyed 3 s
// later, telling no one.
class QuietRemoval : public eng::BehaviourOf<QuietRemoval>, public kits::fpskit::OffMeshHandler {
public:
    void removeOffMesh(AI& /*ai*/) override { eng::destroy(gameObject(), 3.0f); }
};

// What a test may change about the level. The defaults give a pooled spawner with two kinds of
// creature and four good spawn points.
struct HuntSetup {
    bool usePool = true;
    std::vector<int> dinoID{deerIndex, boarIndex};
    std::vector<std::string> npcs{"Deer", "Boar"};
    std::vector<eng::Vec3> points = fourPoints;
    std::vector<std::size_t> unsetPoints{}; // spawn points left unset in trans
    bool quietRemoval = false;              // creatures carry QuietRemoval
    bool distanceCheck = false;             // creatures carry dinodestroy
    // Runs at the end of the scene's build, after the fields above have been applied, so it can
    // override any of them.
    std::function<void(NPCSpawner&)> configure{};
};

class NPCSpawnerTest : public testing_support::EngineTest {
protected:
    // The level index is global and may hold another test's value; the scene below has a single
    // level, so it has to be 0. The templates are added after the start but before the first
    // frame, because the pool and the spawner look them up by name once frames run.
    void load(HuntSetup setup = {}) {
        GlobalScripts::CurrLevelIndex = 0;
        eng::SceneRegistry scenes;
        scenes.add("Woods", [setup](eng::Scene& s) { build(s, setup); });
        eng::EngineSettings settings;
        settings.realStep = step;
        start(std::move(scenes), {}, settings);
        addCreature("Deer", setup);
        addCreature("Boar", setup);
        addCorpse("DeerCorpse");
        addCorpse("BoarCorpse");
        frames(1);
    }

    NPCSpawner& spawner() { return *object("Spawner").getComponent<NPCSpawner>(); }
    WaveManager& waves() { return *object("Waves").getComponent<WaveManager>(); }
    // The last creature spawned, which may already be dead or back in the pool. With none so far
    // it throws, so the test fails with a message and not on a null pointer.
    eng::GameObject& creature() {
        eng::GameObject* last = spawner().lastSpawned();
        if (last == nullptr) {
            throw std::runtime_error("nothing spawned yet");
        }
        return *last;
    }
    CharacterDamage& damage() { return *creature().getComponent<CharacterDamage>(); }
    AI& ai() { return *creature().getComponent<AI>(); }
    // A creature can leave play by being switched off or by running out of hit points, so both are
    // checked. Before the first spawn the answer is false.
    bool inPlay() {
        eng::GameObject* last = spawner().lastSpawned();
        return last != nullptr && last->activeInHierarchy() &&
               last->getComponent<CharacterDamage>()->hitPoints > 0.0f;
    }
    // 1000 points of damage is far more than the 100 a spawned creature has, so a single call
    // kills it whatever its kind.
    void kill() {
        damage().ApplyDamage(1000.0f, {0.0f, 0.0f, 1.0f}, playerAt, nullptr, true, false, nullptr,
                             0.0f);
    }
    // Frames until `done` holds, at most `limit` seconds; whether it did.
    bool runUntil(const std::function<bool()>& done, float limit) {
        // The condition is tested before each frame, so nothing is stepped if it already holds,
        // and once more after the last frame so that a change made there is not missed.
        for (int i = 0; i < static_cast<int>(limit / step); ++i) {
            if (done()) {
                return true;
            }
            frames(1);
        }
        return done();
    }
    // Takes a moment on the engine's clock, not a duration, so tests write it as the first spawn
    // time plus a delay. The extra second keeps the frame limit from cutting the wait short.
    void runTo(float time) {
        runUntil([time] { return eng::Time::time() >= time; }, time + 1.0f);
    }
    std::vector<std::string> errors() const { return log().texts(eng::LogLevel::Error); }
    // The parts around the spawner log errors of their own, so tests of the spawner's reports pick
    // out the lines that name it.
    std::vector<std::string> spawnerErrors() const {
        std::vector<std::string> out;
        for (const std::string& e : errors()) {
            if (e.find("NPCSpawner") != std::string::npos) {
                out.push_back(e);
            }
        }
        return out;
    }
    // Index of the spawn point within half a unit, or -1. Height is ignored, so an agent standing
    // slightly above or below the point still matches.
    static int spawnPointOf(eng::Vec3 p) {
        for (std::size_t i = 0; i < fourPoints.size(); ++i) {
            if (std::hypot(p.x - fourPoints[i].x, p.z - fourPoints[i].z) < 0.5f) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

private:
    static void build(eng::Scene& s, const HuntSetup& setup) {
        s.createObject("NavMesh").addComponent<eng::NavMeshSurface>();
        eng::GameObject& ground = s.createObject("Ground");
        // The box is one unit thick, so its centre at -0.5 puts its top at y = 0, the height of
        // the spawn points.
        ground.transform().setPosition({0.0f, -0.5f, 0.0f});
        ground.addComponent<eng::BoxCollider>().size = {80.0f, 1.0f, 80.0f};
        eng::GameObject& player = s.createObject("Player");
        player.tag = "Player";
        player.transform().setPosition(playerAt);
        // One level with one objective, which is why load sets the level index to 0.
        s.createObject("Objectives").addComponent<ObjectiveHandler>().AllObjectives = {
            Level{{Objective{}}}};
        // Corpses are registered at their creature's index plus the offset, under the same names
        // that load gives their templates.
        s.createObject("Pool").addComponent<ObjectPool>().templates = {
            {deerIndex, "Deer"},
            {boarIndex, "Boar"},
            {deerIndex + corpseOffset, "DeerCorpse"},
            {boarIndex + corpseOffset, "BoarCorpse"}};
        auto& route = s.createObject("Route").addComponent<WaypointGroup>();
        route.waypoints = {{0.0f, 0.0f, 20.0f}, {20.0f, 0.0f, 20.0f}, {20.0f, 0.0f, -20.0f}};
        auto& waves = s.createObject("Waves").addComponent<WaveManager>();
        // Well above the 24 kills of the busiest test, so no wave fills up while one is running.
        waves.npcsPerWave = 100;

        eng::GameObject& holder = s.createObject("Spawner");
        auto& spawner = holder.addComponent<NPCSpawner>();
        spawner.UsePool = setup.usePool;
        spawner.DinoID = setup.dinoID;
        spawner.NPCs = setup.npcs;
        spawner.waypointGroup = route;
        spawner.WaveManager = waves;
        for (std::size_t i = 0; i < setup.points.size(); ++i) {
            eng::GameObject& point = s.createObject("Point" + std::to_string(i));
            point.transform().setPosition(setup.points[i]);
            // An unset point keeps its place in the list as an empty entry. The list then still
            // has four entries, which is a different error from having too few.
            const bool unset = std::find(setup.unsetPoints.begin(), setup.unsetPoints.end(), i) !=
                               setup.unsetPoints.end();
            spawner.trans.emplace_back(unset ? nullptr : &point);
        }
        if (setup.configure) {
            setup.configure(spawner);
        }
    }
    void addCreature(const std::string& name, const HuntSetup& setup) {
        // The name and the setup are copied into the builder, because it runs later, whenever a
        // creature is made from the template.
        engine().templates().add(name, [name, setup](eng::GameObject& root) {
            root.tag = "Animal";
            root.addComponent<eng::NavMeshAgent>();
            auto& animator = root.addComponent<eng::Animator>();
            root.addComponent<AI>().animator = animator;
            if (setup.quietRemoval) {
                root.addComponent<QuietRemoval>();
            }
            // Has to match the names used for addCorpse, for example "Deer" with "DeerCorpse".
            root.addComponent<CharacterDamage>().deadReplacement = name + "Corpse";
            if (setup.distanceCheck) {
                root.addComponent<dinodestroy>();
            }
        });
    }
    void addCorpse(const std::string& name) {
        engine().templates().add(name, [](eng::GameObject& root) {
            root.addComponent<eng::AudioSource>().setEnabled(false);
            root.addComponent<DestroyObject1>();
        });
    }
};

TEST_F(NPCSpawnerTest, TheFirstCreatureComesInTheFirstFramesAndTheNextThirtySecondsAfterIt) {
    load();
    frames(1);
    ASSERT_EQ(spawner().spawnedNpcAmt, 1);
    EXPECT_TRUE(creature().activeInHierarchy());
    EXPECT_FALSE(spawner().check);
    EXPECT_EQ(spawner().activeNpcCount(), 1u);
    const float first = spawner().lastSpawnTime();
    EXPECT_LT(first, 0.1f);

    // The creature dies at 10 s, yet the next is expected at 30 s and not at 40: the delay counts
    // from the last spawn, not from the death.
    runTo(first + 10.0f);
    kill();
    // Checked with no frame in between, so the death itself has to tell the spawner.
    EXPECT_TRUE(spawner().check) << "a death makes the spawner ready again";
    EXPECT_EQ(spawner().activeNpcCount(), 0u);

    runTo(first + 29.9f);
    EXPECT_EQ(spawner().spawnedNpcAmt, 1) << "not before the spawn delay";
    runTo(first + 30.2f);
    ASSERT_EQ(spawner().spawnedNpcAmt, 2);
    // A spawn can happen only on a frame, so the interval may be off by a frame or two.
    EXPECT_NEAR(spawner().lastSpawnTime() - first, 30.0f, 2.0f * step);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(spawnerErrors().empty()) << spawnerErrors().front();
}

TEST_F(NPCSpawnerTest, ACreatureThatDiesAfterTheDelayIsReplacedAtOnce) {
    load();
    frames(1);
    const float first = spawner().lastSpawnTime();
    // The 30 s delay is long over when the creature dies, so nothing is left to wait for and the
    // next frame brings the new one.
    runTo(first + 45.0f);
    kill();
    frames(1);
    EXPECT_EQ(spawner().spawnedNpcAmt, 2);
    EXPECT_NEAR(spawner().lastSpawnTime() - first, 45.0f, 2.0f * step);
}

TEST_F(NPCSpawnerTest, OnlyOneCreatureIsInPlayWhileTheLastStillLives) {
    load();
    // More than three spawn delays pass; time alone must not bring a second creature while the
    // first lives.
    seconds(100.0);
    EXPECT_EQ(spawner().spawnedNpcAmt, 1);
    EXPECT_EQ(spawner().activeNpcCount(), 1u);
}

TEST_F(NPCSpawnerTest, WhilePausedTheDeadAreNotReplacedAndClearingThePauseSpawnsAtOnce) {
    load();
    frames(1);
    kill();
    spawner().pauseSpawning = true;
    // Longer than the 30 s delay, so only the pause holds the spawner back, and the first frame
    // after it ends must spawn.
    seconds(40.0);
    EXPECT_EQ(spawner().spawnedNpcAmt, 1);
    spawner().pauseSpawning = false;
    frames(1);
    EXPECT_EQ(spawner().spawnedNpcAmt, 2);
}

TEST_F(NPCSpawnerTest, LimitedSpawningStopsForGoodAfterNpcsToSpawn) {
    load({.configure = [](NPCSpawner& s) {
        s.unlimitedSpawning = false;
        s.NpcsToSpawn = 5;
        s.spawnDelay = 1.0f;
    }});
    // Killing each creature as soon as it appears uses up the five within a few seconds at a 1 s
    // delay. The rest of the 30 s shows that no sixth follows.
    for (int i = 0; i < static_cast<int>(30.0f / step); ++i) {
        if (inPlay()) {
            kill();
        }
        frames(1);
    }
    EXPECT_EQ(spawner().spawnedNpcAmt, 5);
    EXPECT_TRUE(spawner().check) << "ready, but out of creatures";
    EXPECT_EQ(waves().removedNpcs, 5);
}

TEST_F(NPCSpawnerTest, APooledCreatureLandsOnOneOfTheFourPointsWithAHundredHitPoints) {
    load({.configure = [](NPCSpawner& s) {
        s.spawnDelay = 0.5f;
    }});
    std::set<int> pointsUsed;
    std::set<int> indicesUsed;
    // Enough spawns for all four points and both creatures to turn up, which the sets compared at
    // the end require. Creatures taken from the pool again must come back with the same fresh
    // state.
    for (int spawn = 0; spawn < 24; ++spawn) {
        SCOPED_TRACE(spawn);
        ASSERT_TRUE(runUntil([this] { return inPlay(); }, 2.0f));
        const int point = spawnPointOf(creature().transform().position());
        EXPECT_NE(point, -1) << "at " << creature().transform().position().x << ", "
                             << creature().transform().position().z;
        pointsUsed.insert(point);
        CharacterDamage& d = damage();
        // The creature's own starting value is 225. initialHits still shows it while hitPoints is
        // 100, so the spawner has to set the 100 after the creature has been enabled.
        EXPECT_FLOAT_EQ(d.hitPoints, 100.0f);
        EXPECT_FLOAT_EQ(d.initialHits(), 225.0f) << "the enable step ran first";
        EXPECT_FALSE(d.Instantiated);
        // A creature has to carry the index it was taken from, so that it can be matched to its
        // own entry in the pool.
        EXPECT_EQ(d.poolID, spawner().nextPoolIndex());
        indicesUsed.insert(d.poolID);
        EXPECT_EQ(creature().parent(), nullptr) << "detached from the spawner again";
        AI& mind = ai();
        // The creature's link back to its spawner. These fields must be set again at each spawn,
        // since a reused creature brings along the state of its last life.
        EXPECT_EQ(mind.spawner, &spawner());
        EXPECT_TRUE(mind.spawned);
        EXPECT_EQ(mind.waypointGroup.get(), object("Route").getComponent<WaypointGroup>());
        EXPECT_EQ(mind.firstWaypoint, 3);
        EXPECT_FALSE(mind.standWatch);
        EXPECT_FALSE(mind.walkOnPatrol);
        EXPECT_FALSE(mind.huntPlayer);
        EXPECT_EQ(mind.mode(), AI::Mode::Patrol);
        kill();
    }
    EXPECT_EQ(pointsUsed, (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(indicesUsed, (std::set<int>{deerIndex, boarIndex}));
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(NPCSpawnerTest, ACopiedCreatureIsMarkedInstantiatedAndLinkedToNoPoolIndex) {
    // DinoID is left empty on purpose: copying goes by the template names alone, and no spawner
    // error may come of it.
    load({.usePool = false, .dinoID = {}});
    frames(1);
    ASSERT_EQ(spawner().spawnedNpcAmt, 1);
    CharacterDamage& d = damage();
    EXPECT_TRUE(d.Instantiated);
    EXPECT_FLOAT_EQ(d.hitPoints, 100.0f);
    EXPECT_EQ(d.poolID, 0);
    EXPECT_FALSE(ObjectPool::instance->isKept(creature()));
    EXPECT_NE(spawnPointOf(creature().transform().position()), -1);
    EXPECT_TRUE(spawnerErrors().empty()) << spawnerErrors().front();
}

TEST_F(NPCSpawnerTest, APooledCreatureOffTheMeshGoesBackToThePoolAndTheSpawnerGoesOn) {
    // With all four points off the mesh, the outcome does not depend on which one is chosen.
    load({.points = {offMesh, offMesh, offMesh, offMesh}});
    frames(1);
    // The attempt counts as a spawn even though the creature was taken out at once. Its removal
    // frees the spawner and is counted by the wave manager like a death.
    ASSERT_EQ(spawner().spawnedNpcAmt, 1);
    EXPECT_FALSE(creature().activeInHierarchy());
    EXPECT_TRUE(ObjectPool::instance->isKept(creature()));
    EXPECT_TRUE(spawner().check);
    EXPECT_EQ(spawner().activeNpcCount(), 0u);
    EXPECT_EQ(waves().removedNpcs, 1);
    EXPECT_FALSE(log().texts(eng::LogLevel::Warning).empty());

    // The spawner is ready immediately but still waits out the delay, so a bad spawn point does
    // not cause a new attempt every frame.
    const float first = spawner().lastSpawnTime();
    runTo(first + 30.2f);
    EXPECT_EQ(spawner().spawnedNpcAmt, 2) << "the next try comes after the delay";
}

// The copy's own removal tells the spawner nothing: the spawner lets it go
// itself, once, and sends it nowhere.
TEST_F(NPCSpawnerTest, ACopyOffTheMeshThatLeavesQuietlyStillFreesTheSpawner) {
    load({.usePool = false,
          .points = {offMesh, offMesh, offMesh, offMesh},
          .quietRemoval = true,
          .configure = [](NPCSpawner& s) {
              // Asks for a go-to order on purpose, so the check below can show that a creature
              // already taken out does not receive one.
              s.huntPlayer = true;
          }});
    frames(1);
    ASSERT_EQ(spawner().spawnedNpcAmt, 1);
    EXPECT_TRUE(spawner().check);
    EXPECT_EQ(spawner().activeNpcCount(), 0u);
    EXPECT_EQ(waves().removedNpcs, 1);
    EXPECT_NE(ai().mode(), AI::Mode::GoTo) << "no go-to for a creature taken out";
    EXPECT_TRUE(spawnerErrors().empty()) << spawnerErrors().front();

    // Taken while the copy still exists. The Ref turns false once its object is destroyed, which
    // is how the delayed removal is seen.
    eng::Ref<eng::GameObject> copy = creature();
    seconds(3.1);
    EXPECT_FALSE(copy) << "its removal destroys it 3 s later";
    runTo(spawner().lastSpawnTime() + 30.2f);
    EXPECT_EQ(spawner().spawnedNpcAmt, 2);
}

TEST_F(NPCSpawnerTest, ACopyOffTheMeshThatUnregistersItselfIsCountedOnce) {
    // Here the creature's usual off-mesh removal reports to the spawner by itself. If the spawner
    // also let it go, the count would be 2.
    load({.usePool = false, .points = {offMesh, offMesh, offMesh, offMesh}});
    frames(1);
    ASSERT_EQ(spawner().spawnedNpcAmt, 1);
    EXPECT_TRUE(spawner().check);
    EXPECT_EQ(spawner().activeNpcCount(), 0u);
    EXPECT_EQ(waves().removedNpcs, 1);
}

TEST_F(NPCSpawnerTest, WithHuntPlayerTheCreatureRunsToWhereThePlayerStood) {
    load({.configure = [](NPCSpawner& s) {
        s.huntPlayer = true;
    }});
    frames(1);
    ASSERT_EQ(spawner().spawnedNpcAmt, 1);
    EXPECT_EQ(ai().mode(), AI::Mode::GoTo);
    EXPECT_FALSE(ai().huntPlayer) << "it is sent there, not set hunting";
    // Compared with some slack, since the destination may be moved onto the mesh. The player
    // stands at x = 30, inside the floor's edge at 40.
    const eng::Vec3 goal = ai().agent->destination();
    EXPECT_NEAR(goal.x, playerAt.x, 0.5f);
    EXPECT_NEAR(goal.z, playerAt.z, 0.5f);
}

TEST_F(NPCSpawnerTest, TheWaveManagerCountsRemovalsOnlyWhileEnabled) {
    load({.configure = [](NPCSpawner& s) {
        s.spawnDelay = 0.5f;
    }});
    frames(1);
    kill();
    EXPECT_EQ(waves().removedNpcs, 1);
    ASSERT_TRUE(runUntil([this] { return inPlay(); }, 2.0f));
    // The second death still happens, but a disabled manager must leave its count at 1.
    waves().setEnabled(false);
    kill();
    EXPECT_EQ(waves().removedNpcs, 1);
}

TEST_F(NPCSpawnerTest, CheckpositionLogsTheNewPositionHalfASecondLaterWhenTheCreatureIsFar) {
    // All four entries are the same point, 43.7 units from the player, so the creature starts far
    // away whichever entry is picked.
    load({.points = {fourPoints[3], fourPoints[3], fourPoints[3], fourPoints[3]},
          .distanceCheck = true});
    frames(2);
    spawner().checkposition();
    auto newLines = [this] {
        std::vector<std::string> lines;
        for (const std::string& text : log().texts(eng::LogLevel::Info)) {
            // rfind with position 0 can match only at the very start of the text, so this asks
            // whether the line begins with "new: ".
            if (text.rfind("new: ", 0) == 0) {
                lines.push_back(text);
            }
        }
        return lines;
    };
    // 0.4 s is short of the half second and 0.6 s past it, so the line has to appear between the
    // two checks, and only once.
    seconds(0.4);
    EXPECT_TRUE(newLines().empty());
    seconds(0.2);
    ASSERT_EQ(newLines().size(), 1u);
    // An optional minus sign and exactly two decimals. The spawner stands at the origin and is
    // matched exactly, while the creature's position is matched by its form alone.
    const std::string number = "-?[0-9]+\\.[0-9][0-9]";
    EXPECT_THAT(newLines().front(),
                ::testing::MatchesRegex("new: \\(0\\.00, 0\\.00, 0\\.00\\) Spawner " +
                                        creature().name + " \\(" + number + ", " + number + ", " +
                                        number + "\\)"));
}

TEST_F(NPCSpawnerTest, CheckpositionStaysQuietWhenTheCreatureIsNear) {
    load({.points = {fourPoints[0], fourPoints[0], fourPoints[0], fourPoints[0]},
          .distanceCheck = true,
          .configure = [](NPCSpawner& s) {
              // With no route to walk, the creature has no waypoint to lead it away from its point
              // near the player.
              s.waypointGroup = nullptr;
          }});
    frames(2);
    // Standing at (12, 0, 12), 21 units from the player.
    spawner().checkposition();
    seconds(1.0);
    for (const std::string& text : log().texts(eng::LogLevel::Info)) {
        EXPECT_NE(text.rfind("new: ", 0), 0u) << text;
    }
}

// Only the list of the mode in use matters; missing ones are reported when
// the level starts, naming the field.
TEST_F(NPCSpawnerTest, TheListsTheModeUsesAreCheckedAtStart) {
    // A setup, the errors it should give and the number of creatures that still appear. An empty
    // list in the mode that uses it stops spawning; bad spawn points are reported, but a creature
    // still comes.
    struct Case {
        const char* name;
        HuntSetup setup;
        std::vector<std::string> errorParts; // one error each, in order
        int spawned;
    };
    const std::vector<Case> cases{
        {"pooled without NPCs", {.npcs = {}}, {}, 1},
        {"copies without DinoID", {.usePool = false, .dinoID = {}}, {}, 1},
        {"pooled without DinoID", {.dinoID = {}}, {"DinoID is empty"}, 0},
        {"copies without NPCs", {.usePool = false, .npcs = {}}, {"NPCs is empty"}, 0},
        {"three spawn points",
         {.points = {fourPoints[0], fourPoints[1], fourPoints[2]}},
         {"trans has 3 spawn points, 4 are needed"},
         1},
        {"no spawn points", {.points = {}}, {"trans has 0 spawn points, 4 are needed"}, 1},
        {"an unset spawn point", {.unsetPoints = {1}}, {"trans[1] is not set"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log outlives a level, so it is emptied before each case to keep the error count
        // exact.
        eng::Debug::sink().clear();
        load(c.setup);
        frames(2);
        const std::vector<std::string> found = spawnerErrors();
        // The sizes have to agree before the loop below indexes both lists together, hence ASSERT.
        // The message guards against an empty list because it is evaluated when the check fails.
        ASSERT_EQ(found.size(), c.errorParts.size()) << (found.empty() ? "" : found.front());
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_THAT(found[i], HasSubstr(c.errorParts[i]));
            EXPECT_THAT(found[i], HasSubstr("NPCSpawner on 'Spawner'"));
        }
        EXPECT_EQ(spawner().spawnedNpcAmt, c.spawned);
    }
}

TEST_F(NPCSpawnerTest, WithTooFewSpawnPointsCreaturesUseThoseThereAre) {
    load({.points = {fourPoints[2]}, .configure = [](NPCSpawner& s) {
              s.spawnDelay = 0.5f;
          }});
    // One point is left, so six creatures in a row must land on it. A choice that still ran over
    // four entries would reach past the end of the list.
    for (int spawn = 0; spawn < 6; ++spawn) {
        ASSERT_TRUE(runUntil([this] { return inPlay(); }, 2.0f));
        EXPECT_EQ(spawnPointOf(creature().transform().position()), 2);
        kill();
    }
}

TEST_F(NPCSpawnerTest, AnUnknownTemplateIsReportedAndTriedAgainAfterTheDelay) {
    load({.usePool = false, .npcs = {"Unicorn"}});
    frames(1);
    EXPECT_EQ(spawner().spawnedNpcAmt, 0);
    EXPECT_THAT(spawnerErrors(), ::testing::ElementsAre(HasSubstr("NPCPrefab 'Unicorn'")));
    // A failed attempt leaves the spawner ready, with nothing counted as spawned.
    EXPECT_TRUE(spawner().check);
    seconds(31.0);
    // One error from the first attempt and one from the attempt about 30 s later. Trying again on
    // each frame would give hundreds.
    EXPECT_EQ(spawnerErrors().size(), 2u);
}

// The cap on creatures alive at once holds even when the spawner is made
// ready again (its `check` set, as a scene may) while they still live: below
// the cap each readiness brings one more, at the cap none, and a cap of 0
// spawns nothing at all.
TEST_F(NPCSpawnerTest, NoMoreCreaturesLiveAtOnceThanMaxActiveNpcs) {
    // With cap 2 and three readyings, the start brings one creature, the first readying a second,
    // and the other two nothing. With cap 3 and one readying there are 1 + 1 = 2, below the cap.
    const struct {
        int cap;
        int readied; // times made ready while the creatures live
        int live;    // creatures alive (and spawned) after that
    } cases[] = {{0, 3, 0}, {1, 3, 1}, {2, 3, 2}, {3, 1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "cap " << c.cap << ", readied " << c.readied);
        load({.configure = [cap = c.cap](NPCSpawner& s) {
            s.maxActiveNpcs = cap;
            s.spawnDelay = 1.0f;
        }});
        // Longer than the 1 s spawn delay, so the delay is over at each check and cannot be what
        // holds a spawn back.
        seconds(1.5);
        for (int i = 0; i < c.readied; ++i) {
            spawner().check = true;
            seconds(1.5);
        }
        EXPECT_EQ(spawner().activeNpcCount(), static_cast<std::size_t>(c.live));
        EXPECT_EQ(spawner().spawnedNpcAmt, c.live);
        // With a cap of 0 nothing was spawned, so there is no creature to kill and creature()
        // would throw.
        if (c.live == 0) {
            continue;
        }
        // One dies: the room it leaves is filled again, up to the cap only.
        kill();
        seconds(1.5);
        EXPECT_EQ(spawner().activeNpcCount(), static_cast<std::size_t>(c.live));
        // One death brings exactly one replacement, even with cap 3 and two alive, where there
        // would be room for another: a single readiness gives a single spawn.
        EXPECT_EQ(spawner().spawnedNpcAmt, c.live + 1);
    }
}

} // namespace
