/*
 * Checks each request for a one-shot sound and appends the good ones, stamped with the current
 * game time, to one bounded list shared by the process. A faulty request is logged and leaves the
 * list as it was.
 */
#include "kits/fpskit/PositionalSound.h"

#include "engine/core/Statics.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

#include <cmath>
#include <string>

namespace kits::fpskit {

namespace {

// Reserving the full limit up front means the list does not have to grow its storage while sounds
// are recorded.
std::vector<PlayedSound>& history() {
    static std::vector<PlayedSound> sounds = [] {
        std::vector<PlayedSound> reserved;
        reserved.reserve(PositionalSound::historyLimit);
        return reserved;
    }();
    return sounds;
}

const bool reset = eng::Statics::registerReset([] { history().clear(); });

bool finite(eng::Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool finite(const SoundSettings& s) {
    return std::isfinite(s.volume) && std::isfinite(s.spatialBlend) && std::isfinite(s.pitch) &&
           std::isfinite(s.minDistance) && std::isfinite(s.maxDistance);
}

} // namespace

void PositionalSound::playClipAt(const eng::AudioClip& clip, eng::Vec3 position,
                                 const SoundSettings& settings) {
    const char* fault = nullptr;
    // The first fault found is the one reported. The finiteness test has to cover the distances,
    // because comparing a NaN distance gives false and would pass the last check.
    if (!clip.assigned()) {
        fault = "no clip is assigned";
    } else if (!finite(position) || !finite(settings)) {
        fault = "the position or a setting is not a finite number";
    } else if (settings.minDistance > settings.maxDistance) {
        fault = "the minimum distance is above the maximum";
    }
    if (fault != nullptr) {
        eng::Debug::logError("PositionalSound: clip '" + clip.name + "' at (" +
                             std::to_string(position.x) + ", " + std::to_string(position.y) + ", " +
                             std::to_string(position.z) + ") not played: " + fault);
        return;
    }
    auto& sounds = history();
    if (sounds.size() >= historyLimit) {
        // The oldest entry makes room, so the 257th sound pushes out the first and the rest move
        // down one place.
        sounds.erase(sounds.begin());
    }
    sounds.push_back(PlayedSound{clip.name, position, settings, eng::Time::timeAsDouble()});
}

// This is the live list, not a copy: a later play or a reset changes it and can invalidate
// iterators and element references.
const std::vector<PlayedSound>& PositionalSound::played() {
    return history();
}

} // namespace kits::fpskit
