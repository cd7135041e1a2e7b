#pragma once
// The creatures in play, process-wide: an AI registers itself when it is
// enabled and leaves when it dies or is taken out of play (its damage code
// unregisters it) or is destroyed. A creature destroyed without leaving no
// longer counts. Registering twice and unregistering what is not registered
// change nothing. resetStatics() empties it.
#include "engine/core/Ref.h"

#include <cstddef>
#include <vector>

namespace kits::fpskit {

class AI;

class NpcRegistry {
public:
    static void registerNpc(AI& ai);
    static void unregisterNpc(AI& ai);
    static bool isRegistered(const AI& ai);
    // The registered creatures that still exist.
    static std::size_t aliveCount();
    // The registered creatures that still exist, in registering order.
    static std::vector<AI*> npcs();
};

} // namespace kits::fpskit
