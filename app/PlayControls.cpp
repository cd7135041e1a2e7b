/*
 * Turns window events into engine input through the active scene's controls table. apply() takes a
 * frame's events in order: keys, pad buttons and the other mouse buttons go to onControl, the left
 * button and mouse moves to onPointer, and pad axes are just stored. holdAxes() then works out the
 * axis values from what is held, stored and dragged. The table is looked up afresh at each use, so
 * a scene change takes effect at the next event.
 */
#include "app/PlayControls.h"

#include "app/ButtonRouting.h"

#include "engine/app/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/gui/GUI.h"
#include "engine/input/Screen.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiLayout.h"

#include <algorithm>

namespace app {
namespace {

using eng::window::WindowEvent;

// The key the game itself goes back with, where a scene has no back button.
constexpr std::string_view gameBackKey = "Escape";
constexpr int pointerFinger = 0;

// The press and the release of one button give equal controls, which is how onControl finds the
// held one again.
eng::Control controlOf(const WindowEvent& event) {
    switch (event.kind) {
    case WindowEvent::Kind::MouseDown:
    case WindowEvent::Kind::MouseUp:
        return {eng::ControlKind::MouseButton, event.name};
    case WindowEvent::Kind::PadButtonDown:
    case WindowEvent::Kind::PadButtonUp:
        return {eng::ControlKind::PadButton, event.name};
    case WindowEvent::Kind::PadAxis:
        return {eng::ControlKind::PadAxis, event.name};
    default:
        return {eng::ControlKind::Key, event.name};
    }
}

// Whatever is not a press counts as a release, so onEvent deals with moves, axes and closing
// before it asks.
bool isDown(const WindowEvent& event) {
    return event.kind == WindowEvent::Kind::KeyDown || event.kind == WindowEvent::Kind::MouseDown ||
           event.kind == WindowEvent::Kind::PadButtonDown;
}

} // namespace

PlayControls::PlayControls(const eng::InputMap& map, eng::Engine& engine)
    : map_(map), engine_(engine), axes_(engine.input()) {}

std::string PlayControls::sceneName() const {
    const eng::Scene* scene = engine_.activeScene();
    return scene != nullptr ? scene->name() : std::string();
}

const eng::SceneControls& PlayControls::table() const {
    const eng::Scene* scene = engine_.activeScene();
    return scene != nullptr ? map_.forScene(scene->name()) : map_.defaults();
}

void PlayControls::apply(std::span<const WindowEvent> events, int width, int height) {
    for (const WindowEvent& event : events) {
        // A window may report a size of zero; at least 1 keeps the scaling in onEvent from
        // dividing by it.
        onEvent(event, std::max(width, 1), std::max(height, 1));
    }
    // Runs once after all the events, and also when there were none, so held keys and sticks keep
    // acting and drag movement is used up frame by frame.
    holdAxes();
}

void PlayControls::onEvent(const WindowEvent& event, int width, int height) {
    // Window pixels to the engine's screen, top-left origin, y down.
    const eng::Vec2 screen(
        event.position.x * static_cast<float>(eng::Screen::width()) / static_cast<float>(width),
        event.position.y * static_cast<float>(eng::Screen::height()) / static_cast<float>(height));
    // In a 1280x720 window with an engine screen of 1920x1080, an event at (640, 360) has become
    // (960, 540) here.
    switch (event.kind) {
    case WindowEvent::Kind::Close:
        closeAsked_ = true;
        return;
    case WindowEvent::Kind::PadAxis:
        // The value stays until the next event for that axis, so a stick held still keeps its push
        // without new events.
        padAxes_[event.name] = event.value;
        return;
    case WindowEvent::Kind::MouseMove:
        onPointer(event, screen);
        return;
    case WindowEvent::Kind::MouseDown:
    case WindowEvent::Kind::MouseUp:
        if (event.name == "left") {
            onPointer(event, screen);
            return;
        }
        break;
    default:
        break;
    }
    onControl(controlOf(event), isDown(event));
}

void PlayControls::onControl(const eng::Control& control, bool down) {
    const auto held = std::find(held_.begin(), held_.end(), control);
    if (down == (held != held_.end())) {
        return; // a second press of a held control, or a release of one never pressed
    }
    if (down) {
        held_.push_back(control);
    } else {
        held_.erase(held);
    }
    // There is no early exit, so one control can serve several bindings. Axis bindings are passed
    // over here, since holdAxes reads held_ itself.
    for (const eng::Binding& binding : table().bindings) {
        if (binding.control != control) {
            continue;
        }
        if (binding.does == eng::Binding::Does::Button) {
            routeButton(engine_.input(), binding.target, down);
        } else if (binding.does == eng::Binding::Does::Command && down) {
            runCommand(binding);
        } else if (binding.does == eng::Binding::Does::Command &&
                   binding.command == eng::ControlCommand::Back && backKeyHeld_) {
            // Released only if the press really pressed the key; a Back that clicked a button left
            // backKeyHeld_ false.
            engine_.input().releaseKey(gameBackKey);
            backKeyHeld_ = false;
        }
    }
}

void PlayControls::onPointer(const WindowEvent& event, eng::Vec2 screen) {
    eng::InputState& input = engine_.input();
    // The engine's pointer has y up while screen has y down: at a screen height of 1080, y 100
    // becomes 980. Button tests keep using screen.
    const eng::Vec2 pointer(screen.x, static_cast<float>(eng::Screen::height()) - screen.y);
    input.setMousePosition(pointer);
    if (event.kind == WindowEvent::Kind::MouseDown && !dragging_) {
        // A press that clicks a button starts no touch, so the game does not also see it as the
        // start of a drag. Its release then finds dragging_ false and does nothing more.
        if (clickAt(screen)) {
            return;
        }
        dragging_ = true;
        input.beginTouch(pointerFinger, pointer);
        input.pressKey(eng::InputState::primaryPointer);
    } else if (event.kind == WindowEvent::Kind::MouseMove && dragging_) {
        // Adds up, since one frame may bring several moves; holdAxes turns the sum into axis
        // values and clears it.
        dragMoved_ += pointer - pointer_;
        input.moveTouch(pointerFinger, pointer);
    } else if (event.kind == WindowEvent::Kind::MouseUp && dragging_) {
        dragging_ = false;
        input.moveTouch(pointerFinger, pointer);
        input.endTouch(pointerFinger);
        input.releaseKey(eng::InputState::primaryPointer);
    }
    pointer_ = pointer;
}

// The retained UI's button under the point, else the GUI's (the topmost of
// the last pass, clicked by its label as the GUI takes clicks).
bool PlayControls::clickAt(eng::Vec2 screen) {
    const std::vector<eng::UiBox> boxes =
        eng::layOutUi({&engine_.persistentScene(), engine_.activeScene()});
    if (eng::Button* button = eng::buttonAt(boxes, screen)) {
        // The press is used up whatever click() returns, so it never falls through to a GUI button
        // underneath.
        button->click();
        return true;
    }
    const auto draws = eng::GUI::drawList();
    for (auto draw = draws.rbegin(); draw != draws.rend(); ++draw) {
        if (draw->kind == eng::GuiDrawKind::Button && draw->rect.contains(screen.x, screen.y)) {
            eng::GUI::injectClick(draw->text);
            return true;
        }
    }
    return false;
}

void PlayControls::runCommand(const eng::Binding& binding) {
    switch (binding.command) {
    case eng::ControlCommand::Pause:
        if (!clickNamed(binding.click)) {
            togglePause();
        }
        return;
    case eng::ControlCommand::Back:
        if (!clickNamed(binding.click)) {
            // The key stays down until the control is released, when onControl lets it go, so the
            // game sees a press with a length as from a keyboard.
            engine_.input().pressKey(gameBackKey);
            backKeyHeld_ = true;
        }
        return;
    case eng::ControlCommand::Help:
        helpShown_ = !helpShown_;
        return;
    case eng::ControlCommand::Quit:
        closeAsked_ = true;
        return;
    }
}

// The topmost shown, live button whose object has one of these names.
bool PlayControls::clickNamed(const std::vector<std::string>& names) {
    if (names.empty()) {
        // With no names to look for, the caller falls back on its own pause or key.
        return false;
    }
    const std::vector<eng::UiBox> boxes =
        eng::layOutUi({&engine_.persistentScene(), engine_.activeScene()});
    for (auto box = boxes.rbegin(); box != boxes.rend(); ++box) {
        if (box->kind != eng::UiBox::Kind::Button ||
            std::find(names.begin(), names.end(), box->object->name) == names.end()) {
            continue;
        }
        auto* button = const_cast<eng::GameObject*>(box->object)->getComponent<eng::Button>();
        // A button that cannot be clicked is passed over, and the search goes on to lower ones
        // with a listed name.
        if (button != nullptr && button->canBeClicked()) {
            return button->click();
        }
    }
    return false;
}

// A scene with no pause of its own stops time, and the same key lets it run
// again at the scale it had.
void PlayControls::togglePause() {
    if (pausedHere_) {
        eng::Time::setTimeScale(pausedFrom_);
        pausedHere_ = false;
        return;
    }
    // The scale is saved before it is zeroed: from 0.5, the first press stores 0.5 and sets 0, and
    // the second sets 0.5 again.
    pausedFrom_ = eng::Time::timeScale();
    eng::Time::setTimeScale(0.0f);
    pausedHere_ = true;
}

void PlayControls::holdAxes() {
    const eng::SceneControls& controls = table();
    std::map<std::string, float, std::less<>> values;
    for (const eng::Binding& binding : controls.bindings) {
        if (binding.does != eng::Binding::Does::Axis) {
            continue;
        }
        // Makes an entry of 0 even when nothing is held, so letting go of a key brings its axis
        // back to 0. Bindings of one target add up: held keys worth -1 and 1 cancel out.
        float& value = values[binding.target];
        if (binding.control.kind == eng::ControlKind::PadAxis) {
            const auto pad = padAxes_.find(binding.control.name);
            // The binding's value scales the stick, so 0.5 with a value of -1 gives -0.5. An axis
            // not heard from yet counts as 0.
            value += pad != padAxes_.end() ? pad->second * binding.value : 0.0f;
        } else if (std::find(held_.begin(), held_.end(), binding.control) != held_.end()) {
            value += binding.value;
        }
    }
    if (controls.drag) {
        // A drag of `pixels` in one frame is a full push: 30 with pixels at 60 adds 0.5.
        values[controls.drag->x] += dragMoved_.x / controls.drag->pixels;
        values[controls.drag->y] += dragMoved_.y / controls.drag->pixels;
    }
    // Cleared even when the table has no drag, so movement made in one scene does not jump into
    // the next.
    dragMoved_ = eng::Vec2(0, 0);
    for (const auto& [axis, value] : lastAxes_) {
        values.try_emplace(axis, 0.0f); // an axis of the table before lets go
    }
    for (auto& [axis, value] : values) {
        value = std::clamp(value, -1.0f, 1.0f);
        const auto last = lastAxes_.find(axis);
        // A non-zero value equal to the last frame's is not sent again. Sums are clamped first, so
        // a stick at 0.6 plus a key worth 1 counts as 1.
        if (last == lastAxes_.end() || last->second != value) {
            axes_.hold(AxisAction{axis, value, AxisAction::Source::Every, std::nullopt});
        }
    }
    // Zeros are dropped after sending, so an axis the new table lacks is let go once and then
    // forgotten.
    std::erase_if(values, [](const auto& entry) { return entry.second == 0.0f; });
    lastAxes_ = std::move(values);
}

} // namespace app
