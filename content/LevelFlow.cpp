/*
 * Assembles the objects a level is played with and joins them through pointers and button
 * callbacks. The controller is made first, because the buttons of the play controls and dialogs
 * are bound to its manager and their panels are stored in its fields. Level data then passes
 * through allLevels, which merges, checks and sorts it, into addLevels, which fills three parallel
 * lists held by different components. Those lists must grow together and in index order, or a
 * level would get another one's time limit or objectives. levelIndices takes the same reading path
 * but makes no objects.
 */
#include "content/LevelFlow.h"

#include "content/AdPlacements.h"
#include "content/SceneKit.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/PelmoraNativeAd.h"
#include "game/ads/ShowSmartBanner.h"
#include "game/flow/LevelIntro.h"
#include "game/flow/LevelManger.h"
#include "game/flow/ObjectiveHandler.h"
#include "game/flow/TimeController.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

namespace content {
namespace {

// A whole day in seconds, 86400. It is the longest time limit the data may give and also the
// filler for an index without a level.
constexpr int maxTimeLimit = 24 * 60 * 60;
// Bounds the padding that a rule's level can cause: a level at 999 already makes 1000 entries in
// each of the three lists.
constexpr int maxLevelIndex = 999;
const eng::AudioClip LevelComplete{"LevelComplete"};
const eng::AudioClip LevelFail{"LevelFail"};

// Hidden unless the caller passes true, so the dialogs start closed while the control panels start
// open.
eng::GameObject& panel(eng::Scene& scene, eng::GameObject& canvas, std::string name,
                       bool active = false) {
    return addPanel(scene, &canvas, std::move(name), active);
}

// A dialog over the play screen, which stays in view dimmed beneath it.
eng::GameObject& dialogPanel(eng::Scene& scene, eng::GameObject& canvas, std::string name) {
    eng::GameObject& dialog = panel(scene, canvas, std::move(name));
    addBackdrop(dialog, DimBackdrop);
    return dialog;
}

// A button that hides `owner` after its operation ran, as the prompt and Play
// buttons close themselves.
void hideOnClick(eng::GameObject& button, eng::GameObject& owner) {
    // The listener holds a Ref and asks it for the object at each click, so an owner that is gone
    // by then is skipped. The button must already have its Button component, since the lookup is
    // used unchecked.
    button.getComponent<eng::Button>()->addListener([target = eng::Ref<eng::GameObject>(owner)] {
        if (eng::GameObject* o = target.get()) {
            o->setActive(false);
        }
    });
}

// A pair of references, so passing it by value copies no component. Both refer to components of
// the LevelController object and are valid just as long as it is.
struct Controller {
    GameManager1& manager;
    GameDialogs& dialogs;
};

// The manager reference is taken before the dialogs are added and used afterwards, so this relies
// on a component staying where it is when another is added to the same object.
Controller addLevelController(eng::Scene& scene) {
    eng::GameObject& holder = scene.createObject("LevelController");
    holder.addComponent<eng::AudioSource>();
    auto& manager = holder.addComponent<GameManager1>();
    auto& dialogs = holder.addComponent<GameDialogs>();
    manager.buttonSound = ButtonClick;
    dialogs.buttonSound = ButtonClick;
    dialogs.lvlComplete = LevelComplete;
    dialogs.lvlFail = LevelFail;
    return {manager, dialogs};
}

// Shared by the success, failed and paused dialogs, so restart and home do the same thing in each
// of them.
void addOutcomeButtons(eng::Scene& scene, eng::GameObject& dialog, GameManager1& manager) {
    addButton<&GameManager1::OnTapRestart>(scene, dialog, "RestartBtn", manager);
    addButton<&GameManager1::OnTapMain>(scene, dialog, "HomeBtn", manager);
}

// Makes each dialog hidden and stores it in the field through which the controller reaches it. A
// new dialog needs both steps, because building the panel alone does not tell the controller about
// it.
void addDialogs(eng::Scene& scene, eng::GameObject& canvas, Controller c) {
    eng::GameObject& success = dialogPanel(scene, canvas, "successPanel");
    addPanelAds(success, "success", "gameplay");
    addPlacement<PelmoraNativeAd>(addPanel(scene, &success, "NativeAd"), "success");
    // The manager keeps this button as well as receiving its clicks. The failed and paused dialogs
    // have no such button, so the way on to the next level is offered after a success alone.
    c.manager.ContinueBtn =
        &addButton<&GameManager1::OnTapNext>(scene, success, "ContinueBtn", c.manager);
    addOutcomeButtons(scene, success, c.manager);
    c.dialogs.successPanel = &success;

    eng::GameObject& failed = dialogPanel(scene, canvas, "failedPanel");
    addPanelAds(failed, "failure", "gameplay");
    addOutcomeButtons(scene, failed, c.manager);
    c.dialogs.failedPanel = &failed;

    eng::GameObject& paused = dialogPanel(scene, canvas, "pausedPanel");
    addPanelAds(paused, "pause", "gameplay");
    addButton<&GameManager1::OnTapResume>(scene, paused, "ResumeBtn", c.manager);
    addOutcomeButtons(scene, paused, c.manager);
    c.dialogs.pausedPanel = &paused;

    // The commercial break is also the panel the controller closes after an ad.
    eng::GameObject& commercial = dialogPanel(scene, canvas, "commercialpanel");
    addButton<&GameManager1::closeCAdds>(scene, commercial, "CloseBtn", c.manager);
    c.dialogs.commercialpanel = &commercial;
    c.manager.CAdd = &commercial;

    eng::GameObject& rate = dialogPanel(scene, canvas, "RatePanel");
    // No field of the manager or dialogs is given this panel, so its two buttons hide it
    // themselves.
    hideOnClick(addButton<&GameManager1::OnRated>(scene, rate, "RateBtn", c.manager), rate);
    hideOnClick(addButton<&GameManager1::OnLater>(scene, rate, "LaterBtn", c.manager), rate);
}

// Control panels start shown, while the Play and Pause buttons start hidden and are handed over to
// be shown later.
void addPlayControls(eng::Scene& scene, eng::GameObject& canvas, Controller c) {
    eng::GameObject& drivo = panel(scene, canvas, "DrivoCanvas", true);
    c.dialogs.DrivoCanvas = &drivo;
    // The same object as DrivoCanvas in the dialogs. Switching it through either field changes
    // what the other one sees.
    c.manager.obj1 = &drivo;
    c.dialogs.GameControls = &panel(scene, canvas, "GameControls", true);
    c.dialogs.mobileControls = &panel(scene, canvas, "mobileControls", true);

    eng::GameObject& play =
        addButton<&GameManager1::StartGame>(scene, canvas, "PlayButton", c.manager);
    play.setActive(false);
    // The button is its own owner here: a tap starts the game and takes the button off the screen,
    // so it cannot be tapped again until something shows it.
    hideOnClick(play, play);
    c.manager.PlayButton = &play;

    eng::GameObject& pause =
        addButton<&GameManager1::OnTapPause>(scene, canvas, "PauseBtn", c.manager);
    pause.setActive(false);
    c.dialogs.PauseBtn = &pause;

    eng::GameObject& attempt = panel(scene, canvas, "AttemptImage", true);
    c.manager.AttemptImage = &attempt;
}

// The match is exact, so "kill" in lower case is refused. The function returns nothing after the
// call to fail, and therefore depends on fail never coming back.
ObjectiveTypes objectiveType(const DataField& field) {
    const std::string type = field.text();
    if (type == "Secure") {
        return ObjectiveTypes::Secure;
    }
    if (type == "Kill") {
        return ObjectiveTypes::Kill;
    }
    if (type == "Rescue") {
        return ObjectiveTypes::Rescue;
    }
    field.fail(fmt::format("\"{}\" is not an objective type (Secure, Kill or Rescue)", type));
}

// The data file's levels, from "firstLevel" on (0 when absent).
std::vector<LevelEntry> fileLevels(const DataField& data) {
    // A level's index comes from its place in the array, not from a field of its own. With
    // firstLevel 10, five levels get 10 to 14, and inserting one at the front would shift all the
    // others up by one.
    const DataField levels = data["levels"];
    const int first = data.has("firstLevel") ? data["firstLevel"].wholeNumber(0, 99) : 0;
    std::vector<LevelEntry> entries;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const DataField level = levels[i];
        // The reference stays good while the level is read, because entries does not grow again
        // until the next pass. The same holds for plan within the objectives.
        LevelEntry& entry = entries.emplace_back();
        entry.index = first + static_cast<int>(i);
        entry.timeLimit = level["timeLimit"].wholeNumber(1, maxTimeLimit);
        for (const DataField& objective : level["objectives"].elements()) {
            LevelObjective& plan = entry.objectives.emplace_back();
            plan.type = objectiveType(objective["type"]);
            for (const DataField& target : objective["targets"].elements()) {
                plan.targets.push_back(target.text());
            }
        }
    }
    return entries;
}

// The file's levels and the scene's own, in index order. A level of the
// scene's own that the file also gives, or one that no list could hold, is
// a fault of the data.
std::vector<LevelEntry> allLevels(const DataField& data, std::span<const LevelEntry> more) {
    std::vector<LevelEntry> all = fileLevels(data);
    for (const LevelEntry& entry : more) {
        // The search covers all, which grows as entries are accepted, so two entries of the
        // scene's own with the same index are caught as well as a clash with the file.
        const bool taken = std::any_of(all.begin(), all.end(), [&entry](const LevelEntry& e) {
            return e.index == entry.index;
        });
        // Negative indices must be stopped here: addLevels converts the index to an unsigned size,
        // where -1 would become a huge number and the padding loop would run on until memory gave
        // out.
        if (taken || entry.index < 0 || entry.index > maxLevelIndex) {
            data["levels"].fail(fmt::format("level {} is also made by the scene's own rule, or "
                                            "lies outside 0..{}",
                                            entry.index, maxLevelIndex));
        }
        all.push_back(entry);
    }
    // addLevels can only append, so it needs ascending order. Given 12 before 10, it would put 12
    // in slot 12 and then 10 in slot 13. The sort also lets a scene's own levels lie below the
    // file's.
    std::sort(all.begin(), all.end(),
              [](const LevelEntry& a, const LevelEntry& b) { return a.index < b.index; });
    return all;
}

// One objective: its targets are named objects under the level's content root,
// made here as markers that the objective reveals.
Objective addObjective(eng::Scene& scene, eng::GameObject& root, const LevelObjective& plan) {
    // Each target becomes a hidden marker of that name under the level's root, flagged to be
    // disabled when the next objective comes. A plan without targets gives an objective with an
    // empty object list.
    Objective objective;
    objective.type = plan.type;
    for (const std::string& target : plan.targets) {
        AssociatedObject associated;
        associated.AObject = &addPanel(scene, &root, target, false);
        associated.DisableOnNext = true;
        objective.AsociatedObjects.push_back(associated);
    }
    return objective;
}

// Three lists in three components, treated as one table with a row per level index. size() reads
// just one of them, so it speaks for all three only while each row is added to all of them.
struct LevelLists {
    LevelManger& content;
    TimeController& timer;
    ObjectiveHandler& objectives;

    std::size_t size() const { return content.ActiveLevels.size(); }
    // A level index with nothing in it: no content root, no countdown.
    void addEmpty() {
        content.ActiveLevels.emplace_back();
        // The slot needs some number to keep the lists equally long, and the longest accepted
        // limit is used.
        timer.timeToCompleteLevels.push_back(maxTimeLimit);
        objectives.AllObjectives.emplace_back();
    }
};

// Per level: a content root, its time limit and its objectives. Level indices
// without a level keep empty entries, so every list is indexed by the level
// index itself.
void addLevels(eng::Scene& scene, LevelLists lists, const std::vector<LevelEntry>& levels) {
    eng::GameObject& holder = scene.createObject("Levels");
    for (const LevelEntry& level : levels) {
        // Fills the gap below the next level. Starting empty with level 10 first, it adds slots 0
        // to 9 and the level lands in slot 10; if 20 follows 14, it adds 15 to 19. Consecutive
        // levels add nothing.
        while (lists.size() < static_cast<std::size_t>(level.index)) {
            lists.addEmpty();
        }
        eng::GameObject& root =
            addPanel(scene, &holder, fmt::format("Level{}", level.index), false);
        lists.content.ActiveLevels.push_back(&root);
        lists.timer.timeToCompleteLevels.push_back(level.timeLimit);
        // This reference is used until the level's objectives are in. Nothing may be added to
        // AllObjectives in the meantime, as growth could move the entry.
        Level& objectiveList = lists.objectives.AllObjectives.emplace_back();
        for (const LevelObjective& objective : level.objectives) {
            objectiveList.All.push_back(addObjective(scene, root, objective));
        }
    }
}

// Carries the screen pieces from addLevelHud to addLevelRules, which hands them to the components
// that drive them. It holds references only; the scene's objects own the pieces.
struct LevelHud {
    eng::Text& statement;
    eng::Text& timer;
    eng::Text& timeUp;
    eng::Image& fade;
    eng::Text& hint;
    eng::GameObject& intro;
};

LevelHud addLevelHud(eng::Scene& scene, eng::GameObject& canvas) {
    eng::Text& statement = scene.createObject("Statement", &canvas).addComponent<eng::Text>();
    eng::Text& timer = scene.createObject("TimerText", &canvas).addComponent<eng::Text>();
    eng::GameObject& timeUpPanel = addPanel(scene, &canvas, "TimeUpPanel", false);
    eng::Text& timeUp = scene.createObject("TimeUpText", &timeUpPanel).addComponent<eng::Text>();
    eng::Image& fade = addPanel(scene, &canvas, "Fade", false).addComponent<eng::Image>();
    // Hidden panel and zero alpha are separate matters: once the panel is switched on, the image
    // stays invisible until its alpha is raised.
    fade.color.a = 0.0f;
    eng::GameObject& hintPanel = addPanel(scene, &canvas, "HintPanel", false);
    eng::Text& hint = scene.createObject("HintText", &hintPanel).addComponent<eng::Text>();
    eng::GameObject& intro = addPanel(scene, &canvas, "IntroPanel", false);
    return {statement, timer, timeUp, fade, hint, intro};
}

// Makes the texts and images first, since the level manager, timer, objectives and intro are each
// given pointers to them.
LevelManger& addLevelRules(eng::Scene& scene, eng::GameObject& canvas, eng::GameObject& camera,
                           const DataField& data, std::span<const LevelEntry> moreLevels) {
    const LevelHud hud = addLevelHud(scene, canvas);

    auto& content = addScreen<LevelManger>(scene, "LevelManager");
    content.textStatment = &hud.statement;
    content.clip = eng::AudioClip{"LevelStart"};
    auto& timer = scene.createObject("LevelTimer").addComponent<TimeController>();
    timer.timecounterText = &hud.timer;
    timer.TimeUptext = &hud.timeUp;
    auto& objectives = scene.createObject("Objectives").addComponent<ObjectiveHandler>();
    objectives.toFade = &hud.fade;
    objectives.lastcheckpointtext = &hud.hint;
    addLevels(scene, {content, timer, objectives}, allLevels(data, moreLevels));

    auto& intro = scene.createObject("Intro").addComponent<LevelIntro>();
    intro.Cam = &camera;
    intro.ToEnable.push_back(&hud.intro);
    // Whole seconds from 0 to 60, where 0 means an intro without delay.
    intro.delay = static_cast<float>(data["introSeconds"].wholeNumber(0, 60));
    return content;
}

} // namespace

LevelFlow addLevelFlowWithoutRules(eng::Scene& scene) {
    Controller controller = addLevelController(scene);
    eng::GameObject& canvas = scene.createObject("Canvas");
    addAdsFacade(scene);
    addPlacement<ShowSmartBanner>(scene.createObject("GameplayBanner", &canvas), "gameplay");
    addPlayControls(scene, canvas, controller);
    addDialogs(scene, canvas, controller);
    // The levels member is left out and so keeps its default of null, which tells callers that
    // there are no content roots.
    return {controller.manager, controller.dialogs, canvas};
}

// Uses allLevels just as the build does, so a clash or a bad time limit is reported here too. The
// intro length is not read, as it belongs to no level.
std::vector<int> levelIndices(std::string_view dataFile, std::span<const LevelEntry> moreLevels) {
    const DataField data = DataFile::load(dataFile).root();
    std::vector<int> indices;
    for (const LevelEntry& level : allLevels(data, moreLevels)) {
        indices.push_back(level.index);
    }
    return indices;
}

LevelFlow addLevelFlow(eng::Scene& scene, eng::GameObject& camera, std::string_view dataFile,
                       std::span<const LevelEntry> moreLevels) {
    // Loaded before anything is made, so a file that cannot be read stops the build while the
    // scene is still untouched.
    const DataField data = DataFile::load(dataFile).root();
    LevelFlow flow = addLevelFlowWithoutRules(scene);
    flow.levels = &addLevelRules(scene, flow.canvas, camera, data, moreLevels);
    return flow;
}

} // namespace content
