#pragma once
// Counts the creatures taken out of play in the current wave; when the count
// reaches `npcsPerWave` the next wave starts: the wave number goes up, the
// count starts again from 0 and "Wave <n>" is logged. Spawners tell it only
// while it is enabled (they check). A `npcsPerWave` below 1 is logged as an
// error naming the object, and no wave ever ends.
#include "engine/core/Behaviour.h"

namespace kits::fpskit {

class WaveManager : public eng::BehaviourOf<WaveManager> {
public:
    int npcsPerWave = 5;
    int waveNumber = 1;  // the wave in progress, from 1
    int removedNpcs = 0; // creatures removed in this wave so far

    // One creature more removed in this wave.
    void countRemovedNpc();
    void nextWave();

    const eng::Operations& operations() const override;

private:
    bool badCountReported_ = false;
};

} // namespace kits::fpskit
