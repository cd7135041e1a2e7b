/*
 * Keeps the current value and read count of each named axis in one shared store, which the static
 * methods look up by name. Values put in by setAxis stay there for getAxis to return, and each
 * successful getAxis also raises the count that axisReads reports. Names must match exactly. A
 * reset hook registered at start-up puts the whole store back to rest.
 */
#include "kits/controls/OnScreenControls.h"

#include "engine/core/Statics.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace kits::controls {
namespace {

struct State {
    std::array<float, OnScreenControls::axisNames.size()> values{};
    std::array<std::uint64_t, OnScreenControls::axisNames.size()> reads{};
    // Unknown names already reported by getAxis, so a per-frame read logs once.
    std::set<std::string, std::less<>> reported;
};

// Built on first use, so it is ready even if another file's static initialiser calls in early.
State& state() {
    static State instance;
    return instance;
}

const bool registered = eng::Statics::registerReset([] { OnScreenControls::reset(); });

// The axis's slot, or -1 for a name the package does not have.
int slotOf(std::string_view name) {
    const auto& names = OnScreenControls::axisNames;
    const auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

void reportError(std::string_view problem) {
    eng::Debug::logError("OnScreenControls: " + std::string(problem));
}

} // namespace

float OnScreenControls::getAxis(std::string_view name) {
    const int slot = slotOf(name);
    if (slot >= 0) {
        ++state().reads[static_cast<std::size_t>(slot)];
        return state().values[static_cast<std::size_t>(slot)];
    }
    // insert gives true only for a name not yet in the set, so a repeated bad read stays quiet
    // until reset clears it.
    if (state().reported.insert(std::string(name)).second) {
        reportError("no axis named \"" + std::string(name) + "\"; it reads 0");
    }
    return 0.0f;
}

void OnScreenControls::setAxis(std::string_view name, float value) {
    const int slot = slotOf(name);
    if (slot < 0) {
        reportError("cannot set \"" + std::string(name) + "\": no axis by that name");
        return;
    }
    // Must come before the clamp: comparisons with NaN are false, so std::clamp would hand it
    // through and the axis would hold it.
    if (std::isnan(value)) {
        reportError("cannot set \"" + std::string(name) + "\" to a value that is not a number");
        return;
    }
    // For example, 1.7 is stored as 1 and -0.4 stays as it is.
    state().values[static_cast<std::size_t>(slot)] = std::clamp(value, -1.0f, 1.0f);
}

bool OnScreenControls::hasAxis(std::string_view name) {
    return slotOf(name) >= 0;
}

std::uint64_t OnScreenControls::axisReads(std::string_view name) {
    const int slot = slotOf(name);
    return slot < 0 ? 0 : state().reads[static_cast<std::size_t>(slot)];
}

void OnScreenControls::reset() {
    State& s = state();
    s.values.fill(0.0f);
    s.reads.fill(0);
    s.reported.clear();
}

} // namespace kits::controls
