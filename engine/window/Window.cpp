/*
 * Opens an SDL window with an OpenGL context, turns SDL's event queue into plain WindowEvent
 * values and swaps finished frames to the screen. Everything taken from SDL is held by the Sdl
 * struct, whose destructor gives it back, so the constructor can throw at any step without a
 * cleanup of its own. poll() drains the queue into a vector it reuses, and opens and closes
 * gamepads on the way. reportedName() puts a control's name through the same SDL name tables as
 * poll(), so that the two can be compared as strings.
 */
#include "engine/window/Window.h"

#include "engine/render/gl/DriverAllocations.h"

#include <SDL.h>

#include <algorithm>
#include <map>

namespace eng::window {
namespace {

// SDL's triggers and sticks run to 32767.
constexpr float axisRange = 32767.0f;

// Appends SDL's last error when there is one. Call it straight after the failing call, since a
// later SDL call may replace that error.
std::string sdlProblem(const std::string& what) {
    const char* error = SDL_GetError();
    return what + (error != nullptr && *error != '\0' ? std::string(": ") + error : std::string());
}

// Null stands for any other button, such as a side button, and makes poll() drop the event.
// reportedName() lists the same three names, so a change here needs one there.
const char* mouseButtonName(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return "left";
    case SDL_BUTTON_RIGHT:
        return "right";
    case SDL_BUTTON_MIDDLE:
        return "middle";
    default:
        return nullptr;
    }
}

} // namespace

struct Window::Sdl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // Keyed by instance id, because that is what a removal event carries.
    std::map<SDL_JoystickID, SDL_GameController*> pads;

    // The order matters: the pads and the context go before the window, and SDL_Quit comes last
    // because it shuts down the subsystems the others belong to. The null checks serve a
    // constructor that threw before the window or context was made.
    ~Sdl() {
        // The driver and the display connection keep caches for the life of
        // the process; the leak checker is not to count them.
        const gl::DriverAllocations driver;
        for (const auto& [id, pad] : pads) {
            SDL_GameControllerClose(pad);
        }
        if (context != nullptr) {
            SDL_GL_DeleteContext(context);
        }
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        SDL_Quit();
    }
};

// sdl_ is complete before the body runs, so a throw below still destroys it, although ~Window()
// does not run for an object whose constructor failed.
Window::Window(const Settings& settings) : sdl_(std::make_unique<Sdl>()) {
    const gl::DriverAllocations driver;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        throw WindowUnavailable(sdlProblem("no display to open a window on"));
    }
    // Without a display SDL falls back on drivers that show nothing.
    const std::string driverName = SDL_GetCurrentVideoDriver();
    // SDL_Init can succeed with these drivers, so its result alone does not show that there is a
    // display.
    if (driverName == "offscreen" || driverName == "dummy" || driverName == "evdev") {
        throw WindowUnavailable("no display to open a window on (set DISPLAY or "
                                "WAYLAND_DISPLAY; SDL found only its \"" +
                                driverName + "\" video driver)");
    }
    // These have to be set before SDL_CreateWindow, which chooses the window's pixel format from
    // them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
    if (settings.fullscreen) {
        // This mode takes the desktop's resolution, so the settings' width and height do not
        // decide the size on screen.
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    sdl_->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                    SDL_WINDOWPOS_CENTERED, settings.width, settings.height, flags);
    if (sdl_->window == nullptr) {
        throw WindowUnavailable(sdlProblem("cannot open a window"));
    }
    // Creating the context also makes it current on this thread, which the swap interval below
    // relies on.
    sdl_->context = SDL_GL_CreateContext(sdl_->window);
    if (sdl_->context == nullptr) {
        throw WindowUnavailable(sdlProblem("no OpenGL 3.3 core context for the window"));
    }
    // The frame loop keeps its own pace.
    SDL_GL_SetSwapInterval(0);
}

// Defined here because unique_ptr needs the whole Sdl type to delete it, and the header only
// declares it.
Window::~Window() = default;

std::function<void*(const char*)> Window::glLookup() const {
    return [](const char* name) {
        return SDL_GL_GetProcAddress(name);
    };
}

int Window::width() const {
    int width = 0;
    SDL_GetWindowSize(sdl_->window, &width, nullptr);
    return width;
}

int Window::height() const {
    int height = 0;
    SDL_GetWindowSize(sdl_->window, nullptr, &height);
    return height;
}

int Window::drawableWidth() const {
    int width = 0;
    SDL_GL_GetDrawableSize(sdl_->window, &width, nullptr);
    return width;
}

int Window::drawableHeight() const {
    int height = 0;
    SDL_GL_GetDrawableSize(sdl_->window, nullptr, &height);
    return height;
}

// The returned reference is to events_, which the next call clears, so a caller must be done with
// it or copy it by then. In the switch, break keeps the event and continue drops it and fetches
// the next.
const std::vector<WindowEvent>& Window::poll() {
    events_.clear();
    SDL_Event event;
    const gl::DriverAllocations driver;
    while (SDL_PollEvent(&event) != 0) {
        WindowEvent out;
        switch (event.type) {
        case SDL_QUIT:
            out.kind = WindowEvent::Kind::Close;
            break;
        case SDL_WINDOWEVENT:
            // SDL by default also sends SDL_QUIT when the last window is closed, so one click on
            // the close button can give two Close events.
            if (event.window.event != SDL_WINDOWEVENT_CLOSE) {
                continue;
            }
            out.kind = WindowEvent::Kind::Close;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (event.key.repeat != 0) {
                continue;
            }
            out.kind =
                event.type == SDL_KEYDOWN ? WindowEvent::Kind::KeyDown : WindowEvent::Kind::KeyUp;
            // The name comes from the key code, which follows the keyboard layout, not from the
            // key's physical place.
            out.name = SDL_GetKeyName(event.key.keysym.sym);
            if (out.name.empty()) {
                continue;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const char* name = mouseButtonName(event.button.button);
            if (name == nullptr) {
                continue;
            }
            out.kind = event.type == SDL_MOUSEBUTTONDOWN ? WindowEvent::Kind::MouseDown
                                                         : WindowEvent::Kind::MouseUp;
            out.name = name;
            out.position =
                Vec2(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            break;
        }
        case SDL_MOUSEMOTION:
            out.kind = WindowEvent::Kind::MouseMove;
            out.position =
                Vec2(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // Here "which" is a device index, good only for opening the pad, so the instance id is
            // asked for afterwards. SDL also sends this event for pads already plugged in at
            // start.
            if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
                sdl_->pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
            }
            continue;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Here "which" is the instance id, the map's key. The map holds bare pointers, so the
            // pad is closed before its entry goes.
            if (const auto pad = sdl_->pads.find(event.cdevice.which); pad != sdl_->pads.end()) {
                SDL_GameControllerClose(pad->second);
                sdl_->pads.erase(pad);
            }
            continue;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const char* name = SDL_GameControllerGetStringForButton(
                static_cast<SDL_GameControllerButton>(event.cbutton.button));
            if (name == nullptr) {
                continue;
            }
            out.kind = event.type == SDL_CONTROLLERBUTTONDOWN ? WindowEvent::Kind::PadButtonDown
                                                              : WindowEvent::Kind::PadButtonUp;
            out.name = name;
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const char* name = SDL_GameControllerGetStringForAxis(
                static_cast<SDL_GameControllerAxis>(event.caxis.axis));
            if (name == nullptr) {
                continue;
            }
            out.kind = WindowEvent::Kind::PadAxis;
            out.name = name;
            // The raw value goes down to -32768, which divides to slightly below -1, hence the
            // clamp; 16384 gives about 0.5.
            out.value = std::clamp(static_cast<float>(event.caxis.value) / axisRange, -1.0f, 1.0f);
            break;
        }
        default:
            continue;
        }
        events_.push_back(std::move(out));
    }
    return events_;
}

void Window::present() {
    // After the swap the back buffer's content is undefined, so the next frame must be drawn in
    // full.
    const gl::DriverAllocations driver;
    SDL_GL_SwapWindow(sdl_->window);
}

// Looks the name up and asks SDL for the name of what it found, which gives the spelling poll()
// uses: "w" finds a key code whose name is "W".
std::optional<std::string> Window::reportedName(const Control& control) {
    switch (control.kind) {
    case ControlKind::Key: {
        const SDL_Keycode key = SDL_GetKeyFromName(control.name.c_str());
        if (key == SDLK_UNKNOWN) {
            return std::nullopt;
        }
        return std::string(SDL_GetKeyName(key));
    }
    case ControlKind::MouseButton:
        // Compared exactly, so "Left" gives none.
        if (control.name == "left" || control.name == "right" || control.name == "middle") {
            return control.name;
        }
        return std::nullopt;
    case ControlKind::PadButton: {
        const auto button = SDL_GameControllerGetButtonFromString(control.name.c_str());
        if (button == SDL_CONTROLLER_BUTTON_INVALID) {
            return std::nullopt;
        }
        return std::string(SDL_GameControllerGetStringForButton(button));
    }
    case ControlKind::PadAxis: {
        const auto axis = SDL_GameControllerGetAxisFromString(control.name.c_str());
        if (axis == SDL_CONTROLLER_AXIS_INVALID) {
            return std::nullopt;
        }
        return std::string(SDL_GameControllerGetStringForAxis(axis));
    }
    }
    return std::nullopt;
}

} // namespace eng::window
