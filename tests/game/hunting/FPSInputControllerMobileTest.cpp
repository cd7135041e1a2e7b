// The hunter's on-screen controls on a player in a running scene: walking,
// looking and jumping, the fire button with and without bullets, the touch
// fire region (held, and at an empty rifle) and the zoom region, both fire
// controls under the pause, the zoom slider and the fire button's activation.
#include "tests/game/hunting/HuntingInputFixture.h"

#include "engine/core/Statics.h"
#include "engine/physics/CharacterController.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/hunting/FPSInputControllerMobile.h"
#include "kits/controls/HuntingControls.h"
#include "kits/controls/OnScreenButton.h"
#include "kits/fpskit/AmmoCounter.h"
#include "kits/fpskit/CharacterMotor.h"
#include "kits/fpskit/FirstPersonController.h"
#include "kits/fpskit/Gun.h"
#include "kits/fpskit/WeaponHandler.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>

namespace hunting_tests {
namespace {

using kits::controls::HuntingControls;
using kits::controls::OnScreenButton;
using kits::fpskit::FirstPersonController;
using kits::fpskit::Gun;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The regions on the 1280 x 720 screen, in GUI pixels (y down).
const eng::Vec2 InShootRegion{1180, 620}; // bottom-right corner, 200 square
// In screen pixels (y up) this is (1180, 620), while InShootRegion becomes (1180, 100). The two
// mirror each other, so a touch passed without screenPoint would land in the wrong region.
const eng::Vec2 InZoomRegion{1180, 100};  // top-right corner, 200 square

// Each flag takes away one group of parts, so a test can show what the controls do without it. The
// defaults give a complete hunt with ten bullets.
struct HuntSetup {
    int levelBullets = 10;
    bool armed = true;      // a weapon handler and a first-person controller
    bool wired = true;      // slider, texts, notice and fire button set
    bool fireButton = true; // the fire button object carries its component
};

// "Player" with its capsule, motor, first-person controller, weapon handler
// and the controls; its camera "Player/Main Camera" holds the rifle. The
// screen's parts sit under "Canvas".
void buildHunt(eng::Scene& s, const HuntSetup& setup) {
    eng::GameObject& player = s.createObject("Player");
    player.tag = "Player";
    // The parent makes the lookup paths "Player/Main Camera" and "Player/Main Camera/Rifle" that
    // the tests use.
    eng::GameObject& camera = s.createObject("Main Camera", &player);
    camera.tag = "MainCamera";
    camera.transform().setLocalPosition({0, 1.6f, 0});
    Gun& rifle = s.createObject("Rifle", &camera).addComponent<Gun>();
    // Ten steps match the slider's maximum of 10 below, so one slider unit is one step of the
    // scope.
    rifle.zoomSteps = 10;
    // Without these the controls still get built, but find neither a first-person controller nor a
    // weapon handler on their own object.
    if (setup.armed) {
        player.addComponent<eng::CharacterController>();
        player.addComponent<kits::fpskit::CharacterMotor>();
        player.addComponent<FirstPersonController>().view = &camera;
        player.addComponent<kits::fpskit::WeaponHandler>().playerCamera = &camera;
    }
    auto& controls = player.addComponent<FPSInputControllerMobile>();
    controls.levelBullets = setup.levelBullets;
    controls.touchMove = TouchScreenVal1({0, 0, 300, 300}, TouchPosition::BottomLeft);
    controls.touchAim = TouchScreenVal1({0, 0, 300, 300}, TouchPosition::Middle);
    // A 200 x 200 square in the bottom right corner covers x 1080 to 1280 and y 520 to 720 in GUI
    // pixels, which contains InShootRegion.
    controls.touchShoot = TouchScreenVal1({0, 0, 200, 200}, TouchPosition::BottomRight);
    controls.touchZoom = TouchScreenVal1({0, 0, 200, 200}, TouchPosition::TopRight);

    eng::GameObject& canvas = s.createObject("Canvas");
    auto& slider = s.createObject("ZoomSlider", &canvas).addComponent<eng::Slider>();
    slider.maxValue = 10.0f;
    eng::Ref<FPSInputControllerMobile> wiredTo(controls);
    // The slider calls changeZoom itself whenever its value changes, so a test that moves the
    // slider sees the scope step without running a frame.
    slider.onValueChanged = [wiredTo](float) {
        wiredTo->changeZoom();
    };
    auto& count = s.createObject("BulletText", &canvas).addComponent<eng::Text>();
    eng::GameObject& notice = s.createObject("NoBullet", &canvas);
    // The notice starts hidden; a refused shot is what shows it.
    notice.setActive(false);
    eng::GameObject& fire = s.createObject("FireButton", &canvas);
    if (setup.fireButton) {
        // The button starts disabled, so presses are refused until ActiveButton enables it.
        fire.addComponent<OnScreenButton>().setEnabled(false);
    }
    // The click is bound by method name, so this string has to match the name the controls answer
    // to.
    s.createObject("Activate", &canvas).addComponent<eng::Button>().bind(controls, "ActiveButton");
    // Unwired, the screen's objects still exist but the fields that refer to them stay unset, so
    // it is the unset field that gets tested and not an absent object.
    if (setup.wired) {
        controls.slider = &slider;
        controls.showBullet = &count;
        controls.NoBullet = &notice;
        controls.bulletButton = &fire;
    }
}

class MobileInputTest : public HuntingInputTest {
protected:
    // A test may open several hunts in turn: each starts with the controls
    // at rest (the presses of one engine's frames mean nothing to the next).
    void openHunt(HuntSetup setup = {}) {
        HuntingControls::reset();
        open([setup](eng::Scene& s) { buildHunt(s, setup); });
    }
    FPSInputControllerMobile& controls() {
        return *object("Player").getComponent<FPSInputControllerMobile>();
    }
    Gun& rifle() { return *object("Player/Main Camera/Rifle").getComponent<Gun>(); }
    std::string bulletText() { return object("Canvas/BulletText").getComponent<eng::Text>()->text; }
    eng::Slider& slider() { return *object("Canvas/ZoomSlider").getComponent<eng::Slider>(); }
    // The press goes into shared static state and is acted on by the next frame, so a caller has
    // to step one before checking anything.
    static void press(std::string_view button) { HuntingControls::pressButton(button); }
    // The finger is down for exactly one frame. Its release is set after that frame and is seen
    // only by the next one, so a caller that wants a second, separate tap steps a frame in
    // between.
    void tapAt(eng::Vec2 gui) {
        input().beginTouch(7, screenPoint(gui));
        frame();
        input().endTouch(7);
    }
};

TEST_F(MobileInputTest, TheHuntStartsLoadedUnzoomedAndAtSixtyFrames) {
    openHunt();
    // The count is a static member, filled from levelBullets when the hunt starts; it outlives the
    // scene and is read through the class.
    EXPECT_EQ(FPSInputControllerMobile::bulletCount, 10);
    EXPECT_EQ(bulletText(), "10");
    EXPECT_FALSE(controls().zoom);
    EXPECT_FALSE(active("Canvas/ZoomSlider"));
    EXPECT_EQ(eng::Time::state().targetFrameRate, 60);
    EXPECT_EQ(kits::fpskit::AmmoCounter::current(), &controls());
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(MobileInputTest, TheSticksAndJumpReachTheCharacter) {
    openHunt();
    HuntingControls::setAxis("Mouse X", 0.5f);
    HuntingControls::setAxis("Mouse Y", -0.25f);
    HuntingControls::setAxis("Horizontal", 0.5f);
    HuntingControls::setAxis("Vertical", -0.5f);
    // Jump comes from the engine's own input, while the sticks above are set through
    // HuntingControls; both have to reach the character in the same frame.
    input().pressKey("Jump");
    frame();
    auto& fps = *object("Player").getComponent<FirstPersonController>();
    auto& motor = *object("Player").getComponent<kits::fpskit::CharacterMotor>();
    EXPECT_EQ(fps.lookInput(), eng::Vec2(0.5f, -0.25f));
    // The stick's Horizontal goes to x and its Vertical to z, with y left at 0, because the
    // character moves on the ground plane.
    EXPECT_EQ(fps.moveInput(), eng::Vec3(0.5f, 0.0f, -0.5f));
    EXPECT_TRUE(motor.inputJump);
    input().releaseKey("Jump");
    frame();
    // The motor's flag follows the key and does not latch, so one frame after the release it is
    // off again.
    EXPECT_FALSE(motor.inputJump);
}

TEST_F(MobileInputTest, FireWithNoBulletShowsTheNoticeForTwoSecondsAndFiresNothing) {
    openHunt({.levelBullets = 0});
    press("Fire1");
    frame();
    EXPECT_EQ(log().count(std::string(FPSInputControllerMobile::DontShoot)), 1u);
    EXPECT_EQ(rifle().shotsFired(), 0);
    // A refused shot must leave the count at 0 and not take it to -1.
    EXPECT_EQ(FPSInputControllerMobile::bulletCount, 0);
    EXPECT_FALSE(active("Canvas/BulletText"));
    EXPECT_TRUE(active("Canvas/NoBullet"));
    // Two seconds are 128 frames of 1/64 s. The notice is still up after 127 of them and goes on
    // the 128th, and the times compare exactly because 1/64 has no rounding error.
    frames(127); // 1 s 63/64 after the press
    EXPECT_TRUE(active("Canvas/NoBullet"));
    frame(); // 2 s
    EXPECT_FALSE(active("Canvas/NoBullet"));
    EXPECT_FALSE(active("Canvas/BulletText")) << "the count stays hidden";
}

TEST_F(MobileInputTest, ASecondRefusedShotSchedulesAnotherHideAndTheFirstEndsTheNotice) {
    openHunt({.levelBullets = 0});
    press("Fire1");
    frame();
    // With the first press in frame 0, the second lands in frame 64. The hides then fall in frames
    // 128 and 192, since a new refusal does not move the earlier hide.
    frames(63);
    press("Fire1"); // counted 1 s after the first
    frame();
    EXPECT_EQ(log().count(std::string(FPSInputControllerMobile::DontShoot)), 2u);
    frames(63); // 1 s 63/64 after the first
    EXPECT_TRUE(active("Canvas/NoBullet"));
    frame();
    EXPECT_FALSE(active("Canvas/NoBullet")) << "gone at the first hide";
    // The first hide has already put the notice away, so it is shown by hand to give the second
    // hide something visible to do.
    object("Canvas/NoBullet").setActive(true);
    frames(64); // the second hide, 2 s after the second press
    EXPECT_FALSE(active("Canvas/NoBullet"));
}

TEST_F(MobileInputTest, WithOneBulletFireShootsAndShowsTheCountAfterTheShot) {
    openHunt({.levelBullets = 1});
    EXPECT_EQ(bulletText(), "1");
    press("Fire1");
    frame();
    EXPECT_EQ(rifle().shotsFired(), 1);
    EXPECT_EQ(FPSInputControllerMobile::bulletCount, 0);
    // The text is written after the bullet is taken, so the last shot shows 0 and not 1. The
    // notice has to wait for a shot that is actually refused.
    EXPECT_EQ(bulletText(), "0");
    EXPECT_TRUE(active("Canvas/BulletText"));
    EXPECT_FALSE(active("Canvas/NoBullet"));
    EXPECT_FALSE(log().contains(std::string(FPSInputControllerMobile::DontShoot)));

    frame();
    press("Fire1");
    frame();
    EXPECT_EQ(rifle().shotsFired(), 1) << "the last bullet is spent";
    EXPECT_TRUE(active("Canvas/NoBullet"));
}

TEST_F(MobileInputTest, AFingerHeldInTheShootRegionFiresEachFrameUntilTheRifleIsEmpty) {
    openHunt({.levelBullets = 3});
    const std::string refusal(FPSInputControllerMobile::DontShoot);
    input().beginTouch(7, screenPoint(InShootRegion));
    // With three bullets the frames give shots 1, 2, 3 and texts 2, 1, 0. The held finger fires
    // once per frame without being lifted.
    for (int shot = 1; shot <= 3; ++shot) {
        frame();
        EXPECT_EQ(rifle().shotsFired(), shot);
        EXPECT_EQ(bulletText(), std::to_string(3 - shot)) << "the count after each shot";
    }
    EXPECT_FALSE(log().contains(refusal));
    EXPECT_FALSE(active("Canvas/NoBullet"));

    // The first of these 60 frames finds the rifle empty and is refused; the other 59 must stay
    // silent. That leaves 59 + 68 = 127 frames after the refusal at the check below, and the 128th
    // hides the notice.
    frames(60); // the finger stays down
    EXPECT_EQ(rifle().shotsFired(), 3);
    EXPECT_EQ(FPSInputControllerMobile::bulletCount, 0);
    EXPECT_EQ(bulletText(), "0");
    EXPECT_EQ(log().count(refusal), 1u) << "one refusal for the one press";
    EXPECT_TRUE(active("Canvas/NoBullet"));
    EXPECT_FALSE(active("Canvas/BulletText")) << "hidden as for a refused Fire1";
    input().endTouch(7);
    frames(68); // 1 s 63/64 after the refusal
    EXPECT_TRUE(active("Canvas/NoBullet"));
    frame();
    EXPECT_FALSE(active("Canvas/NoBullet"));
}

// With the rifle empty each press in the shoot region is refused once, however
// long it is held: a tap, a hold, a finger that slides and rests again.
TEST_F(MobileInputTest, WithNoBulletEachPressInTheShootRegionIsRefusedOnce) {
    // One way of touching the region and the number of refusals it should log. `play` is run after
    // the hunt has been opened, so it acts on that hunt's input.
    struct Touching {
        const char* name;
        std::function<void()> play;
        std::size_t refusals;
    };
    // 30 pixels left of InShootRegion and 20 above it, still inside the 200 pixel corner square,
    // so the slide never leaves the region.
    const eng::Vec2 alsoInShootRegion = screenPoint({1150, 600});
    const Touching cases[] = {
        {"a tap", [this] { tapAt(InShootRegion); }, 1},
        {"a finger held for 1 s",
         [this] {
             input().beginTouch(7, screenPoint(InShootRegion));
             frames(64);
             input().endTouch(7);
             frame();
         },
         1},
        {"two taps",
         [this] {
             tapAt(InShootRegion);
             // This frame reads the first finger's release; the next touch with the same id then
             // counts as a new press.
             frame();
             tapAt(InShootRegion);
         },
         2},
        {"held, slid, held again",
         [this, alsoInShootRegion] {
             input().beginTouch(7, screenPoint(InShootRegion));
             frames(10);
             input().moveTouch(7, alsoInShootRegion);
             frame();
             frames(10); // at rest again: a new press
         },
         2},
    };
    for (const Touching& c : cases) {
        SCOPED_TRACE(c.name);
        openHunt({.levelBullets = 0});
        const std::string refusal(FPSInputControllerMobile::DontShoot);
        // Opening a hunt does not clear the log here, so refusals from earlier cases may still be
        // in it. The test compares the increase and not the total.
        const std::size_t refusalsBefore = log().count(refusal);
        c.play();
        EXPECT_EQ(log().count(refusal) - refusalsBefore, c.refusals);
        EXPECT_EQ(rifle().shotsFired(), 0);
        EXPECT_EQ(FPSInputControllerMobile::bulletCount, 0);
        EXPECT_TRUE(active("Canvas/NoBullet"));
    }
}

TEST_F(MobileInputTest, TheLastBulletGoesToTheShootRegionAndFire1InTheSameFrameIsRefused) {
    openHunt({.levelBullets = 1});
    // Both controls are set before the one frame that reads them. One bullet has to give one shot
    // and one refusal, with the count ending at 0 and not below.
    input().beginTouch(7, screenPoint(InShootRegion));
    press("Fire1");
    frame();
    EXPECT_EQ(rifle().shotsFired(), 1);
    EXPECT_EQ(FPSInputControllerMobile::bulletCount, 0);
    EXPECT_EQ(bulletText(), "0");
    EXPECT_EQ(log().count(std::string(FPSInputControllerMobile::DontShoot)), 1u);
    EXPECT_TRUE(active("Canvas/NoBullet"));
}

TEST_F(MobileInputTest, ATouchOutsideTheShootRegionFiresNothing) {
    openHunt();
    tapAt({640, 360});
    // This point is the shoot region's mirror image top to bottom, so code that mixed up y-up and
    // y-down coordinates would fire here.
    tapAt(InZoomRegion);
    EXPECT_EQ(rifle().shotsFired(), 0);
}

// The pause dialog stops the game (time scale 0); a shot under it would kill
// and start the bullet camera, which would start time again.
TEST_F(MobileInputTest, WhileTheGameIsStoppedNeitherFireControlDoesAnything) {
    struct Case {
        const char* name;
        int levelBullets;
        bool touch; // the shoot region, else "Fire1"
    };
    for (const Case c :
         {Case{"Fire1 with bullets", 3, false}, Case{"Fire1 with none", 0, false},
          Case{"the shoot region", 3, true}, Case{"the shoot region with none", 0, true}}) {
        SCOPED_TRACE(c.name);
        openHunt({.levelBullets = c.levelBullets});
        // The same action is played twice per case, once with time stopped and once with it
        // running, so the two halves differ in the time scale alone.
        auto fire = [&] {
            if (c.touch) {
                tapAt(InShootRegion);
            } else {
                press("Fire1");
                frame();
            }
        };
        const std::string refusal(FPSInputControllerMobile::DontShoot);
        const std::size_t refusalsBefore = log().count(refusal);
        // Frames still run at time scale 0 and the controls still get the input, so it is the
        // controls themselves that have to ignore it. Neither a shot nor a refusal may result.
        eng::Time::setTimeScale(0.0f);
        fire();
        EXPECT_EQ(rifle().shotsFired(), 0);
        EXPECT_EQ(FPSInputControllerMobile::bulletCount, c.levelBullets);
        EXPECT_FALSE(active("Canvas/NoBullet"));
        EXPECT_TRUE(active("Canvas/BulletText"));
        EXPECT_EQ(log().count(refusal), refusalsBefore);

        // Time runs for one frame with no new press. A press kept from the pause would fire here
        // and make the total two shots where one is expected below; the frame also reads the
        // release of the earlier tap.
        eng::Time::setTimeScale(1.0f);
        frame();
        fire();
        // Time running again, the control works: a shot, or the notice.
        EXPECT_EQ(rifle().shotsFired(), c.levelBullets > 0 ? 1 : 0);
        EXPECT_EQ(active("Canvas/NoBullet"), c.levelBullets == 0);
    }
}

TEST_F(MobileInputTest, Fire2AndAReleaseInTheZoomRegionEachFlipTheZoom) {
    // The zoom ends up on when exactly one of the two happens. With both, two flips cancel out:
    // off, on, off.
    const struct {
        bool fire2;
        bool release;
        bool zoomedAfter;
    } cases[] = {
        {true, false, true},
        {false, true, true},
        {true, true, false}, // two flips: back where it was, the scope toggled twice
        {false, false, false},
    };
    for (const auto& c : cases) {
        openHunt();
        // The finger rests in the zoom region in all the cases, so the last row also shows that
        // touching without letting go flips nothing.
        input().beginTouch(3, screenPoint(InZoomRegion));
        frame();
        if (c.release) {
            input().endTouch(3);
        }
        if (c.fire2) {
            press("Fire2");
        }
        frame();
        EXPECT_EQ(controls().zoom, c.zoomedAfter) << c.fire2 << c.release;
        EXPECT_EQ(rifle().zoomed(), c.zoomedAfter) << c.fire2 << c.release;
        // The slider may lag the zoom flag by a frame after Fire2, so one more frame passes before
        // its visibility is compared.
        frame();
        EXPECT_EQ(active("Canvas/ZoomSlider"), c.zoomedAfter) << c.fire2 << c.release;
    }
}

TEST_F(MobileInputTest, TheSliderFollowsAZoomRegionReleaseInItsFrameAndFire2AFrameLater) {
    openHunt();
    press("Fire2");
    frame();
    EXPECT_TRUE(controls().zoom);
    EXPECT_FALSE(active("Canvas/ZoomSlider"));
    frame();
    EXPECT_TRUE(active("Canvas/ZoomSlider"));

    // The scope is zoomed at this point, so the release turns it off, and the slider must be gone
    // in that same frame. After Fire2 above it needed a second frame.
    input().beginTouch(3, screenPoint(InZoomRegion));
    frame();
    input().endTouch(3);
    frame();
    EXPECT_FALSE(controls().zoom);
    EXPECT_FALSE(active("Canvas/ZoomSlider"));
}

TEST_F(MobileInputTest, TheSliderStepsTheScopeOnceForEachWholeUnitEitherWay) {
    openHunt();
    // The step is the slider's value rounded down. Going from 0.2 to 9.9 takes nine steps up, 9.9
    // to 1.5 takes eight down, and 1.5 to 1.99 takes none because both lie in the same unit.
    const struct {
        float value;
        int step;
    } moves[] = {{3.7f, 3}, {0.2f, 0}, {9.9f, 9}, {1.5f, 1}, {1.99f, 1}, {10.0f, 10}, {0.0f, 0}};
    for (const auto& m : moves) {
        slider().setValue(m.value);
        EXPECT_EQ(rifle().zoomStep(), m.step) << "slider at " << m.value;
    }
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(MobileInputTest, ChangeZoomWithoutASliderSaysSo) {
    openHunt({.wired = false});
    // Called directly, since the slider field is unset in this hunt. It has to report the problem
    // and leave the scope at step 0.
    controls().changeZoom();
    EXPECT_THAT(errors(), Contains(HasSubstr("changeZoom without a slider")));
    EXPECT_EQ(rifle().zoomStep(), 0);
}

TEST_F(MobileInputTest, ActiveButtonMakesTheFireButtonUsable) {
    openHunt();
    auto& fire = *object("Canvas/FireButton").getComponent<OnScreenButton>();
    // A disabled button answers false and passes no press on, which is why exactly one shot is
    // counted after the accepted press below.
    EXPECT_FALSE(fire.press());
    click("Canvas/Activate");
    EXPECT_TRUE(fire.enabled());
    EXPECT_TRUE(fire.press());
    frame();
    EXPECT_EQ(rifle().shotsFired(), 1);
    EXPECT_EQ(bulletText(), "9");
}

TEST_F(MobileInputTest, ActiveButtonOnAnObjectWithoutTheButtonNamesIt) {
    // The field is set but its object lacks the component, so the message has to give the object's
    // path for someone to find it in the scene.
    openHunt({.fireButton = false});
    click("Canvas/Activate");
    EXPECT_THAT(errors(), Contains(AllOf(HasSubstr("ActiveButton"),
                                         HasSubstr("Canvas/FireButton has no OnScreenButton"))));
}

TEST_F(MobileInputTest, MissingPartsAreNamedAndTheControlsGoOnWithoutThem) {
    openHunt({.levelBullets = 3, .armed = false, .wired = false});
    for (const char* part :
         {"no FirstPersonController", "no WeaponHandler", "slider is not set",
          "showBullet is not set", "NoBullet is not set", "bulletButton is not set"}) {
        EXPECT_THAT(errors(), Contains(AllOf(HasSubstr("FPSInputControllerMobile on 'Player'"),
                                             HasSubstr(part))))
            << part;
    }
    // The missing parts were reported when the hunt started. Using the controls for further frames
    // must add no error, or a badly wired scene would fill the log frame after frame.
    const std::size_t reported = errors().size();
    HuntingControls::setAxis("Mouse X", 1.0f);
    press("Fire1");
    press("Fire2");
    tapAt(InShootRegion);
    frame();
    EXPECT_EQ(errors().size(), reported) << "nothing more to say";
    // The zoom flag belongs to the controls and flips even with no weapon handler; firing needs
    // the handler, so the rifle stays silent.
    EXPECT_TRUE(controls().zoom);
    EXPECT_EQ(rifle().shotsFired(), 0);
}

TEST_F(MobileInputTest, ANegativeLevelCountIsReportedAndTheHuntStartsEmpty) {
    // The bad count is reported with its value and then replaced by 0, so the hunt behaves as one
    // that starts without bullets.
    openHunt({.levelBullets = -4});
    EXPECT_THAT(errors(), Contains(HasSubstr("levelBullets -4 is below 0")));
    EXPECT_EQ(FPSInputControllerMobile::bulletCount, 0);
    EXPECT_EQ(bulletText(), "0");
}

TEST_F(MobileInputTest, TheNoticeIsHiddenByItsTimedCallByName) {
    openHunt();
    object("Canvas/NoBullet").setActive(true);
    // The call is scheduled by name, so "SetFalse" has to stay callable under that string; no
    // error in the log shows the name was found. Half a second is 32 frames of 1/64 s.
    controls().invoke("SetFalse", 0.5f);
    frames(32);
    EXPECT_FALSE(active("Canvas/NoBullet"));
    EXPECT_THAT(errors(), IsEmpty());
}

// No engine is started here. The count is static and would carry over from one run to the next
// unless resetStatics put it back to 0.
TEST(BulletCountTest, TheCountResetsWithTheStatics) {
    FPSInputControllerMobile::bulletCount = 5;
    eng::resetStatics();
    EXPECT_EQ(FPSInputControllerMobile::bulletCount, 0);
}

} // namespace
} // namespace hunting_tests
