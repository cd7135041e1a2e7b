// The tween package through real scenes: the path mover covers its path at
// its speed, turns corners, loops, pauses and resumes, and refuses a bad
// path; the move-to tween eases an object to the axes of its option table,
// replaces a running one, and refuses a bad table.
#include "kits/tween/Tween.h"
#include "kits/tween/Ease.h"
#include "kits/tween/PathMover.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/scene/SceneRegistry.h"
#include "tests/support/Steps.h"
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

using kits::tween::PathMover;
using kits::tween::Tween;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

using testing_support::step;

// Slides its object in on enable, as a menu panel does, and parks it at
// x = 90 on disable, ready for the next slide-in.
class SlideIn : public eng::BehaviourOf<SlideIn> {
public:
    // Only x is in the table, so y and z are left alone. Ease 30 is elasticOut, as EaseTest checks
    // below, which is why the panel swings past 0 before it settles.
    void onEnable() override {
        Tween::moveTo(gameObject(),
                      {{"x", 0}, {"time", 0.5f}, {"islocal", true}, {"easeType", 30}});
    }
    // This replaces the whole local position, so a y set by the scene becomes 0 after the first
    // hide. The test below checks only x from then on.
    void onDisable() override { transform().setLocalPosition({90.0f, 0.0f, 0.0f}); }
};

class TweenTest : public testing_support::EngineTest {
protected:
    using Build = std::function<void(eng::Scene&)>;

    // Unlike the other fixtures' load(), this one runs no frame. The scene lands on the first
    // frame, so a test has to run one before it looks up an object.
    void load(Build build) {
        eng::SceneRegistry scenes;
        scenes.add("Road", std::move(build));
        eng::EngineSettings settings;
        // The step is fixed so that seconds turn into whole frames: the tests count 32 frames as
        // 0.5 s and 64 as 1 s.
        settings.realStep = step;
        start(std::move(scenes), {}, settings);
    }
    // A car on `path` at `speed`.
    void loadCar(std::vector<eng::Vec3> path, float speed, bool loop = false) {
        // The path is captured by copy, so the builder does not depend on this function's argument
        // still being alive when it runs.
        load([=](eng::Scene& s) {
            auto& mover = s.createObject("Car").addComponent<PathMover>();
            mover.path = path;
            mover.speed = speed;
            mover.loop = loop;
        });
    }
    // Whole frames for `s` seconds of game time.
    void run(float s) { frames(static_cast<int>(std::lround(s / step))); }
    PathMover& mover() { return *object("Car").getComponent<PathMover>(); }
    eng::Vec3 car() { return object("Car").transform().position(); }
    std::vector<std::string> errors() const { return log().texts(eng::LogLevel::Error); }
};

void expectNear(eng::Vec3 actual, eng::Vec3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

TEST_F(TweenTest, PathMoverCoversItsPathAtItsSpeedAndStopsAtTheEnd) {
    // Two legs of 10 at speed 5 take 2 s each, so the path ends at 4 s. At 3 s the car has gone
    // 15: the whole first leg and 5 of the second.
    loadCar({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, 5.0f);
    struct Case {
        float until; // seconds since start
        eng::Vec3 at;
    };
    const Case cases[] = {
        {1.0f, {5, 0, 0}},   // halfway along the first leg
        {3.0f, {10, 0, 5}},  // round the corner, halfway up the second
        {4.0f, {10, 0, 10}}, // at the end
        {6.0f, {10, 0, 10}}, // and there it stays
    };
    float now = 0.0f;
    for (const Case& c : cases) {
        // The times in the table count from the start, so only the difference is run: 1, 2, 1 and
        // 2 s. The cases must stay in rising order.
        run(c.until - now);
        now = c.until;
        expectNear(car(), c.at, "at " + std::to_string(c.until) + " s");
    }
    EXPECT_TRUE(mover().finished());
    // Facing the way it went last: up the second leg, along +z.
    expectNear(object("Car").transform().forward(), {0, 0, 1}, "facing");
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(TweenTest, PathMoverLoopsBackToItsFirstPoint) {
    loadCar({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, 10.0f, true);
    // The lap of 40 includes the closing leg from the last point back to the first. At speed 10
    // the car covers 45 in 4.5 s, which leaves it 5 along the first leg.
    run(4.5f); // one lap of 40 and 5 more
    expectNear(car(), {5, 0, 0}, "a lap and a half leg on");
    EXPECT_FALSE(mover().finished());
}

TEST_F(TweenTest, PausedPathMoverStandsStillUntilResumed) {
    loadCar({{0, 0, 0}, {100, 0, 0}}, 10.0f);
    run(1.0f);
    mover().pause();
    run(1.0f);
    expectNear(car(), {10, 0, 0}, "paused");
    EXPECT_TRUE(mover().paused());

    // The runner's "call" step reaches the same operations by name.
    ASSERT_TRUE(mover().call("resume"));
    // Time spent paused is not caught up: 3 s have passed since the start, but the car has moved
    // for only two of them and stands at 20, not 30.
    run(1.0f);
    expectNear(car(), {20, 0, 0}, "resumed");
    ASSERT_TRUE(mover().call("pause"));
    run(0.5f);
    expectNear(car(), {20, 0, 0}, "paused by name");
}

TEST_F(TweenTest, PathMoverFollowsScaledTime) {
    loadCar({{0, 0, 0}, {100, 0, 0}}, 10.0f);
    run(1.0f);
    eng::Time::setTimeScale(0.0f);
    run(1.0f);
    expectNear(car(), {10, 0, 0}, "frozen");
    eng::Time::setTimeScale(0.5f);
    // These are the frames of one second at normal speed. At half scale they move the car 0.5 * 10
    // = 5, from 10 to 15, and the frozen second before added nothing.
    run(1.0f);
    expectNear(car(), {15, 0, 0}, "half speed");
}

TEST_F(TweenTest, BadPathOrSpeedIsReportedAndTheCarStaysPut) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        std::string name;
        std::vector<eng::Vec3> path;
        float speed;
        std::string error;
    };
    // A bad point is reported with the same message as a path without points, so the case name
    // tells the two apart when one fails. The last point carries the NaN, which the choice of
    // expected position below relies on.
    const std::vector<Case> cases = {
        {"no points", {}, 5.0f, "the path needs at least one point"},
        {"a point not finite", {{0, 0, 0}, {nan, 0, 0}}, 5.0f, "the path needs at least one point"},
        {"negative speed", {{0, 0, 0}, {10, 0, 0}}, -1.0f, "speed -1"},
        {"speed not finite", {{0, 0, 0}, {10, 0, 0}}, nan, "speed nan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is emptied for each case, as the check below expects exactly one error.
        eng::Debug::sink().clear();
        // The case is captured by reference, which holds because the builder runs within this pass
        // of the loop, while the case still exists.
        load([&c](eng::Scene& s) {
            eng::GameObject& car = s.createObject("Car");
            car.transform().setPosition({3, 0, 3});
            auto& mover = car.addComponent<PathMover>();
            mover.path = c.path;
            mover.speed = c.speed;
        });
        run(1.0f);
        // A bad path leaves the car where the scene put it, at (3, 0, 3). With a good path and a
        // bad speed the car is still placed on the first point and then stays there. The empty
        // test must come first, since back() on an empty vector is undefined.
        const eng::Vec3 expected =
            c.path.empty() || std::isnan(c.path.back().x) ? eng::Vec3(3, 0, 3) : c.path.front();
        expectNear(car(), expected, c.name);
        // A full second of frames has run, so a report made every frame would show up here as
        // dozens.
        ASSERT_EQ(errors().size(), 1u) << "reported once";
        EXPECT_THAT(errors().front(), HasSubstr("PathMover on 'Car'"));
        EXPECT_THAT(errors().front(), HasSubstr(c.error));
    }
}

TEST_F(TweenTest, SlideInEasesToItsTargetOvershootingOnTheWay) {
    load([](eng::Scene& s) {
        eng::GameObject& parent = s.createObject("Canvas");
        // The parent stands away from the origin to tell local from world coordinates. If islocal
        // were ignored, the panel would stop at world x = 0, which is local x = -100.
        parent.transform().setPosition({100, 50, 0});
        eng::GameObject& panel = s.createObject("Panel", &parent);
        panel.transform().setLocalPosition({90, 7, 0});
        panel.addComponent<SlideIn>();
    });
    frames(1); // the scene lands and the slide-in begins
    eng::Transform& panel = object("Canvas/Panel").transform();
    float lowest = panel.localPosition().x;
    // Starts at 1 because the frame above already counts as the first of the 32.
    for (int i = 1; i < 32; ++i) { // 0.5 s in all
        frames(1);
        lowest = std::min(lowest, panel.localPosition().x);
        EXPECT_FLOAT_EQ(panel.localPosition().y, 7.0f) << "only x moves";
    }
    EXPECT_LT(lowest, 0.0f) << "the elastic ease overshoots its target";
    // Exact, not near: the last step must put the panel on the target itself and leave no rounding
    // from the curve.
    EXPECT_EQ(panel.localPosition().x, 0.0f) << "lands exactly, in local coordinates";
    frames(10);
    EXPECT_EQ(panel.localPosition().x, 0.0f) << "and stays";

    // Hidden and shown again, it slides in from 90 once more.
    object("Canvas/Panel").setActive(false);
    object("Canvas/Panel").setActive(true);
    // Hiding parked the panel at 90, and showing it only starts the tween; the panel does not move
    // before the next frame.
    EXPECT_EQ(panel.localPosition().x, 90.0f);
    frames(32);
    EXPECT_EQ(panel.localPosition().x, 0.0f);
    // Two slide-ins have run on this panel, and they must not pile up components.
    EXPECT_EQ(object("Canvas/Panel").getComponents<Tween>().size(), 1u);
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(TweenTest, NewMoveToReplacesTheRunningOne) {
    load([](eng::Scene& s) { s.createObject("Box"); });
    frames(1);
    eng::GameObject& box = object("Box");
    ASSERT_NE(Tween::moveTo(box, {{"x", 10}, {"time", 1.0}}), nullptr);
    frames(32); // halfway, linear by default
    EXPECT_NEAR(box.transform().position().x, 5.0f, 1e-3f);
    // The first tween has half its second left and wants x = 10. The new table names only z, so x
    // has to stay at the 5 it had reached.
    Tween* second = Tween::moveTo(box, {{"z", 4.0f}, {"time", 0.5f}});
    ASSERT_NE(second, nullptr);
    frames(32);
    expectNear(box.transform().position(), {5, 0, 4}, "from where it stood, x left alone");
    // The pointer is read after the tween has ended, so this relies on a finished tween staying on
    // its object.
    EXPECT_FALSE(second->running());
    // Time enough for the first tween to reach x = 10 if it were still running.
    frames(64);
    expectNear(box.transform().position(), {5, 0, 4}, "the first does not go on");
}

TEST_F(TweenTest, NoTimeMovesAtOnce) {
    load([](eng::Scene& s) { s.createObject("Box"); });
    frames(1);
    // The position is checked with no frame in between, so a time of 0 has to move the object
    // within the call itself.
    ASSERT_NE(Tween::moveTo(object("Box"), {{"y", -3}, {"time", 0}}), nullptr);
    EXPECT_EQ(object("Box").transform().position().y, -3.0f);
}

TEST_F(TweenTest, BadOptionTableIsRefusedNamingTheObjectAndKey) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        std::string name;
        std::function<Tween*(eng::GameObject&)> start;
        std::string key;
    };
    // Values keep their type: 1 is refused where a flag is needed, and true is refused where a
    // number is needed.
    const std::vector<Case> cases = {
        {"unknown key",
         [](eng::GameObject& o) {
             return Tween::moveTo(o, {{"speed", 3}});
         },
         "\"speed\" is unknown"},
        {"negative time",
         [](eng::GameObject& o) {
             return Tween::moveTo(o, {{"x", 0}, {"time", -1.0f}});
         },
         "\"time\""},
        {"islocal not a flag",
         [](eng::GameObject& o) {
             return Tween::moveTo(o, {{"islocal", 1}});
         },
         "\"islocal\" needs true or false"},
        {"unknown ease",
         [](eng::GameObject& o) {
             return Tween::moveTo(o, {{"easeType", 99}});
         },
         "\"easeType\""},
        {"x not finite",
         [nan](eng::GameObject& o) {
             return Tween::moveTo(o, {{"x", nan}});
         },
         "\"x\" needs a finite number"},
        {"x a flag",
         [](eng::GameObject& o) {
             return Tween::moveTo(o, {{"x", true}});
         },
         "\"x\" needs a finite number"},
    };
    // The panel sits under a parent, so the error has to give its whole path and not just its own
    // name.
    load([](eng::Scene& s) {
        eng::GameObject& menu = s.createObject("Menu");
        s.createObject("Panel", &menu).transform().setLocalPosition({90, 0, 0});
    });
    frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Debug::sink().clear();
        EXPECT_EQ(c.start(object("Menu/Panel")), nullptr);
        // A tween that started in spite of the error would have moved the panel by now.
        frames(30);
        EXPECT_EQ(object("Menu/Panel").transform().localPosition().x, 90.0f);
        ASSERT_EQ(errors().size(), 1u);
        EXPECT_THAT(errors().front(), HasSubstr("Tween.moveTo on 'Menu/Panel'"));
        EXPECT_THAT(errors().front(), HasSubstr(c.key));
        EXPECT_THAT(errors().front(), HasSubstr("the tween does not start"));
    }
    // Checked once after all the cases: no refused call may leave a component behind.
    EXPECT_EQ(object("Menu/Panel").getComponent<Tween>(), nullptr);
}

TEST(EaseTest, CurvesStartAtZeroAndEndAtOne) {
    using kits::tween::EaseType;
    // The ends must be exact, because a tween that lands on its target depends on the curve giving
    // 1 at the end.
    for (EaseType type : {EaseType::linear, EaseType::elasticOut}) {
        EXPECT_EQ(kits::tween::ease(type, 0.0f), 0.0f);
        EXPECT_EQ(kits::tween::ease(type, 1.0f), 1.0f);
    }
    EXPECT_EQ(kits::tween::easeTypeOf(30), EaseType::elasticOut);
    // A number without a curve gives an empty optional rather than falling back to linear.
    EXPECT_EQ(kits::tween::easeTypeOf(7), std::nullopt);
}

} // namespace
