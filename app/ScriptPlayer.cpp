#include "app/ScriptPlayer.h"

#include "app/ButtonRouting.h"
#include "app/Printable.h"
#include "app/SceneInputs.h"

#include "kits/controls/HuntingControls.h"

#include "engine/app/Engine.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/gui/GUI.h"
#include "engine/ui/Button.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

namespace app {
namespace {

// Times compare with a little slack: frame times are sums of float steps.
constexpr double timeSlack = 1e-9;

// Matches the name and the number of arguments but not their kinds, which checkArguments() looks
// at later.
bool offers(const eng::Behaviour& behaviour, const CallAction& call) {
    return behaviour.operations().find(call.operation, call.args.size()) != nullptr;
}

// "1 argument" or "0 or 1 arguments", from the operation table.
std::string aritiesOf(const eng::Behaviour& behaviour, std::string_view operation) {
    std::vector<std::size_t> arities;
    for (const eng::Operation& op : behaviour.operations().all()) {
        if (op.name == operation) {
            arities.push_back(op.arity);
        }
    }
    // The singular is for a lone 1: arities of just 2 give "2 arguments". describeMismatch() asks
    // for the list after has() found the name, so it is not empty.
    const bool single = arities.size() == 1 && arities.front() == 1;
    return fmt::format("{}{}", fmt::join(arities, " or "), single ? " argument" : " arguments");
}

std::string describeMismatch(const eng::Behaviour& behaviour, const CallAction& call) {
    if (!behaviour.operations().has(call.operation)) {
        return std::string(behaviour.typeName()) + " has no operation " + printable(call.operation);
    }
    return fmt::format("{}.{} takes {}, not {}", behaviour.typeName(), printable(call.operation),
                       aritiesOf(behaviour, call.operation), call.args.size());
}

// The name an axis or button step holds, or none for other steps.
const std::string* inputName(const ScriptStep& step) {
    if (const auto* axis = std::get_if<AxisAction>(&step.action)) {
        return &axis->axis;
    }
    if (const auto* button = std::get_if<ButtonAction>(&step.action)) {
        return &button->button;
    }
    return nullptr;
}

// Why the scene does not take the step's name, with what it reads instead;
// empty when it reads that name.
std::string unreadName(const ScriptStep& step, eng::Scene& scene) {
    const SceneInputs inputs = SceneInputs::of(scene);
    using Kind = SceneInputs::Kind;
    if (const auto* axis = std::get_if<AxisAction>(&step.action)) {
        if (inputs.readsAxis(axis->axis)) {
            return {};
        }
        return fmt::format("scene {} reads no axis \"{}\"; its axes are: {}", scene.name(),
                           printable(axis->axis), SceneInputs::quoted(inputs.namesOf(Kind::Axis)));
    }
    const auto& button = std::get<ButtonAction>(step.action);
    if (inputs.readsButton(button.button)) {
        return {};
    }
    return fmt::format("scene {} reads no button \"{}\"; its buttons are: {}; its keys: {}",
                       scene.name(), printable(button.button),
                       SceneInputs::quoted(inputs.namesOf(Kind::Button)),
                       SceneInputs::quoted(inputs.namesOf(Kind::Key)));
}

// "step 3 (at 1.5)", as the script reader names a step.
std::string stepName(const ScriptStep& step) {
    return fmt::format("step {} (at {})", step.index, step.at);
}

// Why a player could not press this button now; empty when they could.
std::string pressRefusal(const eng::Button& button, const std::string& path) {
    // The first obstacle is the one reported, so an inactive button that is also disabled reads
    // "is not active".
    if (!button.gameObject().activeInHierarchy()) {
        return "button " + path + " is not active";
    }
    if (!button.enabled()) {
        return "button " + path + " is disabled";
    }
    if (!button.interactable) {
        return "button " + path + " is not interactable";
    }
    return {};
}

bool closesTheLoop(const ScriptStep& step) {
    if (const auto* axis = std::get_if<AxisAction>(&step.action)) {
        return axis->until.has_value();
    }
    const auto* click = std::get_if<ClickAction>(&step.action);
    return click != nullptr && click->waits.has_value();
}

// The step as it ends: the same axis, let go.
ScriptStep resting(const ScriptStep& step, const AxisAction& axis) {
    return ScriptStep{step.index, step.at, AxisAction{axis.axis, 0.0f, axis.source, std::nullopt}};
}

// What an unfinished closed-loop step waits for.
std::string awaited(const ScriptStep& step) {
    if (const auto* axis = std::get_if<AxisAction>(&step.action)) {
        return describeCondition(axis->until->condition);
    }
    return "button " + printable(std::get<ClickAction>(step.action).path) + " to be live";
}

} // namespace

ScriptPlayer::ScriptPlayer(std::vector<ScriptStep> steps, eng::Engine& engine,
                           std::ostream& warnings, bool strict)
    : engine_(engine), warnings_(warnings), strict_(strict), axes_(engine.input()) {
    steps_.reserve(steps.size());
    for (ScriptStep& step : steps) {
        steps_.push_back(Pending{std::move(step)});
    }
}

// A closed-loop step holds back the steps after it in the file until it is done.
void ScriptPlayer::applyDue(double unscaledSeconds) {
    checkGuiClick();
    checkNames();
    for (Pending& pending : steps_) {
        if (!pending.applied && pending.step.at <= unscaledSeconds + timeSlack) {
            start(pending, unscaledSeconds);
        } else if (pending.applied && !pending.done) {
            goOn(pending, unscaledSeconds);
        }
        if (pending.applied && !pending.done) {
            break;
        }
    }
    if (aimer_.aiming()) {
        aimer_.steer();
    }
}

void ScriptPlayer::reportUnapplied(double endedAt) {
    checkGuiClick(); // one applied before the last frame
    std::size_t unapplied = 0;
    for (const Pending& pending : steps_) {
        if (!pending.applied) {
            // A long script cut short names its first steps left, then counts the rest.
            if (++unapplied <= unappliedNamed) {
                warn(pending.step, fmt::format("not applied: the run ended at {:.3f} s", endedAt));
            }
        } else if (!pending.done) {
            warn(pending.step, fmt::format("not done: the run ended at {:.3f} s while it waited "
                                           "for {}",
                                           endedAt, awaited(pending.step)));
        }
    }
    if (unapplied > unappliedNamed) {
        warnings_ << fmt::format("warning: {} more steps not applied: the run ended at {:.3f} s\n",
                                 unapplied - unappliedNamed, endedAt)
                  << std::flush;
    }
}

void ScriptPlayer::start(Pending& pending, double now) {
    pending.applied = true;
    pending.since = now;
    if (inputName(pending.step) != nullptr) {
        namesToCheck_.push_back(pending.step);
    }
    if (closesTheLoop(pending.step)) {
        goOn(pending, now);
        return;
    }
    pending.done = true;
    apply(pending.step);
}

void ScriptPlayer::goOn(Pending& pending, double now) {
    if (const auto* axis = std::get_if<AxisAction>(&pending.step.action)) {
        goOnHolding(pending, *axis, now);
    } else {
        goOnWaiting(pending, std::get<ClickAction>(pending.step.action), now);
    }
}

// The axis is held from the first check that finds the condition wanting and
// let go on the first that finds it met, or once the bound has passed. Either
// way the step leaves the axis at rest, also when the condition held at once.
void ScriptPlayer::goOnHolding(Pending& pending, const AxisAction& axis, double now) {
    const ScriptStep& step = pending.step;
    const Until& until = *axis.until;
    const ConditionReading reading = readNow(step, until.condition);
    if (reading.holds) {
        pending.done = true;
        if (pending.holding) {
            letGo(step, axis, now);
        } else {
            const ScriptStep rest = resting(step, axis);
            holdAxis(rest, std::get<AxisAction>(rest.action),
                     fmt::format("until step {} set it again", step.index));
        }
        return;
    }
    if (!pending.holding) {
        pending.holding = true;
        holdAxis(step, axis, fmt::format("until step {} set it again", step.index));
        return;
    }
    if (now + timeSlack >= pending.since + until.within) {
        pending.done = true;
        letGo(step, axis, now);
        refuse(step, fmt::format("held \"{}\" at {} for {} s but {} did not come about ({}); let "
                                 "go at {:.3f} s",
                                 printable(axis.axis), axis.value, until.within,
                                 describeCondition(until.condition), reading.now, now));
    }
}

// Pressed on the first check that finds the button live; once the wait is
// over, pressed as a plain click is, refused as a player's press would be.
void ScriptPlayer::goOnWaiting(Pending& pending, const ClickAction& click, double now) {
    const bool waitedOut = now + timeSlack >= pending.since + *click.waits;
    if (!buttonLive(click.path) && !waitedOut) {
        return;
    }
    pending.done = true;
    press(pending.step, click.path,
          waitedOut ? fmt::format(" (after waiting {} s)", *click.waits) : std::string());
}

ConditionReading ScriptPlayer::readNow(const ScriptStep& step, const Condition& condition) {
    ConditionReading reading = readCondition(loadedScene(step), condition);
    if (!reading.problem.empty()) {
        fail(step, reading.problem);
    }
    return reading;
}

// Unless a step before it in the file took the axis over meanwhile.
void ScriptPlayer::letGo(const ScriptStep& step, const AxisAction& axis, double now) {
    const auto held = heldAxes_.find(axis.axis);
    if (held == heldAxes_.end() || held->second.step.index != step.index) {
        return;
    }
    const ScriptStep rest = resting(step, axis);
    holdAxis(rest, std::get<AxisAction>(rest.action),
             fmt::format("until it let go at {:.3f} s", now));
}

bool ScriptPlayer::buttonLive(const std::string& path) const {
    const eng::Scene* scene = engine_.activeScene();
    const eng::GameObject* object = scene != nullptr ? scene->findByPath(path) : nullptr;
    const eng::Button* button = object != nullptr ? object->getComponent<eng::Button>() : nullptr;
    return button != nullptr && pressRefusal(*button, path).empty();
}

void ScriptPlayer::reportUnreadAxes(double endedAt) {
    checkNames();
    const std::string until = fmt::format("until the run ended at {:.3f} s", endedAt);
    std::map<std::string, HeldAxis, std::less<>> held;
    held.swap(heldAxes_);
    for (const auto& [name, axis] : held) {
        checkAxisRead(axis, until);
    }
}

// Letting an axis go (0) loses nothing when nobody reads it: at rest is how
// an unread axis reads anyway.
void ScriptPlayer::checkAxisRead(const HeldAxis& axis, std::string_view until) {
    const auto& action = std::get<AxisAction>(axis.step.action);
    if (axis.nameRefused || (nameCheckPending(axis.step) && !checkName(axis.step))) {
        return;
    }
    if (action.value == 0.0f || axes_.taken(axis.held)) {
        return;
    }
    refuse(axis.step,
           fmt::format("nothing read the axis \"{}\" while this step held it at {} (scene {}, {})",
                       printable(axis.held.axis), action.value, axis.scene, until));
}

// The steps applied before the frame that has just run meet the scene it
// left loaded.
void ScriptPlayer::checkNames() {
    std::vector<ScriptStep> due;
    due.swap(namesToCheck_);
    for (const ScriptStep& step : due) {
        checkName(step);
    }
}

// False when the step was refused for its name; the held axis it set, if
// still held, is then not refused again for going unread.
bool ScriptPlayer::checkName(const ScriptStep& step) {
    std::erase_if(namesToCheck_, [&](const ScriptStep& s) { return s.index == step.index; });
    eng::Scene* scene = engine_.activeScene();
    const std::string problem = scene != nullptr ? unreadName(step, *scene) : std::string();
    if (problem.empty()) {
        return true;
    }
    if (const auto* axis = std::get_if<AxisAction>(&step.action)) {
        if (const auto held = heldAxes_.find(axis->axis);
            held != heldAxes_.end() && held->second.step.index == step.index) {
            held->second.nameRefused = true;
        }
    }
    refuse(step, problem);
    return false;
}

bool ScriptPlayer::nameCheckPending(const ScriptStep& step) const {
    return std::any_of(namesToCheck_.begin(), namesToCheck_.end(),
                       [&](const ScriptStep& s) { return s.index == step.index; });
}

void ScriptPlayer::act(const ScriptStep& step, const TouchAction& touch) {
    try {
        engine_.input().setTouches(touch.touches);
    } catch (const std::invalid_argument& error) {
        fail(step, error.what());
    }
}

void ScriptPlayer::act(const ScriptStep& step, const AimAction& aim) {
    // An empty text from aimAt() means success; anything else is the problem and ends in BadStep.
    if (const std::string problem = aimer_.aimAt(loadedScene(step), aim); !problem.empty()) {
        fail(step, problem);
    }
}

void ScriptPlayer::act(const ScriptStep&, const ShootAction&) {
    kits::controls::HuntingControls::pressButton("Fire1");
}

void ScriptPlayer::act(const ScriptStep&, const ButtonAction& button) {
    routeButton(engine_.input(), button.button, button.down);
}

void ScriptPlayer::act(const ScriptStep&, const PointerAction& pointer) {
    // The position is set before the press or release, so that one is made at the new place. An
    // absent "down" leaves the button as it is.
    engine_.input().setMousePosition(pointer.position);
    if (pointer.down) {
        // The button overload does not use its step, so an empty one will do.
        act(ScriptStep{},
            ButtonAction{std::string(eng::InputState::primaryPointer), *pointer.down});
    }
}

void ScriptPlayer::act(const ScriptStep& step, const GuiAction& gui) {
    eng::GUI::injectClick(gui.label);
    // Kept so that checkGuiClick(), which runs in a later applyDue(), can name the step if no
    // button took the click.
    guiClick_ = step;
}

namespace {

// The buttons of the GUI's last pass, for a click that found none of its label.
std::string guiButtonsDrawn(std::string_view label) {
    std::vector<std::string> buttons;
    bool drawnAsLabel = false;
    for (const eng::GuiDraw& draw : eng::GUI::drawList()) {
        if (draw.kind == eng::GuiDrawKind::Button) {
            buttons.push_back("\"" + printable(draw.text) + "\"");
        }
        drawnAsLabel = drawnAsLabel || (draw.kind == eng::GuiDrawKind::Label && draw.text == label);
    }
    const std::string asLabel = drawnAsLabel ? " (that text was drawn as a label, which takes "
                                               "no click)"
                                             : "";
    if (buttons.empty()) {
        return "that frame drew no GUI button" + asLabel;
    }
    return fmt::format("the buttons drawn in that frame's last pass: {}{}",
                       fmt::join(buttons, ", "), asLabel);
}

} // namespace

// After the frame a GUI click was meant for: a label no button of that frame
// carried is the script's mistake, as a click on a path with no button is.
void ScriptPlayer::checkGuiClick() {
    if (!guiClick_) {
        return;
    }
    const eng::GuiInjectedClick& click = eng::GUI::lastInjectedClick();
    if (click.state == eng::GuiClickState::Pending) {
        return;
    }
    const ScriptStep step = *guiClick_;
    guiClick_.reset();
    if (click.state != eng::GuiClickState::Taken) {
        fail(step, "no GUI button \"" + printable(click.label) + "\" was drawn; " +
                       guiButtonsDrawn(click.label));
    }
}

void ScriptPlayer::apply(const ScriptStep& step) {
    // The overload is chosen at compile time, so a new kind of action does not build until it has
    // an act() of its own.
    std::visit([&](const auto& action) { act(step, action); }, step.action);
}

void ScriptPlayer::act(const ScriptStep& step, const ClickAction& click) {
    press(step, click.path, "");
}

void ScriptPlayer::press(const ScriptStep& step, const std::string& path, std::string_view waited) {
    const std::string shown = printable(path);
    eng::Button& button = buttonAt(step, path);
    if (const std::string refusal = pressRefusal(button, shown); !refusal.empty()) {
        refuse(step, refusal + std::string(waited));
    } else if (!button.click()) {
        refuse(step, "button " + shown + " could not be clicked" + std::string(waited));
    }
}

eng::Button& ScriptPlayer::buttonAt(const ScriptStep& step, const std::string& path) {
    eng::Scene& scene = loadedScene(step);
    eng::GameObject* object = scene.findByPath(path);
    if (object == nullptr) {
        fail(step, "no object at " + printable(path) + " in scene " + scene.name());
    }
    eng::Button* button = object->getComponent<eng::Button>();
    if (button == nullptr) {
        fail(step, printable(path) + " has no button");
    }
    return *button;
}

void ScriptPlayer::act(const ScriptStep& step, const CallAction& call) {
    eng::Behaviour& target = callTarget(step, call);
    const std::string name = std::string(target.typeName()) + "." + printable(call.operation);
    // Must follow callTarget(), which makes sure that the target has this operation with this many
    // arguments.
    checkArguments(step, target, call);
    try {
        target.call(call.operation, call.args);
    } catch (const std::exception& error) {
        warn(step, name + " failed: " + error.what());
    }
}

// An object path first, then the first behaviour of that class in scene order.
eng::Behaviour& ScriptPlayer::callTarget(const ScriptStep& step, const CallAction& call) {
    if (loadedScene(step).findByPath(call.target) != nullptr) {
        return behaviourOnObject(step, call);
    }
    return behaviourOfClass(step, call);
}

eng::Behaviour& ScriptPlayer::behaviourOnObject(const ScriptStep& step, const CallAction& call) {
    // callTarget() has just found this path, so the result is used without a null check.
    const auto behaviours =
        loadedScene(step).findByPath(call.target)->getComponents<eng::Behaviour>();
    // The whole object is searched for a matching number of arguments before a mismatch is
    // reported. If one behaviour has the operation with 0 arguments and a later one with 1, a call
    // with 1 argument reaches the later one.
    for (eng::Behaviour* b : behaviours) {
        if (offers(*b, call)) {
            return *b;
        }
    }
    for (eng::Behaviour* b : behaviours) {
        if (b->operations().has(call.operation)) {
            fail(step, describeMismatch(*b, call));
        }
    }
    fail(step, "no behaviour on " + printable(call.target) + " has an operation " +
                   printable(call.operation));
}

eng::Behaviour& ScriptPlayer::behaviourOfClass(const ScriptStep& step, const CallAction& call) {
    eng::Scene& scene = loadedScene(step);
    for (eng::Behaviour* b : scene.behavioursInOrder()) {
        // The first behaviour of the class that is not about to be destroyed decides: if it does
        // not take this call the step fails, and later ones of the same class are not tried.
        if (b->typeName() == call.target && !b->destroyPending()) {
            if (!offers(*b, call)) {
                fail(step, describeMismatch(*b, call));
            }
            return *b;
        }
    }
    fail(step, "no object or behaviour " + printable(call.target) + " in scene " + scene.name());
}

// Arguments of the wrong kind are the script's fault, found before the call.
void ScriptPlayer::checkArguments(const ScriptStep& step, const eng::Behaviour& target,
                                  const CallAction& call) {
    // Not null, because both ways through callTarget() return only a behaviour for which offers()
    // was true.
    const eng::Operation* op = target.operations().find(call.operation, call.args.size());
    const std::string problem = op->checkArguments(call.args);
    if (!problem.empty()) {
        fail(step, std::string(target.typeName()) + "." + printable(call.operation) +
                       ": bad argument: " + problem);
    }
}

eng::Scene& ScriptPlayer::loadedScene(const ScriptStep& step) {
    eng::Scene* scene = engine_.activeScene();
    if (scene == nullptr) {
        fail(step, "no scene is loaded");
    }
    return *scene;
}

void ScriptPlayer::act(const ScriptStep&, const KeyAction& key) {
    if (key.down) {
        engine_.input().pressKey(key.key);
    } else {
        engine_.input().releaseKey(key.key);
    }
}

void ScriptPlayer::act(const ScriptStep& step, const AxisAction& axis) {
    holdAxis(step, axis, fmt::format("until step {} set it again", step.index));
}

// The step before on the same axis is done with: it was read, or its value
// was lost unseen (`previousUntil` says until when it held).
void ScriptPlayer::holdAxis(const ScriptStep& step, const AxisAction& axis,
                            std::string_view previousUntil) {
    const eng::Scene* scene = engine_.activeScene();
    std::string sceneName = scene != nullptr ? scene->name() : "(none)";
    if (const auto previous = heldAxes_.find(axis.axis); previous != heldAxes_.end()) {
        const HeldAxis before = std::move(previous->second);
        heldAxes_.erase(previous);
        checkAxisRead(before, previousUntil);
    }
    heldAxes_.emplace(axis.axis, HeldAxis{step, axes_.hold(axis), std::move(sceneName)});
}

void ScriptPlayer::act(const ScriptStep&, const QuitAction&) {
    eng::Application::quit();
}

void ScriptPlayer::act(const ScriptStep& step, const PushAction& push) {
    if (!kits::push_sdk::Messaging::hasMessageListeners()) {
        // Without a scene, loadedScene() throws first and the message is "no scene is loaded".
        fail(step, "nothing listens for push messages in scene " + loadedScene(step).name());
    }
    try {
        kits::push_sdk::Messaging::deliverMessage(push.message);
    } catch (const std::exception& error) {
        warn(step, std::string("the push message could not be delivered: ") + error.what());
    }
}

void ScriptPlayer::fail(const ScriptStep& step, std::string_view problem) {
    throw BadStep(stepName(step) + ": " + std::string(problem));
}

// For steps that are well formed but that the game cannot take at this moment.
void ScriptPlayer::refuse(const ScriptStep& step, std::string_view problem) {
    if (strict_) {
        fail(step, std::string(problem) + " (refused under --strict)");
    }
    warn(step, problem);
}

void ScriptPlayer::warn(const ScriptStep& step, std::string_view problem) {
    // Flushed at once, so the line is out even if the run stops abruptly afterwards.
    warnings_ << "warning: " << stepName(step) << ": " << problem << '\n' << std::flush;
}

} // namespace app
