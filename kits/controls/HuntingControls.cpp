#include "kits/controls/HuntingControls.h"

#include "engine/core/Statics.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>

namespace kits::controls {
namespace {

using Names = std::set<std::string, std::less<>>;

// The frames a button reads down in: the one after each press. Two, since a
// press made in the frame a button is down counts in the next one. 0: none.
struct Press {
    std::uint64_t downIn = 0;
    std::uint64_t downBefore = 0;
};

struct State {
    std::array<float, HuntingControls::axisNames.size()> axes{};
    std::array<Press, HuntingControls::buttonNames.size()> buttons{};
    // Unknown names already reported by a read, so a per-frame read logs once.
    Names reported;
};

State& state() {
    static State instance;
    return instance;
}

const bool registered = eng::Statics::registerReset([] { HuntingControls::reset(); });

template <std::size_t N>
int slotIn(const std::array<std::string_view, N>& names, std::string_view name) {
    const auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

void reportError(std::string_view problem) {
    eng::Debug::logError("HuntingControls: " + std::string(problem));
}

void reportUnknownOnce(std::string_view kind, std::string_view name) {
    if (state().reported.insert(std::string(kind) + ":" + std::string(name)).second) {
        reportError("no " + std::string(kind) + " named \"" + std::string(name) +
                    "\"; it reads as at rest");
    }
}

} // namespace

float HuntingControls::getAxis(std::string_view name) {
    const int slot = slotIn(axisNames, name);
    if (slot < 0) {
        reportUnknownOnce("axis", name);
        return 0.0f;
    }
    return state().axes[static_cast<std::size_t>(slot)];
}

void HuntingControls::setAxis(std::string_view name, float value) {
    const int slot = slotIn(axisNames, name);
    if (slot < 0) {
        reportError("cannot set \"" + std::string(name) + "\": no axis by that name");
        return;
    }
    if (std::isnan(value)) {
        reportError("cannot set \"" + std::string(name) + "\" to a value that is not a number");
        return;
    }
    state().axes[static_cast<std::size_t>(slot)] = std::clamp(value, -1.0f, 1.0f);
}

bool HuntingControls::hasAxis(std::string_view name) {
    return slotIn(axisNames, name) >= 0;
}

void HuntingControls::pressButton(std::string_view name) {
    const int slot = slotIn(buttonNames, name);
    if (slot < 0) {
        reportError("cannot press \"" + std::string(name) + "\": no button by that name");
        return;
    }
    Press& press = state().buttons[static_cast<std::size_t>(slot)];
    const std::uint64_t next = eng::Time::frameCount() + 1;
    if (press.downIn == next) {
        return; // already down in the coming frame
    }
    press.downBefore = press.downIn;
    press.downIn = next;
}

bool HuntingControls::getButtonDown(std::string_view name) {
    const int slot = slotIn(buttonNames, name);
    if (slot < 0) {
        reportUnknownOnce("button", name);
        return false;
    }
    const Press& press = state().buttons[static_cast<std::size_t>(slot)];
    const std::uint64_t now = eng::Time::frameCount();
    return now != 0 && (press.downIn == now || press.downBefore == now);
}

bool HuntingControls::hasButton(std::string_view name) {
    return slotIn(buttonNames, name) >= 0;
}

void HuntingControls::reset() {
    State& s = state();
    s.axes.fill(0.0f);
    s.buttons.fill(Press{});
    s.reported.clear();
}

} // namespace kits::controls
