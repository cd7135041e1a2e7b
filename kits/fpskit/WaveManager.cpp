/*
 * Turns single removals into wave changes: countRemovedNpc keeps the tally and calls nextWave when
 * it is full, and nextWave can also be called directly to cut a wave short.
 */
#include "kits/fpskit/WaveManager.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

#include <string>

namespace kits::fpskit {

void WaveManager::countRemovedNpc() {
    ++removedNpcs;
    if (npcsPerWave < 1) {
        if (!badCountReported_) {
            badCountReported_ = true;
            eng::Debug::logError("WaveManager on '" + gameObject().path() + "': npcsPerWave " +
                                 std::to_string(npcsPerWave) + " is below 1; the wave never ends");
        }
        return;
    }
    // Reaching or passing the limit both count, so lowering npcsPerWave from 5 to 3 after four
    // removals ends the wave at the next one. The surplus is dropped, not carried over.
    if (removedNpcs >= npcsPerWave) {
        nextWave();
    }
}

void WaveManager::nextWave() {
    ++waveNumber;
    removedNpcs = 0;
    eng::Debug::log("Wave " + std::to_string(waveNumber));
}

const eng::Operations& WaveManager::operations() const {
    static const eng::Operations table{
        eng::operation<&WaveManager::countRemovedNpc>(),
        eng::operation<&WaveManager::nextWave>(),
    };
    return table;
}

} // namespace kits::fpskit
