/*
 * Plays a JSON array of timed steps back as SDL events. load reads a file and hands its text to
 * parse, which builds each step through a StepReader and throws EventScript::Error at the first
 * one refused. pushDue then converts and queues the steps whose time has come. It keeps its
 * position in next_, which works only because parse has sorted the steps by time.
 */
#include "engine/window/EventScript.h"

#include <SDL.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <sstream>

namespace eng::window {
namespace {

using Json = nlohmann::json;

// The JSON keys that name a step's event. readEvent and eventOf branch on the same strings, so a
// new kind needs handling in both; without its own branch in eventOf it would be sent as a window
// close.
constexpr std::array<std::string_view, 9> kinds{"key down", "key up",     "mouse down",
                                                "mouse up", "mouse move", "pad down",
                                                "pad up",   "pad axis",   "close"};

Uint8 mouseButton(const std::string& name) {
    if (name == "right") {
        return SDL_BUTTON_RIGHT;
    }
    if (name == "middle") {
        return SDL_BUTTON_MIDDLE;
    }
    return SDL_BUTTON_LEFT;
}

// Finds the window through the current GL context, so events carry a real window ID only when
// pushDue runs where that context is current; otherwise the ID is 0.
Uint32 windowId() {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    return window != nullptr ? SDL_GetWindowID(window) : 0;
}

SDL_Event eventOf(const EventScript::Step& step) {
    SDL_Event event{};
    const std::string& kind = step.kind;
    if (kind == "key down" || kind == "key up") {
        event.type = kind == "key down" ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = windowId();
        event.key.state = kind == "key down" ? SDL_PRESSED : SDL_RELEASED;
        // The name gives a keycode and the scancode is looked up from it in the current keyboard
        // layout, so both fields describe the same key.
        event.key.keysym.sym = SDL_GetKeyFromName(step.name.c_str());
        event.key.keysym.scancode = SDL_GetScancodeFromKey(event.key.keysym.sym);
    } else if (kind == "mouse down" || kind == "mouse up") {
        event.type = kind == "mouse down" ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = windowId();
        event.button.button = mouseButton(step.name);
        event.button.state = kind == "mouse down" ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = static_cast<Sint32>(std::lround(step.x));
        event.button.y = static_cast<Sint32>(std::lround(step.y));
    } else if (kind == "mouse move") {
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = windowId();
        event.motion.x = static_cast<Sint32>(std::lround(step.x));
        event.motion.y = static_cast<Sint32>(std::lround(step.y));
    } else if (kind == "pad down" || kind == "pad up") {
        event.type = kind == "pad down" ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        event.cbutton.button =
            static_cast<Uint8>(SDL_GameControllerGetButtonFromString(step.name.c_str()));
        event.cbutton.state = kind == "pad down" ? SDL_PRESSED : SDL_RELEASED;
    } else if (kind == "pad axis") {
        event.type = SDL_CONTROLLERAXISMOTION;
        event.caxis.axis =
            static_cast<Uint8>(SDL_GameControllerGetAxisFromString(step.name.c_str()));
        // Scaling by 32767 keeps -1 to 1 inside Sint16 at both ends; 0.5 gives 16383.5, which
        // rounds to 16384.
        event.caxis.value = static_cast<Sint16>(std::lround(step.value * 32767.0f));
    } else {
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = windowId();
        event.window.event = SDL_WINDOWEVENT_CLOSE;
    }
    return event;
}

class StepReader {
public:
    explicit StepReader(const std::string& file) : file_(file) {}

    // The index counts from 0 in the order of the file, since steps are read before they are
    // sorted.
    [[noreturn]] void fail(std::size_t index, const std::string& problem) const {
        throw EventScript::Error(file_ + ": step " + std::to_string(index) + ": " + problem);
    }

    EventScript::Step read(const Json& json, std::size_t index) const {
        if (!json.is_object()) {
            fail(index, "must be an object");
        }
        EventScript::Step step;
        const auto at = json.find("at");
        // The order of the tests matters: a missing entry must not be dereferenced, and get on a
        // non-number would throw the JSON library's own error instead of one naming the step.
        if (at == json.end() || !at->is_number() || !std::isfinite(at->get<double>()) ||
            at->get<double>() < 0.0) {
            fail(index, "\"at\" must be a number of seconds, 0 or more");
        }
        step.at = at->get<double>();
        int given = 0;
        // Goes on after a match so that a step with two events is counted and refused; a count of
        // 0 means the event is missing or its key is misspelt.
        for (const std::string_view kind : kinds) {
            if (const auto found = json.find(kind); found != json.end()) {
                ++given;
                // Set before the call because readEvent chooses its checks by step.kind.
                step.kind = kind;
                readEvent(*found, index, step);
            }
        }
        if (given != 1) {
            fail(index, "needs exactly one event (\"key down\", \"mouse down\", \"close\", ...)");
        }
        // Must follow readEvent, which sets a mouse step's name to "left"; an explicit button then
        // replaces that default.
        if (const auto button = json.find("button"); button != json.end()) {
            if (!button->is_string() ||
                (*button != "left" && *button != "right" && *button != "middle")) {
                fail(index, "\"button\" must be \"left\", \"right\" or \"middle\"");
            }
            step.name = button->get<std::string>();
        }
        if (step.kind == "pad axis") {
            const auto value = json.find("value");
            // Written as a negated <= so that a NaN would be refused too.
            if (value == json.end() || !value->is_number() ||
                !(std::abs(value->get<double>()) <= 1.0)) {
                fail(index, "\"value\" must be a number from -1 to 1");
            }
            step.value = value->get<float>();
        }
        return step;
    }

private:
    void readEvent(const Json& value, std::size_t index, EventScript::Step& step) const {
        if (step.kind.starts_with("mouse")) {
            if (!value.is_array() || value.size() != 2 || !value[0].is_number() ||
                !value[1].is_number()) {
                fail(index, "\"" + step.kind + "\" must be [x, y] in window pixels");
            }
            step.x = value[0].get<float>();
            step.y = value[1].get<float>();
            step.name = "left";
        } else if (step.kind == "close") {
            // Compares with the JSON literal, so 1 or "true" is refused as well as false.
            if (value != true) {
                fail(index, "\"close\" must be true");
            }
        } else {
            if (!value.is_string()) {
                fail(index, "\"" + step.kind + "\" must be a name");
            }
            step.name = value.get<std::string>();
            // Keys, axes and pad buttons have separate name tables in SDL. Looking the name up
            // here makes a misspelt one fail while the script is read, not when its step falls
            // due.
            const bool known = step.kind.starts_with("key")
                                   ? SDL_GetKeyFromName(step.name.c_str()) != SDLK_UNKNOWN
                               : step.kind == "pad axis"
                                   ? SDL_GameControllerGetAxisFromString(step.name.c_str()) !=
                                         SDL_CONTROLLER_AXIS_INVALID
                                   : SDL_GameControllerGetButtonFromString(step.name.c_str()) !=
                                         SDL_CONTROLLER_BUTTON_INVALID;
            if (!known) {
                fail(index, "\"" + step.kind + "\": no such name \"" + step.name + "\"");
            }
        }
    }

    std::string file_;
};

} // namespace

EventScript EventScript::parse(const std::string& text, const std::string& file) {
    Json json;
    try {
        json = Json::parse(text);
    } catch (const Json::parse_error& error) {
        throw Error(file + ": not JSON (" + error.what() + ")");
    }
    if (!json.is_array()) {
        throw Error(file + ": must hold a JSON array of steps");
    }
    const StepReader reader(file);
    EventScript script;
    for (std::size_t i = 0; i < json.size(); ++i) {
        script.steps_.push_back(reader.read(json[i], i));
    }
    // Steps may be listed in any order. The stable sort keeps equal times in file order, so a key
    // down and its key up, both at 1.0, stay in that sequence.
    std::stable_sort(script.steps_.begin(), script.steps_.end(),
                     [](const Step& a, const Step& b) { return a.at < b.at; });
    return script;
}

EventScript EventScript::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw Error(file.string() + ": cannot be read");
    }
    std::ostringstream text;
    // An empty file leaves the text empty, which parse then refuses as not JSON.
    text << in.rdbuf();
    return parse(text.str(), file.string());
}

void EventScript::pushDue(double seconds) {
    // Frame times are sums of float steps.
    constexpr double slack = 1e-9;
    // One call catches up on everything due: steps at 0.5 and 0.9 both go out at 1.0, in order.
    // The slack lets a time of 0.4999999995 still release the step at 0.5. next_ only moves
    // forward, so a step is not sent again if a later call passes a smaller time.
    while (next_ < steps_.size() && steps_[next_].at <= seconds + slack) {
        SDL_Event event = eventOf(steps_[next_]);
        // SDL copies the event into its queue, so a local is enough.
        SDL_PushEvent(&event);
        ++next_;
    }
}

} // namespace eng::window
