/*
 * Steps through the objectives of one level. InitObjeiveMech() shows the first; after that
 * EnemyKilled() or Progressed() raises Progress and either requests success or starts a
 * transition. update() carries the transition over several frames: the overlay fades in,
 * switchObjectives() exchanges the scene objects while it is opaque, and it fades out again.
 * Progress therefore already names the next objective while the old objects are still shown.
 * start() must run before InitObjeiveMech(), as it reads the level index and clears Started.
 */
#include "game/flow/ObjectiveHandler.h"

#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "game/flow/GameManager1.h"
#include "game/state/Counting.h"
#include "game/state/GlobalScripts.h"
#include "game/state/MissionKinds.h"
#include "kits/actioncam/ActionCamHit.h"

#include <algorithm>

namespace {
constexpr float RearmDelay = 3.0f;
constexpr float HintShowAfter = 0.1f;
constexpr float HintHideAfter = 5.0f;
constexpr float LastHintShowAfter = 3.0f;
constexpr float LastHintHideAfter = 15.0f;
constexpr float Opaque = 1.0f;
constexpr float Clear = 0.0f;
} // namespace

std::string ObjectiveHandler::where() const {
    return "ObjectiveHandler on '" + gameObject().path() + "': level index " +
           std::to_string(currentLevel);
}

void ObjectiveHandler::awake() {
    instance = this;
    take(*this);
}

void ObjectiveHandler::start() {
    Started = false;
    // A copy: later changes of the global index, as by Btn_Next, do not alter the level tracked
    // here.
    currentLevel = GlobalScripts::CurrLevelIndex;
}

void ObjectiveHandler::update() {
    if (!Started || !fading) {
        return;
    }
    eng::Image* overlay = toFade.get();
    if (overlay == nullptr) {
        switchWithoutOverlay();
    } else if (fadeIn) {
        fadeInStep(*overlay);
    } else if (fadeOut) {
        fadeOutStep(*overlay);
    }
}

const std::vector<Objective>* ObjectiveHandler::levelObjectives() const {
    const auto levels = AllObjectives.size();
    if (currentLevel < 0 || static_cast<std::size_t>(currentLevel) >= levels) {
        eng::Debug::logError(where() + " has no entry in AllObjectives (length " +
                             std::to_string(levels) + ")");
        return nullptr;
    }
    const std::vector<Objective>& objectives =
        AllObjectives[static_cast<std::size_t>(currentLevel)].All;
    if (objectives.empty()) {
        eng::Debug::logError(where() + " has no objectives in AllObjectives");
        return nullptr;
    }
    return &objectives;
}

int ObjectiveHandler::objectiveCount() const {
    const std::vector<Objective>* objectives = levelObjectives();
    return objectives != nullptr ? static_cast<int>(objectives->size()) : 0;
}

// Past the last objective there is none: reports then change nothing.
const Objective* ObjectiveHandler::currentObjective() const {
    const std::vector<Objective>* objectives = levelObjectives();
    if (objectives == nullptr || Progress < 0 ||
        static_cast<std::size_t>(Progress) >= objectives->size()) {
        return nullptr;
    }
    return &(*objectives)[static_cast<std::size_t>(Progress)];
}

void ObjectiveHandler::InitObjeiveMech() {
    Progress = 0;
    const Objective* first = currentObjective();
    // Started is not set without a first objective, so update() stays idle.
    if (first == nullptr) {
        return;
    }
    Started = true;
    countKillTargets(*first);
    showObjects(*first);
}

void ObjectiveHandler::EnemyKilled() {
    // Scheduled before any filtering, so a report that counts for no objective still rearms
    // ActionCamHit after three seconds.
    invoke<&ObjectiveHandler::setcheck>(RearmDelay);
    // The road clearing succeeds on any report, whatever its objectives.
    if (MissionKinds::is(currentLevel, Mission::RoadClearing)) {
        requestSuccess();
    }
    const Objective* objective = currentObjective();
    if (objective == nullptr || objective->type != ObjectiveTypes::Kill) {
        return;
    }
    // A Kill objective with three associated objects starts at 3 and finishes on the third report.
    // With an empty list it starts at 0, drops to -1 and finishes on the first.
    Enemies -= 1;
    if (Enemies > 0) {
        return;
    }
    finishObjective();
}

void ObjectiveHandler::finishObjective() {
    Progress = countOneMore(Progress);
    // After the last objective no transition starts, so its objects stay as they are while success
    // is requested.
    if (Progress < objectiveCount()) {
        startTransition();
    } else {
        requestSuccess();
    }
}

void ObjectiveHandler::Progressed() {
    // Without this guard a missing table would count as zero objectives, and Progress 1 would be
    // enough to request success.
    if (levelObjectives() == nullptr) {
        return;
    }
    Progress = countOneMore(Progress);
    if (Progress >= objectiveCount()) {
        requestSuccess();
        return;
    }
    // fadeOutStep deactivates the overlay's object at the end of a fade, so it is made active
    // again for the next one.
    if (eng::Image* overlay = toFade.get()) {
        overlay->gameObject().setActive(true);
    }
    startTransition();
}

// The overlay's alpha is not reset: started during a fade-out, the new fade-in continues from the
// value reached.
void ObjectiveHandler::startTransition() {
    fading = true;
    fadeIn = true;
    fadeOut = false;
}

void ObjectiveHandler::fadeInStep(eng::Image& overlay) {
    if (overlay.color.a < Opaque) {
        // Adding the frame time makes a fade from clear to opaque last about one second. The clamp
        // stops an overshoot: 0.98 plus a frame of 0.03 gives 1, not 1.01.
        overlay.color.a = std::min(Opaque, overlay.color.a + eng::Time::deltaTime());
    }
    if (overlay.color.a >= Opaque) {
        // Changed before the switch, so the switch runs once per fade and a transition started
        // from within it would not be overwritten.
        fadeIn = false;
        fadeOut = true;
        switchObjectives();
    }
}

void ObjectiveHandler::fadeOutStep(eng::Image& overlay) {
    if (overlay.color.a > Clear) {
        overlay.color.a = std::max(Clear, overlay.color.a - eng::Time::deltaTime());
    }
    if (overlay.color.a <= Clear) {
        fading = false;
        fadeIn = false;
        fadeOut = false;
        overlay.gameObject().setActive(false);
    }
}

// Without an overlay the objectives still move on, only unfaded.
void ObjectiveHandler::switchWithoutOverlay() {
    eng::Debug::logError(where() + ": no overlay to fade (toFade is not assigned); "
                                   "switching objectives without a fade");
    // Cleared here because update() would otherwise log the error and switch again on every frame.
    fading = false;
    fadeIn = false;
    fadeOut = false;
    switchObjectives();
}

// Behind the fully opaque overlay: the finished objective's objects go, the
// next one's come.
void ObjectiveHandler::switchObjectives() {
    const std::vector<Objective>* objectives = levelObjectives();
    if (objectives == nullptr) {
        return;
    }
    // Progress was raised before the fade, so at Progress 2 the objects of objective 1 go. Hiding
    // precedes showing, which keeps an object active that both objectives list.
    const int previous = Progress - 1;
    if (previous >= 0 && static_cast<std::size_t>(previous) < objectives->size()) {
        hideFinishedObjects((*objectives)[static_cast<std::size_t>(previous)]);
    }
    if (const Objective* next = currentObjective()) {
        showObjects(*next);
        countKillTargets(*next);
    }
}

void ObjectiveHandler::showObjects(const Objective& objective) const {
    for (std::size_t i = 0; i < objective.AsociatedObjects.size(); ++i) {
        if (eng::GameObject* object = objective.AsociatedObjects[i].AObject.get()) {
            object->setActive(true);
        } else {
            eng::Debug::logError(where() + ", objective " + std::to_string(Progress) +
                                 ": AsociatedObjects[" + std::to_string(i) +
                                 "] has no object to show");
        }
    }
}

void ObjectiveHandler::hideFinishedObjects(const Objective& objective) {
    for (const AssociatedObject& associated : objective.AsociatedObjects) {
        eng::GameObject* object = associated.AObject.get();
        // Objects without DisableOnNext stay visible in later objectives. Empty slots are passed
        // over silently, as showObjects already reported them.
        if (associated.DisableOnNext && object != nullptr) {
            object->setActive(false);
        }
    }
}

void ObjectiveHandler::countKillTargets(const Objective& objective) {
    if (objective.type == ObjectiveTypes::Kill) {
        // Counts the list entries, including those without an object; other kinds leave Enemies
        // untouched.
        Enemies = static_cast<int>(objective.AsociatedObjects.size());
    }
}

// Not latched here: the dialog latch of the level controller absorbs repeats.
void ObjectiveHandler::requestSuccess() const {
    if (GameManager1* manager = GameManager1::instance.get()) {
        manager->OnSuccessAfter();
        return;
    }
    eng::Debug::logError(where() + ": objectives done but the scene has no GameManager1");
}

void ObjectiveHandler::settextontext() {
    settextontext(std::string());
}

void ObjectiveHandler::settextontext(std::string settext) {
    scheduleHint(settext, HintShowAfter, HintHideAfter);
}

void ObjectiveHandler::checklastobjective(const std::string& text) {
    scheduleHint(text, LastHintShowAfter, LastHintHideAfter);
}

// Both delays run from this call, so hideAfter has to exceed showAfter. An ordinary hint is up
// from 0.1 to 5 seconds, 4.9 in all; a last one from 3 to 15, so 12.
void ObjectiveHandler::scheduleHint(const std::string& text, float showAfter, float hideAfter) {
    lastcheckpointtext->text = text;
    invoke<&ObjectiveHandler::on_highlightedtext>(showAfter);
    invoke<&ObjectiveHandler::off_highlightedtext>(hideAfter);
}

void ObjectiveHandler::on_highlightedtext() {
    setHintPanelActive(true);
}

void ObjectiveHandler::off_highlightedtext() {
    setHintPanelActive(false);
}

void ObjectiveHandler::setHintPanelActive(bool active) const {
    eng::GameObject* panel = lastcheckpointtext->gameObject().parent();
    if (panel == nullptr) {
        eng::Debug::logError(where() + ": the hint line '" +
                             lastcheckpointtext->gameObject().path() + "' has no panel above it");
        return;
    }
    panel->setActive(active);
}

void ObjectiveHandler::setcheck() {
    kits::actioncam::ActionCamHit::rearm = true;
}

const eng::Operations& ObjectiveHandler::operations() const {
    using Self = ObjectiveHandler;
    // settextontext is overloaded, hence the casts that select each version.
    static const eng::Operations table{
        eng::operation<&Self::InitObjeiveMech>(),
        eng::operation<&Self::EnemyKilled>(),
        eng::operation<&Self::Progressed>(),
        eng::operation<static_cast<void (Self::*)()>(&Self::settextontext)>(),
        eng::operation<static_cast<void (Self::*)(std::string)>(&Self::settextontext)>(),
        eng::operation<&Self::on_highlightedtext>(),
        eng::operation<&Self::off_highlightedtext>(),
        eng::operation<&Self::setcheck>(),
    };
    return table;
}
