// The small helpers designers put on menu and scene objects: the privacy
// panel's toggle, the delayed close button, the pointer lock, the slide-in
// panel, the spinning and drifting decorations and the self-destruct timer.
#include "tests/game/menus/ScreenHelperFixture.h"

#include "engine/core/Ref.h"
#include "engine/input/Cursor.h"
#include "game/menus/Cube_Totator.h"
#include "game/menus/DestroyByTime.h"
#include "game/menus/HideMouse.h"
#include "game/menus/Intrectable.h"
#include "game/menus/Movement.h"
#include "game/menus/ObjectRotaion.h"
#include "game/menus/ObjectRotaion1.h"
#include "game/menus/Tweening.h"
#include "game/menus/imagerotate.h"
#include "game/menus/planetrotate.h"
#include "game/menus/privacypolicy.h"
#include "kits/tween/Ease.h"
#include "kits/tween/Tween.h"
#include "tests/engine/support/Near.h"

#include <gmock/gmock.h>

#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <vector>

namespace menu_tests {
namespace {

using eng::Cursor;
using eng::CursorLockMode;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// privacypolicy

// "Menu" with the policy view and its close button hidden and the button
// that opens it shown; `unset` leaves one of the three fields empty.
void buildPolicyMenu(eng::Scene& s, const std::string& unset = {}) {
    eng::GameObject& menu = s.createObject("Menu");
    auto& policy = menu.addComponent<privacypolicy>();
    eng::GameObject& view = child(s, menu, "ScrollView", false);
    eng::GameObject& cross = button<&privacypolicy::OnExitButtonClicked>(s, menu, "Cross", policy);
    cross.setActive(false);
    eng::GameObject& open =
        button<&privacypolicy::OnPrivacyButtonClicked>(s, menu, "PrivacyButton", policy);
    // Only the field is left empty. The object itself still exists in the scene, so shown() can
    // tell that it kept its state.
    policy.scrollview = unset == "scrollview" ? nullptr : &view;
    policy.crossbt = unset == "crossbt" ? nullptr : &cross;
    policy.privacyButton = unset == "privacyButton" ? nullptr : &open;
}

class PrivacyPolicyTest : public ScreenHelperTest {
protected:
    // Shown: the view, its close button, the open button.
    std::vector<bool> shown() {
        return {active("Menu/ScrollView"), active("Menu/Cross"), active("Menu/PrivacyButton")};
    }
};

TEST_F(PrivacyPolicyTest, ItsButtonsToggleThePolicyBackAndForth) {
    openTimed([](eng::Scene& s) { buildPolicyMenu(s); });
    EXPECT_THAT(shown(), ElementsAre(false, false, true));
    // The second round shows that closing restores the exact state the first opening began from.
    for (int round = 0; round < 2; ++round) {
        click("Menu/PrivacyButton");
        EXPECT_THAT(shown(), ElementsAre(true, true, false)) << round;
        click("Menu/Cross");
        EXPECT_THAT(shown(), ElementsAre(false, false, true)) << round;
    }
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(PrivacyPolicyTest, AnUnsetObjectIsNamedAndTheOthersStillChange) {
    const struct {
        std::string unset;
        // In the order of shown(). With the view unset it stays hidden while the other two change,
        // giving false, true, false. With the open button unset it stays visible, giving three
        // times true.
        std::vector<bool> opened; // after the policy is opened; unset ones keep their state
    } cases[] = {
        {"scrollview", {false, true, false}},
        {"crossbt", {true, false, false}},
        {"privacyButton", {true, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unset);
        openTimed([&c](eng::Scene& s) { buildPolicyMenu(s, c.unset); });
        object("Menu").getComponent<privacypolicy>()->OnPrivacyButtonClicked();
        EXPECT_EQ(shown(), c.opened);
        EXPECT_THAT(errors(), ElementsAre("privacypolicy on 'Menu': " + c.unset + " is not set"));
        // Empties the log, so the next case finds only its own error.
        eng::Debug::sink().clear();
    }
}

// Intrectable

TEST_F(ScreenHelperTest, TheCloseButtonBecomesClickableFiveSecondsAfterStart) {
    openTimed([](eng::Scene& s) {
        eng::GameObject& panel = s.createObject("Panel");
        eng::Button& close = child(s, panel, "Close").addComponent<eng::Button>();
        close.interactable = false;
        panel.addComponent<Intrectable>().closeBtn = &close;
    });
    eng::Button& close = *object("Panel/Close").getComponent<eng::Button>();
    // The delay of 5 s is 320 frames of 1/64 s. This runs 319 of them, and the single frame below
    // completes the delay without any rounding error.
    seconds(Intrectable::Delay - Step);
    EXPECT_FALSE(close.click()) << "still held back just before 5 s";
    frames(1);
    EXPECT_TRUE(close.interactable);
    EXPECT_TRUE(close.click());
    EXPECT_THAT(errors(), IsEmpty());
}

// At half speed the 5 s of scaled time last 10 s of real time. The button is still held back four
// frames before that and open once they have passed, so a delay counted in real time would fail
// the first check.
TEST_F(ScreenHelperTest, TheCloseButtonWaitsInScaledTime) {
    openTimed([](eng::Scene& s) {
        eng::GameObject& panel = s.createObject("Panel");
        eng::Button& close = child(s, panel, "Close").addComponent<eng::Button>();
        close.interactable = false;
        panel.addComponent<Intrectable>().closeBtn = &close;
    });
    // Set after the landing frame, so the slowdown takes hold while the delay is already running.
    eng::Time::setTimeScale(0.5f);
    seconds(2.0 * Intrectable::Delay - 4 * Step);
    EXPECT_FALSE(interactable("Panel/Close"));
    seconds(4 * Step);
    EXPECT_TRUE(interactable("Panel/Close"));
}

TEST_F(ScreenHelperTest, AnUnsetCloseButtonIsNamedWhenItsTimeComes) {
    openTimed([](eng::Scene& s) { s.createObject("Panel").addComponent<Intrectable>(); });
    // The missing button does no harm until the delay ends, and then it is reported exactly once.
    seconds(Intrectable::Delay);
    EXPECT_THAT(errors(), ElementsAre("Intrectable on 'Panel': closeBtn is not set"));
}

// HideMouse

TEST_F(ScreenHelperTest, EscapeFreesThePointerAndEscapeAgainTakesItBack) {
    openTimed([](eng::Scene& s) { s.createObject("Player").addComponent<HideMouse>(); });
    // Needs at least two entries in the history, which the first frame already provides.
    const auto lastTwo = [] {
        const auto& h = Cursor::lockHistory();
        return std::vector<CursorLockMode>(h.end() - 2, h.end());
    };
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::Confined);
    EXPECT_FALSE(Cursor::visible());
    EXPECT_THAT(Cursor::lockHistory(),
                ElementsAre(CursorLockMode::Locked, CursorLockMode::Confined,
                            CursorLockMode::Locked, CursorLockMode::Confined))
        << "locked, then confined, before the first frame and in it";

    // The press and release flags are applied before the frame runs, and a row with neither leaves
    // the key as it was. The held rows show that only the moment of pressing toggles the lock:
    // toggling on every frame the key is down would confine the pointer again in the second row.
    const struct {
        const char* step;
        bool press, release;
        CursorLockMode lock;
        bool visible;
    } steps[] = {
        {"first Escape", true, false, CursorLockMode::None, true},
        {"Escape held", false, false, CursorLockMode::None, true},
        {"Escape released", false, true, CursorLockMode::None, true},
        {"second Escape", true, false, CursorLockMode::Confined, false},
        {"held again", false, false, CursorLockMode::Confined, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        if (s.press) {
            engine().input().pressKey("Escape");
        }
        if (s.release) {
            engine().input().releaseKey("Escape");
        }
        frames(1);
        EXPECT_EQ(Cursor::lockState(), s.lock);
        EXPECT_EQ(Cursor::visible(), s.visible);
        // Confining goes through Locked first, so both entries must close the history, not just
        // the last one.
        if (s.lock == CursorLockMode::Confined) {
            EXPECT_THAT(lastTwo(), ElementsAre(CursorLockMode::Locked, CursorLockMode::Confined));
        }
    }
}

// Tweening

// "Canvas" at (100, 5, 0) holding "Panel" at local (90, 0, 0), which slides in.
void buildSlidingPanel(eng::Scene& s) {
    eng::GameObject& canvas = s.createObject("Canvas");
    canvas.transform().setPosition({100.0f, 5.0f, 0.0f});
    eng::GameObject& panel = child(s, canvas, "Panel");
    panel.transform().setLocalPosition(Tweening::HiddenAt);
    panel.addComponent<Tweening>();
}

class SlideIn : public ScreenHelperTest, public ::testing::WithParamInterface<int> {
protected:
    // Where the panel stands `elapsed` seconds into a slide that began at x = 90.
    static float slidX(float elapsed) {
        const float t = std::min(1.0f, elapsed / Tweening::SlideTime);
        return 90.0f - 90.0f * kits::tween::ease(kits::tween::EaseType::elasticOut, t);
    }
    // Follows one slide frame by frame for `frameCount` frames; `landed` frames
    // of it have already run.
    void followSlide(int frameCount, int landed) {
        for (int f = landed; f <= frameCount; ++f) {
            if (f > landed) {
                frames(1);
            }
            const eng::Vec3 local = at("Canvas/Panel").localPosition();
            ASSERT_NEAR(local.x, slidX(static_cast<float>(f) * Step), 1e-3f) << "frame " << f;
            ASSERT_EQ(local.y, 0.0f);
            ASSERT_EQ(local.z, 0.0f);
        }
    }
    // Half a second in steps of 1/64 s is exactly 32 frames, so the cast cuts nothing off.
    static constexpr int SlideFrames = static_cast<int>(Tweening::SlideTime / Step);
};

// The panel is hidden after this many frames of its first slide, then shown again.
TEST_P(SlideIn, EachShowSlidesInFromNinetyToZeroInHalfASecond) {
    const int hideAfter = GetParam();
    openTimed(buildSlidingPanel);
    // Starts at 1 because the landing frame has already moved the panel by one step.
    followSlide(std::min(hideAfter, SlideFrames), 1);
    frames(std::max(0, hideAfter - SlideFrames));

    object("Canvas/Panel").setActive(false);
    // No frame has run since the panel was hidden, so hiding itself puts it back at its start.
    EXPECT_EQ(at("Canvas/Panel").localPosition(), Tweening::HiddenAt);
    // A slide cut off by hiding must not go on moving the panel, which this second would reveal.
    seconds(1.0);
    EXPECT_EQ(at("Canvas/Panel").localPosition(), Tweening::HiddenAt) << "stays put while hidden";

    object("Canvas/Panel").setActive(true);
    // Starts at 0 because showing the panel runs no frame: it must stand at x = 90 before the
    // first step.
    followSlide(SlideFrames, 0);
    // Compared exactly, since a finished slide has to land on the end value and not merely close
    // to it.
    EXPECT_EQ(at("Canvas/Panel").localPosition(), eng::Vec3(0.0f, 0.0f, 0.0f));
    engine_tests::expectNear(at("Canvas/Panel").position(), {100.0f, 5.0f, 0.0f});
    EXPECT_FALSE(object("Canvas/Panel").getComponent<kits::tween::Tween>()->running());
    // Further frames would expose a slide that starts again or keeps writing positions.
    frames(10);
    EXPECT_EQ(at("Canvas/Panel").localPosition(), eng::Vec3(0.0f, 0.0f, 0.0f));
    EXPECT_THAT(errors(), IsEmpty());
}
INSTANTIATE_TEST_SUITE_P(HiddenAfterFrames, SlideIn, ::testing::Values(60, 8));

// Rotators and Movement

TEST_F(ScreenHelperTest, ObjectRotaionTurnsThirtyDegreesMoreEachFrameWhateverTheTimeScale) {
    // The turn is counted in frames and not in seconds, so a quarter of the speed must give the
    // same angles. The scale is set before the landing frame, so all three frames run under it.
    for (const float scale : {1.0f, 0.25f}) {
        SCOPED_TRACE(scale);
        openTimed([](eng::Scene& s) { s.createObject("Star").addComponent<ObjectRotaion>(); },
                  [scale] { eng::Time::setTimeScale(scale); });
        std::vector<float> turned{at("Star").localEulerAngles().z};
        frames(1);
        turned.push_back(at("Star").localEulerAngles().z);
        frames(1);
        turned.push_back(at("Star").localEulerAngles().z);
        EXPECT_NEAR(turned[0], 0.0f, 1e-3f);
        EXPECT_NEAR(turned[1], 30.0f, 1e-3f);
        EXPECT_NEAR(turned[2], 90.0f, 1e-3f) << "0 + 30 + 60 over three frames";
    }
}

// A spinner of each kind, on an object already pitched by 90 degrees so the
// turn shows to be about its own axis.
struct Spin {
    const char* kind;
    std::function<void(eng::GameObject&)> add;
    eng::Vec3 axis;
    float degreesPerSecond;
    float timeScale;
    // Gives a failing case a readable name, as the test library would otherwise have to print the
    // raw parameter.
    friend void PrintTo(const Spin& s, std::ostream* os) { *os << s.kind; }
};
class Spinners : public ScreenHelperTest, public ::testing::WithParamInterface<Spin> {};

TEST_P(Spinners, TurnAboutTheirOwnAxisByFrameTimeTimesSpeed) {
    const Spin& spin = GetParam();
    const eng::Quat pitched = eng::math::fromEuler({90.0f, 0.0f, 0.0f});
    openTimed(
        [&spin, pitched](eng::Scene& s) {
            eng::GameObject& o = s.createObject("Spinner");
            // After this pitch the object's own z axis no longer matches its parent's, so a turn
            // about the wrong one gives a different rotation.
            o.transform().setLocalRotation(pitched);
            spin.add(o);
        },
        [&spin] { eng::Time::setTimeScale(spin.timeScale); });
    frames(63); // one second of real time with the landing frame
    // For the slowed planetrotate this is 60 * 0.5 = 30 degrees after one real second.
    const float degrees = spin.degreesPerSecond * spin.timeScale;
    // The turn stands on the right, which applies it about the object's own axis. The reverse
    // order would turn it about the parent's axis.
    const eng::Quat expected = pitched * glm::angleAxis(glm::radians(degrees), spin.axis);
    EXPECT_TRUE(sameTurn(at("Spinner").localRotation(), expected)) << spin.kind;
}
// The first three kinds get their speed here, and the negative one must turn the other way.
// ObjectRotaion1 and Cube_Totator run with their own defaults, and the latter is expected to stand
// still.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Spinners,
    ::testing::Values(Spin{"imagerotate",
                           [](eng::GameObject& o) { o.addComponent<imagerotate>().speed = 90; },
                           {0, 0, 1},
                           90.0f,
                           1.0f},
                      Spin{"planetrotate",
                           [](eng::GameObject& o) { o.addComponent<planetrotate>().speed = -45; },
                           {0, 0, 1},
                           -45.0f,
                           1.0f},
                      Spin{"planetrotateSlowed",
                           [](eng::GameObject& o) { o.addComponent<planetrotate>().speed = 60; },
                           {0, 0, 1},
                           60.0f,
                           0.5f},
                      Spin{"ObjectRotaion1",
                           [](eng::GameObject& o) { o.addComponent<ObjectRotaion1>(); },
                           {0, 1, 0},
                           50.0f,
                           1.0f},
                      Spin{"Cube_Totator",
                           [](eng::GameObject& o) { o.addComponent<Cube_Totator>(); },
                           {0, 0, 1},
                           0.0f,
                           1.0f}));

TEST_F(ScreenHelperTest, MovementDriftsAlongItsOwnAxesThreeUnitsASecond) {
    const eng::Quat facing = eng::math::fromEuler({0.0f, 90.0f, 0.0f});
    openTimed([facing](eng::Scene& s) {
        eng::GameObject& cloud = s.createObject("Cloud");
        cloud.transform().setPosition({1.0f, 2.0f, 3.0f});
        cloud.transform().setRotation(facing);
        cloud.addComponent<Movement>();
    });
    frames(127); // two seconds with the landing frame
    // Two seconds at 3 units a second make 6 on each axis. The offset is rotated by the object's
    // facing, so drifting along the world axes would end elsewhere.
    engine_tests::expectNear(at("Cloud").position(),
                             eng::Vec3(1.0f, 2.0f, 3.0f) + facing * eng::Vec3(6.0f, 6.0f, 6.0f));
}

// DestroyByTime

struct Lifetime {
    const char* name;
    std::optional<float> lifetime; // none: the default
    float timeScale;
    // The lifetime divided by the time scale: one second at half speed takes two real seconds.
    double realSecondsToGo; // after the landing frame
    friend void PrintTo(const Lifetime& l, std::ostream* os) { *os << l.name; }
};
class SelfDestruct : public ScreenHelperTest, public ::testing::WithParamInterface<Lifetime> {};

TEST_P(SelfDestruct, TheObjectGoesItsLifetimeAfterStartNotBefore) {
    const Lifetime l = GetParam();
    openTimed(
        [l](eng::Scene& s) {
            auto& timer = s.createObject("Spark").addComponent<DestroyByTime>();
            // Without a value the field stays untouched, so the component's own default of 3 s is
            // what gets tested.
            if (l.lifetime) {
                timer.lifetime = *l.lifetime;
            }
        },
        [l] { eng::Time::setTimeScale(l.timeScale); });
    // The Ref reads as empty once the object is destroyed, whereas a plain reference would dangle
    // after the last frame.
    const eng::Ref<eng::GameObject> spark(object("Spark"));
    seconds(l.realSecondsToGo - Step);
    EXPECT_TRUE(spark) << "one frame early";
    frames(1);
    EXPECT_FALSE(spark);
    EXPECT_THAT(errors(), IsEmpty());
}
INSTANTIATE_TEST_SUITE_P(Lifetimes, SelfDestruct,
                         ::testing::Values(Lifetime{"byDefault", std::nullopt, 1.0f, 3.0},
                                           Lifetime{"oneSecond", 1.0f, 1.0f, 1.0},
                                           Lifetime{"oneSecondAtHalfSpeed", 1.0f, 0.5f, 2.0}),
                         [](const ::testing::TestParamInfo<Lifetime>& info) {
                             // These names become part of the test names, so they may hold only
                             // letters, digits and underscores and must differ from one another.
                             return std::string(info.param.name);
                         });

TEST_F(ScreenHelperTest, ABadLifetimeIsNamedAndTheObjectGoesAtOnce) {
    // NaN needs its own case: every ordering comparison with it is false, so a plain test for
    // negative values would let it through.
    for (const float bad : {-1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(bad);
        openTimed([bad](eng::Scene& s) {
            s.createObject("Spark").addComponent<DestroyByTime>().lifetime = bad;
        });
        EXPECT_EQ(scene().findByPath("Spark"), nullptr);
        // An ASSERT, because the next line reads the first error and would run past an empty list.
        ASSERT_EQ(errors().size(), 1u);
        // Only the beginning is compared, since the text of the bad number follows.
        EXPECT_THAT(errors()[0], ::testing::StartsWith("DestroyByTime on 'Spark': lifetime "));
        eng::Debug::sink().clear();
    }
}

} // namespace
} // namespace menu_tests
