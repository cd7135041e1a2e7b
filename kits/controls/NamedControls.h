#pragma once
// A package's set of named axes and one-frame buttons, shared by the
// hunting and flight controls. Axes are raw, -1..1, held until set again and
// clamped; a value that is not a number is refused. pressButton(name) makes
// getButtonDown(name) true for exactly one frame, the next one the engine
// runs (a press made during a frame counts in the frame after it, so every
// reader of that frame sees it, whatever its order); pressing again before
// then changes nothing, pressing in that frame counts in the one after.
// Unknown names are reported as errors naming them (a read once per name
// until reset) and read 0 / false; setting or pressing one changes nothing.
// Each axis counts its reads, so a driver can tell whether anything took a
// value it set.
#include "engine/log/Log.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace kits::controls {

template <std::size_t Axes, std::size_t Buttons> class NamedControls {
public:
    constexpr NamedControls(std::string_view owner, std::array<std::string_view, Axes> axes,
                            std::array<std::string_view, Buttons> buttons)
        : owner_(owner), axisNames_(axes), buttonNames_(buttons) {}

    float getAxis(std::string_view name) {
        const int slot = slotIn(axisNames_, name);
        if (slot < 0) {
            reportUnknownOnce("axis", name);
            return 0.0f;
        }
        ++reads_[static_cast<std::size_t>(slot)];
        return axes_[static_cast<std::size_t>(slot)];
    }

    // How often getAxis has read `name` since the last reset; 0 for a name
    // the set does not have.
    std::uint64_t axisReads(std::string_view name) const {
        const int slot = slotIn(axisNames_, name);
        return slot < 0 ? 0 : reads_[static_cast<std::size_t>(slot)];
    }

    void setAxis(std::string_view name, float value) {
        const int slot = slotIn(axisNames_, name);
        if (slot < 0) {
            reportError("cannot set \"" + std::string(name) + "\": no axis by that name");
            return;
        }
        if (std::isnan(value)) {
            reportError("cannot set \"" + std::string(name) + "\" to a value that is not a number");
            return;
        }
        axes_[static_cast<std::size_t>(slot)] = std::clamp(value, -1.0f, 1.0f);
    }

    bool hasAxis(std::string_view name) const { return slotIn(axisNames_, name) >= 0; }

    void pressButton(std::string_view name) {
        const int slot = slotIn(buttonNames_, name);
        if (slot < 0) {
            reportError("cannot press \"" + std::string(name) + "\": no button by that name");
            return;
        }
        Press& press = presses_[static_cast<std::size_t>(slot)];
        const std::uint64_t next = eng::Time::frameCount() + 1;
        if (press.downIn == next) {
            return; // already down in the coming frame
        }
        press.downBefore = press.downIn;
        press.downIn = next;
    }

    bool getButtonDown(std::string_view name) {
        const int slot = slotIn(buttonNames_, name);
        if (slot < 0) {
            reportUnknownOnce("button", name);
            return false;
        }
        const Press& press = presses_[static_cast<std::size_t>(slot)];
        const std::uint64_t now = eng::Time::frameCount();
        return now != 0 && (press.downIn == now || press.downBefore == now);
    }

    bool hasButton(std::string_view name) const { return slotIn(buttonNames_, name) >= 0; }

    void reset() {
        axes_.fill(0.0f);
        reads_.fill(0);
        presses_.fill(Press{});
        reported_.clear();
    }

private:
    // The frames a button reads down in: the one after each press. Two, since
    // a press made in the frame a button is down counts in the next one. 0: none.
    struct Press {
        std::uint64_t downIn = 0;
        std::uint64_t downBefore = 0;
    };

    template <std::size_t N>
    static int slotIn(const std::array<std::string_view, N>& names, std::string_view name) {
        const auto found = std::find(names.begin(), names.end(), name);
        return found == names.end() ? -1 : static_cast<int>(found - names.begin());
    }

    void reportError(const std::string& problem) const {
        eng::Debug::logError(std::string(owner_) + ": " + problem);
    }

    void reportUnknownOnce(std::string_view kind, std::string_view name) {
        if (reported_.insert(std::string(kind) + ":" + std::string(name)).second) {
            reportError("no " + std::string(kind) + " named \"" + std::string(name) +
                        "\"; it reads as at rest");
        }
    }

    std::string_view owner_;
    std::array<std::string_view, Axes> axisNames_;
    std::array<std::string_view, Buttons> buttonNames_;
    std::array<float, Axes> axes_{};
    std::array<std::uint64_t, Axes> reads_{};
    std::array<Press, Buttons> presses_{};
    std::set<std::string, std::less<>> reported_; // unknown names already reported by a read
};

} // namespace kits::controls
