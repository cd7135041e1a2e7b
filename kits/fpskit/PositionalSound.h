#pragma once
// One-shot sounds at a world point (a death cry where the creature fell). No
// sound is heard yet: each play is recorded with its settings, newest last,
// at most `historyLimit` kept, so tests and the runner can read them.
// resetStatics() empties the record.
//
// An unassigned clip, a position or setting that is not a finite number, or a
// minimum distance above the maximum is logged as an error naming the clip
// and the point, and nothing is recorded.
#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"

#include <cstddef>
#include <string>
#include <vector>

namespace kits::fpskit {

struct SoundSettings {
    float volume = 1.0f;
    float spatialBlend = 1.0f; // 0 flat, 1 fully positional
    float pitch = 1.0f;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
};

struct PlayedSound {
    std::string clip;
    eng::Vec3 position{0.0f};
    SoundSettings settings;
    double time = 0.0; // scaled game time of the play
};

class PositionalSound {
public:
    static void playClipAt(const eng::AudioClip& clip, eng::Vec3 position,
                           const SoundSettings& settings = {});
    static const std::vector<PlayedSound>& played();
    static constexpr std::size_t historyLimit = 256;
};

} // namespace kits::fpskit
