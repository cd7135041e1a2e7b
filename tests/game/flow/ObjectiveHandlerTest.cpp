/*
 * Plays levels of an ObjectiveHandler inside the gameplay scene and checks which objects are
 * shown, how many reports are still due, how opaque the overlay is and whether success was
 * requested. Plans written as names become hidden objects and entries of AllObjectives; once Play
 * is pressed, InitObjeiveMech begins the first objective. Reports and button clicks then advance
 * Progress at once, while the fade and the switch of objects need frames to run. Tests that break
 * the wiring do it inside the scene builder, before the first frame.
 */
#include "tests/game/flow/LevelSceneFixture.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/ObjectiveHandler.h"
#include "kits/actioncam/ActionCamHit.h"

#include <optional>
#include <string>
#include <vector>

namespace {

using testing_support::LevelSceneTest;

// One objective as a test writes it: its kind and its objects, made hidden
// under "World" with the given names; a name ending in '*' is kept when the
// next objective begins.
struct ObjectivePlan {
    ObjectiveTypes type;
    std::vector<std::string> objects;
};
using LevelPlan = std::vector<ObjectivePlan>;

// The helpers go through ObjectiveHandler::instance and object paths, so they work only after a
// scene holding the tracker has been started.
class ObjectiveHandlerTest : public LevelSceneTest {
protected:
    // A tracker whose AllObjectives hold `levels`, a transparent overlay and
    // a hint line in a hidden panel, with buttons that set the hint.
    static Build tracker(std::vector<LevelPlan> levels, bool overlayShown = true) {
        // The plans are captured by value because the builder is stored in the scene registry and
        // runs later, when the scene loads.
        return [levels, overlayShown](eng::Scene& scene, eng::GameObject& canvas) {
            eng::GameObject& holder = scene.createObject("Objectives");
            auto& handler = holder.addComponent<ObjectiveHandler>();
            eng::GameObject& world = scene.createObject("World");
            for (const LevelPlan& plan : levels) {
                // The position in `levels` is the level index: with nine plans, level 8 reads the
                // last one.
                handler.AllObjectives.push_back(level(scene, world, plan));
            }
            eng::GameObject& fade = panel(scene, canvas, "Fade", overlayShown);
            auto& overlay = fade.addComponent<eng::Image>();
            // Alpha starts at zero, so a positive value later on shows that a transition has
            // begun.
            overlay.color = {0, 0, 0, 0};
            handler.toFade = &overlay;
            eng::GameObject& hint = panel(scene, canvas, "HintPanel");
            auto& line = scene.createObject("HintText", &hint).addComponent<eng::Text>();
            // A text is already there so that the button expecting an empty hint has to clear it.
            line.text = "old hint";
            handler.lastcheckpointtext = &line;
            eng::GameObject& buttons = scene.createObject("Buttons", &canvas);
            // settextontext is overloaded, and a template argument declared `auto` cannot pick an
            // overload; the cast selects the one without arguments.
            button<static_cast<void (ObjectiveHandler::*)()>(&ObjectiveHandler::settextontext)>(
                scene, buttons, "NoHintBtn", handler);
            button<static_cast<void (ObjectiveHandler::*)(std::string)>(
                &ObjectiveHandler::settextontext)>(scene, buttons, "HintBtn", handler,
                                                   {std::string("Find the truck")});
            // Calls Progressed directly, so an objective can be finished without any report.
            button<&ObjectiveHandler::Progressed>(scene, buttons, "SkipBtn", handler);
        };
    }
    // Turns a plan into a Level. "Deer2*" becomes an object named "Deer2" whose flag is false, so
    // it stays visible later; "Deer0" gets true and is hidden at the next switch.
    static Level level(eng::Scene& scene, eng::GameObject& world, const LevelPlan& plan) {
        Level made;
        for (const ObjectivePlan& o : plan) {
            Objective objective{o.type, {}};
            // The name is copied, since the marker is cut off and the plan itself is const.
            for (std::string name : o.objects) {
                const bool kept = !name.empty() && name.back() == '*';
                if (kept) {
                    name.pop_back();
                }
                // The objects start hidden, so finding one shown means the handler activated it.
                objective.AsociatedObjects.push_back({!kept, &panel(scene, world, name)});
            }
            made.All.push_back(objective);
        }
        return made;
    }

    ObjectiveHandler& handler() { return *ObjectiveHandler::instance; }
    void report() { handler().EnemyKilled(); }
    void reports(int n) {
        for (int i = 0; i < n; ++i) {
            report();
        }
    }
    bool shown(const std::string& name) { return active("World/" + name); }
    // Also readable while the overlay is inactive, which lets tests check the final alpha after it
    // has been hidden.
    float alpha() { return object("Canvas/Fade").getComponent<eng::Image>()->color.a; }
    // Starts playing and the level's objectives, as the intro's end does.
    void startTracking(int level, std::vector<LevelPlan> levels, bool overlayShown = true) {
        startPlaying(level, tracker(std::move(levels), overlayShown));
        // Has to follow startPlaying: the handler exists only once the scene is loaded, and time
        // stands still until Play.
        handler().InitObjeiveMech();
    }
};

// Needs three reports, then shows the truck, hides Deer0 and Deer1 and leaves Deer2 standing.
const LevelPlan ThreeDeersThenTheTruck{{ObjectiveTypes::Kill, {"Deer0", "Deer1", "Deer2*"}},
                                       {ObjectiveTypes::Secure, {"Truck"}}};

TEST_F(ObjectiveHandlerTest, AKillObjectiveNeedsOneReportPerObject) {
    startTracking(0, {ThreeDeersThenTheTruck});
    EXPECT_EQ(handler().Enemies, 3);
    EXPECT_TRUE(shown("Deer0") && shown("Deer1") && shown("Deer2"));
    EXPECT_FALSE(shown("Truck"));

    reports(2);
    // Ten frames leave room for a transition started too early to show in the alpha.
    frames(10);
    EXPECT_EQ(handler().Enemies, 1);
    EXPECT_EQ(handler().Progress, 0);
    EXPECT_EQ(alpha(), 0.0f) << "no transition yet";

    report();
    // Progress moves within the third report itself; the overlay needs a frame before its alpha
    // changes.
    EXPECT_EQ(handler().Progress, 1);
    frames(1);
    EXPECT_GT(alpha(), 0.0f) << "the third report starts the transition";
    EXPECT_FALSE(successPending());
}

TEST_F(ObjectiveHandlerTest, FadesInForASecondSwitchesAtFullOpacityAndFadesOut) {
    startTracking(0, {ThreeDeersThenTheTruck});
    reports(3);
    // The fade-in lasts one second, so 0.9 s gives an alpha of 0.9. The tolerance of 0.03 is a
    // little under two frames at 60 per second.
    seconds(0.9);
    EXPECT_NEAR(alpha(), 0.9f, 0.03f);
    EXPECT_FALSE(shown("Truck")) << "not before full opacity";
    EXPECT_TRUE(shown("Deer0"));

    manager().OnTapPause();
    seconds(2);
    EXPECT_NEAR(alpha(), 0.9f, 0.03f) << "the fade stands still while paused";
    manager().OnTapResume();

    // 0.9 + 0.12 = 1.02 s of running time: just past full opacity, where the objects switch, and
    // into the fade-out.
    seconds(0.12);
    EXPECT_GT(alpha(), 0.9f);
    EXPECT_TRUE(shown("Truck"));
    EXPECT_FALSE(shown("Deer0"));
    EXPECT_FALSE(shown("Deer1"));
    EXPECT_TRUE(shown("Deer2")) << "kept: not DisableOnNext";
    EXPECT_EQ(handler().Enemies, 0) << "a Secure objective sets no count";

    // At 1.82 s in all, about 0.18 of the opacity is left; the 0.25 s further below passes the end
    // at two seconds.
    seconds(0.8);
    EXPECT_TRUE(active("Canvas/Fade"));
    EXPECT_GT(alpha(), 0.1f);
    EXPECT_LT(alpha(), 0.3f);
    seconds(0.25);
    EXPECT_EQ(alpha(), 0.0f);
    EXPECT_FALSE(active("Canvas/Fade")) << "the overlay goes once clear";
}

TEST_F(ObjectiveHandlerTest, TheNextKillObjectiveSetsItsOwnCount) {
    startTracking(0, {{{ObjectiveTypes::Kill, {"Deer0"}},
                       {ObjectiveTypes::Kill, {"Wolf0", "Wolf1"}},
                       {ObjectiveTypes::Secure, {"Truck"}}}});
    report();
    // The new count is set at the switch, one second after the report, so 1.1 s is enough to see
    // it.
    seconds(1.1);
    EXPECT_EQ(handler().Enemies, 2);
    EXPECT_TRUE(shown("Wolf0") && shown("Wolf1"));
    // Brings the total to 2.1 s, so the fade-out has ended before the next reports arrive.
    seconds(1);
    reports(2);
    EXPECT_EQ(handler().Progress, 2);
}

TEST_F(ObjectiveHandlerTest, AReportDuringASecureObjectiveOnlyRearmsTheActionCamera) {
    startTracking(0, {{{ObjectiveTypes::Secure, {"Site"}}, {ObjectiveTypes::Kill, {"Deer0"}}}});
    // The flag is static; clearing it first means a later true comes from this report.
    kits::actioncam::ActionCamHit::rearm = false;
    report();
    seconds(2);
    EXPECT_EQ(handler().Progress, 0);
    // The count is already zero here, and the report must not take it below that.
    EXPECT_EQ(handler().Enemies, 0);
    EXPECT_EQ(alpha(), 0.0f);
    EXPECT_FALSE(shown("Deer0"));
    EXPECT_FALSE(successPending());

    // Together with the two seconds above this makes 2.9 s, just short of the delay; the next step
    // reaches 3.05 s.
    seconds(0.9);
    EXPECT_FALSE(kits::actioncam::ActionCamHit::rearm);
    seconds(0.15);
    EXPECT_TRUE(kits::actioncam::ActionCamHit::rearm) << "re-armed 3 s after the report";
}

TEST_F(ObjectiveHandlerTest, TheRearmWaitsForTimeToRun) {
    startTracking(0, {ThreeDeersThenTheTruck});
    kits::actioncam::ActionCamHit::rearm = false;
    manager().OnTapPause();
    report();
    // The delay runs on game time, so five paused seconds use up none of it and the full three
    // seconds still follow the resume.
    seconds(5);
    EXPECT_FALSE(kits::actioncam::ActionCamHit::rearm);
    manager().OnTapResume();
    seconds(3.05);
    EXPECT_TRUE(kits::actioncam::ActionCamHit::rearm);
}

TEST_F(ObjectiveHandlerTest, AfterTheLastObjectiveSuccessIsRequested) {
    startTracking(0, {{{ObjectiveTypes::Kill, {"Deer0"}}, {ObjectiveTypes::Kill, {"Wolf0"}}}});
    report();
    // Lets the first transition finish, one second in and one second out, before the last
    // objective is completed.
    seconds(2.5);
    report();
    // Progress now equals the number of objectives, which is what leads to the success request
    // instead of another fade.
    EXPECT_EQ(handler().Progress, 2);
    EXPECT_TRUE(successPending());
    EXPECT_FALSE(active("Canvas/PauseBtn"));
    // 4.9 s and then 5.05 s bracket the five-second delay before the success panel opens.
    seconds(4.9);
    EXPECT_FALSE(active("Canvas/successPanel"));
    seconds(0.15);
    EXPECT_TRUE(active("Canvas/successPanel"));

    // A late report must neither advance Progress nor request success a second time, nor log an
    // error.
    report();
    EXPECT_EQ(handler().Progress, 2) << "nothing left to count";
    EXPECT_FALSE(successPending());
    EXPECT_EQ(errorCount(), 0u);
}

class RoadClearing : public ObjectiveHandlerTest,
                     public ::testing::WithParamInterface<std::vector<LevelPlan>> {};

// At level index 8 one report is enough, even where the plan lists three deer, an objective that
// is not a Kill, or nothing at all.
TEST_P(RoadClearing, SucceedsOnTheFirstReportWhateverTheListHolds) {
    startPlaying(8, tracker(GetParam()));
    handler().InitObjeiveMech();
    report();
    EXPECT_TRUE(successPending());
    seconds(5.05);
    EXPECT_TRUE(active("Canvas/successPanel"));
}
// Nine entries make index 8 the last valid one; the empty list at the end has no entry for it.
INSTANTIATE_TEST_SUITE_P(
    Lists, RoadClearing,
    ::testing::Values(std::vector<LevelPlan>(9, ThreeDeersThenTheTruck),
                      std::vector<LevelPlan>(9, LevelPlan{{ObjectiveTypes::Secure, {"Road"}}}),
                      std::vector<LevelPlan>(9, LevelPlan{{ObjectiveTypes::Rescue, {}}}),
                      std::vector<LevelPlan>(9, LevelPlan{}), // no objectives (reported)
                      std::vector<LevelPlan>{}));             // no entry (reported)

TEST_F(ObjectiveHandlerTest, ProgressedFinishesAnyObjectiveBehindTheOverlay) {
    startTracking(0,
                  {{{ObjectiveTypes::Secure, {"Site"}}, {ObjectiveTypes::Rescue, {"Stretcher"}}}},
                  /*overlayShown=*/false);
    click("Canvas/Buttons/SkipBtn");
    EXPECT_EQ(handler().Progress, 1);
    EXPECT_TRUE(active("Canvas/Fade")) << "the overlay is shown for the transition";
    // 1.05 s lies just after the switch at full opacity; the second wait, 2.1 s in all, lies just
    // after the overlay has gone.
    seconds(1.05);
    EXPECT_TRUE(shown("Stretcher"));
    EXPECT_FALSE(shown("Site"));
    seconds(1.05);
    EXPECT_FALSE(active("Canvas/Fade"));

    EXPECT_FALSE(successPending());
    // Finishing the last objective requests success immediately, without waiting for a fade.
    click("Canvas/Buttons/SkipBtn");
    EXPECT_TRUE(successPending());
}

// A button under "Canvas/Buttons" and the hint text expected after clicking it.
struct Hint {
    std::string button;
    std::string text;
};
class HintLine : public ObjectiveHandlerTest, public ::testing::WithParamInterface<Hint> {};

TEST_P(HintLine, ShowsThePanelAfterATenthOfASecondAndHidesItAfterFive) {
    startTracking(0, {ThreeDeersThenTheTruck});
    click("Canvas/Buttons/" + GetParam().button);
    // The text changes with the click, while the panel is still hidden.
    EXPECT_EQ(object("Canvas/HintPanel/HintText").getComponent<eng::Text>()->text, GetParam().text);
    EXPECT_FALSE(active("Canvas/HintPanel"));
    seconds(0.12);
    EXPECT_TRUE(active("Canvas/HintPanel"));
    // 4.92 s after the click the panel is still up, and at 5.02 s it is gone. The five seconds
    // therefore count from the click; counted from its appearance they would end at 5.1 s.
    seconds(4.8);
    EXPECT_TRUE(active("Canvas/HintPanel"));
    seconds(0.1);
    EXPECT_FALSE(active("Canvas/HintPanel"));
}
INSTANTIATE_TEST_SUITE_P(Texts, HintLine,
                         ::testing::Values(Hint{"NoHintBtn", ""},
                                           Hint{"HintBtn", "Find the truck"}));

// `error` is only the part of the message that follows the level index.
struct BadLevel {
    int level;
    std::vector<LevelPlan> levels;
    std::string error;
};
class LevelWithoutObjectives : public ObjectiveHandlerTest,
                               public ::testing::WithParamInterface<BadLevel> {};

TEST_P(LevelWithoutObjectives, IsReportedAndLeftAlone) {
    const BadLevel& c = GetParam();
    startTracking(c.level, c.levels);
    const std::string expected =
        "ObjectiveHandler on 'Objectives': level index " + std::to_string(c.level) + " " + c.error;
    // Comparing the whole list also proves that starting the level logs exactly one error.
    EXPECT_EQ(log().texts(eng::LogLevel::Error), std::vector<std::string>{expected});
    kits::actioncam::ActionCamHit::rearm = false;
    report();
    click("Canvas/Buttons/SkipBtn");
    seconds(3.05);
    EXPECT_EQ(handler().Progress, 0);
    EXPECT_FALSE(successPending());
    EXPECT_FALSE(active("World/Deer0"));
    EXPECT_EQ(alpha(), 0.0f);
    EXPECT_TRUE(kits::actioncam::ActionCamHit::rearm) << "the report still re-arms";
    // One error each from InitObjeiveMech, the report and the skip click.
    EXPECT_EQ(errorCount(), 3u) << "each call names the level";
}
// The first two rows have no entry at their index; the last has one that is empty, which gets a
// different message.
INSTANTIATE_TEST_SUITE_P(
    Tables, LevelWithoutObjectives,
    ::testing::Values(
        BadLevel{2, {ThreeDeersThenTheTruck}, "has no entry in AllObjectives (length 1)"},
        BadLevel{-1, {ThreeDeersThenTheTruck}, "has no entry in AllObjectives (length 1)"},
        BadLevel{1, {ThreeDeersThenTheTruck, {}}, "has no objectives in AllObjectives"}));

TEST_F(ObjectiveHandlerTest, AnObjectiveObjectLeftUnassignedIsReported) {
    startPlaying(0, [](eng::Scene& scene, eng::GameObject& canvas) {
        tracker({ThreeDeersThenTheTruck})(scene, canvas);
        auto* handler = scene.findByPath("Objectives")->getComponent<ObjectiveHandler>();
        // Cleared while the scene is being built, so the handler never starts with the full list.
        handler->AllObjectives[0].All[0].AsociatedObjects[1].AObject = nullptr;
    });
    handler().InitObjeiveMech();
    EXPECT_EQ(log().texts(eng::LogLevel::Error),
              std::vector<std::string>{"ObjectiveHandler on 'Objectives': level index 0, "
                                       "objective 0: AsociatedObjects[1] has no object to show"});
    EXPECT_TRUE(shown("Deer0") && shown("Deer2"));
    // The count follows the listed entries, not the objects that could be shown, so the gap still
    // counts.
    EXPECT_EQ(handler().Enemies, 3);
}

TEST_F(ObjectiveHandlerTest, WithoutAnOverlayTheObjectivesSwitchUnfaded) {
    startPlaying(0, [](eng::Scene& scene, eng::GameObject& canvas) {
        tracker({ThreeDeersThenTheTruck})(scene, canvas);
        scene.findByPath("Objectives")->getComponent<ObjectiveHandler>()->toFade = nullptr;
    });
    handler().InitObjeiveMech();
    reports(3);
    // One frame is enough here, where the faded switch takes a second.
    frames(1);
    EXPECT_TRUE(shown("Truck"));
    EXPECT_FALSE(shown("Deer0"));
    // Further frames check that the missing overlay is reported once and not on every frame.
    frames(5);
    EXPECT_EQ(log().texts(eng::LogLevel::Error),
              std::vector<std::string>{"ObjectiveHandler on 'Objectives': level index 0: no "
                                       "overlay to fade (toFade is not assigned); switching "
                                       "objectives without a fade"});
}

} // namespace
