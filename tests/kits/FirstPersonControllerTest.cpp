// The player's first-person character on a real terrain through the engine
// loop: it falls onto the ground and stands there, walks by stick input at
// its forward, sideways and backwards speeds, follows a slope, turns and
// pitches by look input, jumps (again and again while the flag is held),
// stays put while the game is paused, and keeps to the map.
#include "kits/fpskit/FirstPersonController.h"
#include "kits/fpskit/CharacterMotor.h"

#include "engine/core/Scene.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainAssets.h"
#include "engine/time/Time.h"
#include "tests/support/TestEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using kits::fpskit::CharacterMotor;
using kits::fpskit::FirstPersonController;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// How far from the surface a standing walker's feet may be: the capsule
// keeps its skin width off the ground, and the physics world's precision.
constexpr float footing = 0.12f;

// A 129 x 129 map, 128 m square (1 m a cell), 20 m high, flat at 0.5, with
// its corner at (-64, -10, -64): the surface is at y = 0.
constexpr eng::Vec3 corner{-64, -10, -64};
// Samples, not cells: 129 samples a side enclose 128 cells of 1 m, and row or column 64 lies at
// world coordinate 0.
constexpr int resolution = 129;

void terrain(eng::Scene& s) {
    eng::GameObject& o = s.createObject("Ground");
    o.tag = "Terrain";
    o.transform().setPosition(corner);
    auto& ground = o.addComponent<eng::Terrain>();
    ground.terrainData =
        eng::TerrainAssets::getOrCreate("Hills", resolution, eng::Vec3(128, 20, 128), 8, 1, 0.5f);
    o.addComponent<eng::TerrainCollider>();
}

// The player standing at `at` (its feet), 2 m tall, with its view 1.6 m up.
eng::GameObject& player(eng::Scene& s, eng::Vec3 at) {
    eng::GameObject& o = s.createObject("Player");
    o.tag = "Player";
    o.transform().setPosition(at);
    auto& capsule = o.addComponent<eng::CharacterController>();
    capsule.height = 2.0f;
    capsule.radius = 0.4f;
    // Half of the 2 m height, which puts the capsule's lower end at the object's origin. feet()
    // relies on this when it returns the plain position.
    capsule.center = eng::Vec3(0, 1, 0);
    o.addComponent<CharacterMotor>();
    eng::GameObject& view = s.createObject("View", &o);
    view.transform().setLocalPosition({0, 1.6f, 0});
    // The walker is left unset, so the controller turns and walks the object it sits on.
    auto& controller = o.addComponent<FirstPersonController>();
    controller.view = &view;
    return o;
}

// load() has to run before the accessors are used, as they dereference the player it creates. The
// tests reckon 60 frames to the second: 30 frames of walking are compared with half the speed.
class FirstPersonControllerTest : public testing_support::EngineTest {
protected:
    using Build = std::function<void(eng::Scene&)>;

    // The player dropped from half a metre above the ground, and a second
    // to land and settle.
    void load(Build extra = {}, eng::Vec3 at = {0, 0.5f, 0}) {
        eng::SceneRegistry scenes;
        scenes.add("Hunt", [extra = std::move(extra), at](eng::Scene& s) {
            terrain(s);
            player(s, at);
            // Runs after the terrain and the player are made, so a test's own builder can look
            // them up by path.
            if (extra) {
                extra(s);
            }
        });
        start(std::move(scenes)).frame();
        frames(60);
    }
    FirstPersonController& controller() {
        return *object("Player").getComponent<FirstPersonController>();
    }
    CharacterMotor& motor() { return *object("Player").getComponent<CharacterMotor>(); }
    eng::Vec3 feet() { return object("Player").transform().position(); }
    float ground(eng::Vec3 at) { return eng::Terrain::activeTerrain()->sampleHeight(at); }
    std::vector<std::string> errors() const { return log().texts(eng::LogLevel::Error); }
};

TEST_F(FirstPersonControllerTest, ThePlayerFallsOntoTheTerrainAndStandsOnIt) {
    load({}, {3, 6, -2});
    // Under earth's gravity a fall from 6 m takes about 1.1 s, more than the second that load()
    // waits, so another second is given here.
    frames(60);
    EXPECT_TRUE(motor().grounded());
    EXPECT_NEAR(feet().y, 0.0f, footing);
    EXPECT_NEAR(feet().x, 3.0f, 1e-3f);
    EXPECT_NEAR(feet().z, -2.0f, 1e-3f);
    // The footing allowance of 12 cm would hide slow sinking or creeping, so the height is also
    // compared with itself to a millimetre.
    const float stood = feet().y;
    frames(60);
    EXPECT_NEAR(feet().y, stood, 1e-3f) << "it stays stood";
    EXPECT_FALSE(motor().jumping());
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(FirstPersonControllerTest, StickInputWalksAtTheSpeedForItsDirection) {
    // The table fixes the rules for input. Speeds are 6 forwards, 4 backwards and 5 sideways, and
    // half input gives half speed. Input longer than 1 is cut to length 1, so (0, 0, 3) still
    // gives 6. The y part is dropped before that cut: otherwise (0, 0.8, 1), of length 1.28, would
    // walk at only about 4.7.
    struct Case {
        eng::Vec3 input;
        eng::Vec3 velocity; // metres a second, in the world (the player faces +z)
    };
    // Each part of a diagonal of length 1, about 0.707. Input (1, 0, 1) therefore gives 3.54
    // sideways and 4.24 forwards, not the full 5 and 6.
    const float d = std::sqrt(0.5f);
    const Case cases[] = {
        {{0, 0, 1}, {0, 0, 6}},    {{0, 0, -1}, {0, 0, -4}},     {{1, 0, 0}, {5, 0, 0}},
        {{-1, 0, 0}, {-5, 0, 0}},  {{0.5f, 0, 0}, {2.5f, 0, 0}}, {{1, 0, 1}, {5 * d, 0, 6 * d}},
        {{0, 0.8f, 1}, {0, 0, 6}}, {{0, 0, 3}, {0, 0, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "input " << c.input.x << ", " << c.input.y << ", " << c.input.z);
        // Starts afresh for each case, so no earlier input or position carries over.
        load();
        const eng::Vec3 from = feet();
        controller().move(c.input);
        frames(30);
        const eng::Vec3 walked = feet() - from;
        // Half a second of walking, so 5 m a second gives 2.5 m. The tolerance is less than one
        // frame's walk at that speed, about 8 cm, so the walker must be up to speed almost at
        // once.
        EXPECT_NEAR(walked.x, c.velocity.x * 0.5f, 0.06f);
        EXPECT_NEAR(walked.z, c.velocity.z * 0.5f, 0.06f);
        EXPECT_NEAR(feet().y, 0.0f, footing) << "on the ground all the way";
        EXPECT_TRUE(motor().grounded());
    }
}

TEST_F(FirstPersonControllerTest, TheMoveHoldsUntilMovedAgain) {
    load();
    controller().move({0, 0, 1});
    frames(10);
    const eng::Vec3 at = feet();
    frames(10);
    // Ten frames at 6 m a second are 1 m, walked without a second call to move().
    EXPECT_GT(feet().z, at.z + 0.9f);
    controller().move({0, 0, 0});
    // Two frames for the stop to take effect before the resting place is noted.
    frames(2);
    const eng::Vec3 stopped = feet();
    frames(20);
    EXPECT_NEAR(glm::distance(feet(), stopped), 0.0f, 1e-3f);
}

TEST_F(FirstPersonControllerTest, ItWalksUpAndDownASlopeOnTheSurface) {
    load();
    // Rows rise 5 cm a metre along +z from z = 0 on (a slope of about 3 degrees).
    auto& data = *eng::Terrain::activeTerrain()->terrainData;
    std::vector<float> heights(std::size_t(resolution) * resolution);
    for (int z = 0; z < resolution; ++z) {
        // Heights are stored as a part of the 20 m range, hence the division by 20. Row 64 is z =
        // 0; at row 84, 20 m further on, the rise is 1 m, stored as 0.05.
        const float rise = std::max(0.0f, float(z - 64)) * 0.05f / 20.0f;
        for (int x = 0; x < resolution; ++x) {
            heights[std::size_t(z) * resolution + x] = 0.5f + rise;
        }
    }
    // The ground at the player's feet keeps its height of 0.5, since the rise only begins there,
    // so the change neither lifts nor drops the player.
    data.setHeights(0, 0, resolution, resolution, heights);

    controller().move({0, 0, 1});
    // Checked after each second, so that losing touch part of the way up is not hidden by a good
    // end.
    for (int second = 0; second < 3; ++second) {
        frames(60);
        EXPECT_TRUE(motor().grounded()) << "after " << second + 1 << " s";
        EXPECT_NEAR(feet().y, ground(feet()), footing) << "at z " << feet().z;
    }
    // Three seconds at 6 m a second cover about 18 m, which makes a climb of about 0.9 m.
    EXPECT_GT(feet().y, 0.7f) << "it climbed";
    controller().move({0, 0, -1});
    // At 4 m a second backwards this is about 6 m, so the player is still on the slope when the
    // check is made.
    frames(90);
    EXPECT_TRUE(motor().grounded());
    EXPECT_NEAR(feet().y, ground(feet()), footing) << "and came back down on the surface";
}

TEST_F(FirstPersonControllerTest, LookInputTurnsTheWalkerAndPitchesTheViewWithinItsLimits) {
    load();
    controller().setLookInput({22.5f, 0}); // 45 degrees a frame
    // The look input stays in force until it is replaced, so two frames turn 2 x 45 = 90 degrees;
    // the frame after the reset must add nothing.
    frames(2);
    controller().setLookInput({0, 0});
    frames(1);
    EXPECT_NEAR(controller().yaw(), 90.0f, 1e-3f);
    const eng::Vec3 facing = object("Player").transform().forward();
    // A positive yaw turns from +z towards +x.
    EXPECT_NEAR(facing.x, 1.0f, 1e-4f);

    // Forward now goes along +x.
    const eng::Vec3 from = feet();
    controller().move({0, 0, 1});
    frames(30);
    // The move input is relative to the walker's facing: 6 m a second for half a second, now along
    // x.
    EXPECT_NEAR(feet().x - from.x, 3.0f, 0.06f);
    EXPECT_NEAR(feet().z - from.z, 0.0f, 0.06f);
    controller().move({0, 0, 0});

    // Up 20 degrees a frame, held at 80; then down to -80.
    controller().setLookInput({0, 10});
    frames(2);
    EXPECT_NEAR(controller().pitch(), 40.0f, 1e-3f);
    // Five more frames would reach 140 degrees without the limit.
    frames(5);
    EXPECT_NEAR(controller().pitch(), 80.0f, 1e-3f);
    const eng::Vec3 view = object("Player/View").transform().forward();
    // For a forward vector of length 1, y is the sine of the pitch. Pitch goes to the view object
    // and yaw to the walker, which is why the next check finds the walker upright.
    EXPECT_NEAR(view.y, std::sin(glm::radians(80.0f)), 1e-4f) << "the view looks up";
    EXPECT_NEAR(object("Player").transform().up().y, 1.0f, 1e-5f) << "the walker stays upright";
    controller().setLookInput({0, -10});
    // From 80 down to -80 takes 8 frames at 20 degrees each; the other four press against the
    // lower limit.
    frames(12);
    EXPECT_NEAR(controller().pitch(), -80.0f, 1e-3f);
}

TEST_F(FirstPersonControllerTest, WhilePausedNothingTurnsOrWalks) {
    load();
    controller().setLookInput({5, 5});
    controller().move({1, 0, 1});
    // Paused only after both inputs are set, so they are waiting when time runs again.
    eng::Time::setTimeScale(0.0f);
    const eng::Vec3 at = feet();
    frames(30);
    // Compared exactly, since a paused frame must add nothing at all, not merely a little.
    EXPECT_EQ(controller().yaw(), 0.0f);
    EXPECT_EQ(controller().pitch(), 0.0f);
    EXPECT_EQ(feet(), at);
    eng::Time::setTimeScale(1.0f);
    frames(1);
    // One frame of the input kept from before the pause: 5 x 2 = 10 degrees.
    EXPECT_NEAR(controller().yaw(), 10.0f, 1e-3f) << "and goes on after";
}

TEST_F(FirstPersonControllerTest, AJumpRisesItsHeightAndLandsAgain) {
    load();
    motor().inputJump = true;
    frames(1);
    // Cleared after one frame to make a single press; left on, the motor would jump again at each
    // landing.
    motor().inputJump = false;
    EXPECT_TRUE(motor().jumping());
    EXPECT_EQ(motor().jumps(), 1);
    // The nominal surface height, not the measured feet, so the 0.15 allowed on the peak below
    // also has to take in the gap of the footing.
    const float stood = 0.0f;
    float peak = feet().y;
    bool landed = false;
    // Up to 90 frames, 1.5 s; under earth's gravity a 1 m jump lasts about 0.9 s. The loop stops
    // at the first grounded frame, so it relies on grounded() being false from the frame after
    // take-off.
    for (int frame = 0; frame < 90 && !landed; ++frame) {
        frames(1);
        peak = std::max(peak, feet().y);
        landed = motor().grounded();
    }
    EXPECT_TRUE(landed);
    EXPECT_NEAR(peak - stood, 1.0f, 0.15f);
    frames(2); // landing counts from within the capsule's reach; then it settles
    EXPECT_NEAR(feet().y, 0.0f, footing);
    EXPECT_TRUE(motor().grounded());
    EXPECT_FALSE(motor().jumping());
    // Another second on the ground, in which a press that was still remembered would start a
    // second jump.
    frames(60);
    EXPECT_EQ(motor().jumps(), 1) << "one press, one jump";
}

TEST_F(FirstPersonControllerTest, AHeldJumpFlagJumpsAgainOnEachLanding) {
    load();
    motor().inputJump = true;
    // Three seconds for at least three jumps, so each jump and landing may take about a second.
    frames(180);
    EXPECT_GE(motor().jumps(), 3);
    motor().inputJump = false;
    // The flag may go down in mid-air, so there is time for the last jump to end.
    frames(90);
    EXPECT_TRUE(motor().grounded());
}

TEST_F(FirstPersonControllerTest, TheCapsuleAndWalkerAreWhatTheCreaturesSee) {
    load();
    EXPECT_EQ(&controller().walkerObject(), &object("Player"));
    EXPECT_EQ(controller().capsule(), object("Player").getComponent<eng::CharacterController>());
    EXPECT_EQ(controller().motor(), &motor());
    EXPECT_EQ(controller().capsuleHeight(), 2.0f);
    object("Player").transform().setLocalScale({1, 1.5f, 1});
    // The height follows the walker's scale: 2 m x 1.5 = 3 m. It is worked out when asked, as no
    // frame runs in between.
    EXPECT_EQ(controller().capsuleHeight(), 3.0f);
    EXPECT_EQ(FirstPersonController::player(), &controller());
}

TEST_F(FirstPersonControllerTest, AWalkerApartFromTheControllerTurnsAndWalks) {
    load([](eng::Scene& s) {
        // The rig has no capsule and no motor of its own, so everything it reports or moves has to
        // come from its walker.
        eng::GameObject& rig = s.createObject("Rig");
        auto& own = rig.addComponent<FirstPersonController>();
        own.walker = s.findByPath("Player");
        own.view = s.findByPath("Player/View");
    });
    // Otherwise two controllers would drive the same walker, and the player's own, with no input,
    // could overwrite what the rig sets.
    object("Player").getComponent<FirstPersonController>()->setEnabled(false);
    FirstPersonController& rig = *object("Rig").getComponent<FirstPersonController>();
    EXPECT_EQ(&rig.walkerObject(), &object("Player"));
    EXPECT_EQ(rig.capsuleHeight(), 2.0f);
    // At 2 degrees a unit this is 90 degrees in one frame, so forward becomes +x.
    rig.setLookInput({45, 0});
    frames(1);
    rig.setLookInput({0, 0});
    const eng::Vec3 from = feet();
    rig.move({0, 0, 1});
    frames(30);
    EXPECT_NEAR(feet().x - from.x, 3.0f, 0.06f);
    // Only the walker turns; the object that carries the controller keeps its rotation.
    EXPECT_EQ(object("Rig").transform().rotation(), eng::Quat(1, 0, 0, 0));

    FirstPersonController& bare = object("Rig").addComponent<FirstPersonController>();
    // Without a walker the controller falls back to its own object, here the rig, which has
    // neither capsule nor motor. The accessors must then answer null and 0 instead of failing.
    bare.walker = nullptr;
    EXPECT_EQ(bare.capsule(), nullptr);
    EXPECT_EQ(bare.motor(), nullptr);
    EXPECT_EQ(bare.capsuleHeight(), 0.0f);
    bare.move({0, 0, 1}); // no motor: nothing to walk, nothing to report
    EXPECT_THAT(errors(), IsEmpty());
}

// The map is 128 m square, x and z from -64 to 64; the capsule's radius is
// 0.4, so a walker held inside stands with its middle 0.4 from the edge.
constexpr float mapEdge = 64.0f - 0.4f;

TEST_F(FirstPersonControllerTest, AWalkTowardTheMapsEdgeStopsThereWithoutAWord) {
    load({}, {10, 0.5f, 58});
    controller().move({1, 0, 1});
    frames(120); // 2 s: 8.5 m along each axis were there no edge
    EXPECT_NEAR(feet().z, mapEdge, 0.01f) << "held at the far edge";
    EXPECT_NEAR(feet().x, 10.0f + 2.0f * 5.0f * std::sqrt(0.5f), 0.1f) << "walking on along it";
    EXPECT_TRUE(motor().grounded());
    EXPECT_NEAR(feet().y, 0.0f, footing);
    controller().move({0, 0, -1});
    frames(30);
    EXPECT_NEAR(feet().z, mapEdge - 2.0f, 0.05f) << "walking back in goes freely";
    EXPECT_THAT(log().texts(eng::LogLevel::Warning), IsEmpty());
}

// Carried off, dropped in from outside, or sunk under the ground: the next
// frame puts it back on the ground at the nearest place inside, once.
TEST_F(FirstPersonControllerTest, APlayerFoundOffTheMapIsPutBackOnTheGroundOnce) {
    const struct {
        const char* name;
        eng::Vec3 found;
        eng::Vec3 back; // feet; y is the ground
        const char* where;
    } cases[] = {
        {"past the east edge", {80, 1, 10}, {mapEdge, 0, 10}, "outside the map at (80.00, 1.00"},
        {"falling far below a corner",
         {-90, -4168, 70},
         {-mapEdge, 0, mapEdge},
         "outside the map at (-90.00, -4168.00, 70.00)"},
        {"under the ground inside", {5, -3, -5}, {5, 0, -5}, "below the terrain at (5.00, -3.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        load();
        const std::size_t earlier = log().texts(eng::LogLevel::Warning).size();
        object("Player").transform().setPosition(c.found);
        frames(1);
        EXPECT_NEAR(feet().x, c.back.x, 0.01f);
        EXPECT_NEAR(feet().z, c.back.z, 0.01f);
        EXPECT_NEAR(feet().y, c.back.y, footing) << "on the ground, not falling on";
        frames(30);
        EXPECT_TRUE(motor().grounded());
        EXPECT_NEAR(feet().y, c.back.y, footing);
        auto warnings = log().texts(eng::LogLevel::Warning);
        warnings.erase(warnings.begin(), warnings.begin() + std::ptrdiff_t(earlier));
        ASSERT_EQ(warnings.size(), 1u) << "one line for one rescue";
        EXPECT_THAT(warnings[0], HasSubstr("CharacterMotor on 'Player'"));
        EXPECT_THAT(warnings[0], HasSubstr(c.where));
        EXPECT_THAT(warnings[0], HasSubstr("put back on the ground at"));
    }

    // Told not to keep to the map, it walks off the edge and falls.
    load({}, {0, 0.5f, 60});
    const std::size_t earlier = log().texts(eng::LogLevel::Warning).size();
    motor().keepOnMap = false;
    controller().move({0, 0, 1});
    frames(120);
    EXPECT_GT(feet().z, 64.0f);
    EXPECT_LT(feet().y, -1.0f);
    EXPECT_EQ(log().texts(eng::LogLevel::Warning).size(), earlier);
}

TEST_F(FirstPersonControllerTest, InputThatIsNotANumberIsRefusedNamingTheController) {
    load();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A good value goes in first, so it can be seen that the refused call leaves it as it was.
    controller().move({0, 0, 1});
    // One bad part refuses the whole vector; the two zeros beside it are not taken over either.
    controller().move({nan, 0, 0});
    controller().setLookInput({0, nan});
    EXPECT_EQ(controller().moveInput(), eng::Vec3(0, 0, 1));
    EXPECT_EQ(controller().lookInput(), eng::Vec2(0, 0));
    const auto reported = errors();
    // One report for each refused call and none for the good one.
    ASSERT_EQ(reported.size(), 2u);
    for (const std::string& line : reported) {
        EXPECT_THAT(line, HasSubstr("FirstPersonController on 'Player'"));
        EXPECT_THAT(line, HasSubstr("not a number"));
    }
}

TEST_F(FirstPersonControllerTest, AMotorWithoutACapsuleIsReportedOnceAndStaysPut) {
    load([](eng::Scene& s) {
        eng::GameObject& stray = s.createObject("Stray");
        // In the air and with a forward input, so both falling and walking would change the
        // position.
        stray.transform().setPosition({5, 3, 5});
        stray.addComponent<CharacterMotor>().inputMoveDirection = {0, 0, 1};
    });
    // These come on top of the frames in load(), so a report made every frame would give far more
    // than the single line expected.
    frames(30);
    // Compared exactly: without a capsule the motor must not move its object at all, not even by
    // gravity.
    EXPECT_EQ(object("Stray").transform().position(), eng::Vec3(5, 3, 5));
    const auto reported = errors();
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_THAT(reported[0], HasSubstr("CharacterMotor on 'Stray'"));
    EXPECT_THAT(reported[0], HasSubstr("CharacterController"));
}

} // namespace
