/*
 * Keeps the creatures in play in one process-wide list of engine references. A reference reads as
 * null once its creature is gone, so stale entries can stay in the list: registering sweeps them
 * out, while counting and listing skip over them.
 */
#include "kits/fpskit/NpcRegistry.h"

#include "engine/core/Statics.h"
#include "kits/fpskit/AI.h"

#include <algorithm>

namespace kits::fpskit {

namespace {

std::vector<eng::Ref<AI>>& registered() {
    static std::vector<eng::Ref<AI>> npcs = [] {
        std::vector<eng::Ref<AI>> reserved;
        reserved.reserve(64);
        return reserved;
    }();
    return npcs;
}

// Forgets the creatures that were destroyed without leaving.
void dropDestroyed() {
    std::erase_if(registered(), [](const eng::Ref<AI>& ai) { return ai.get() == nullptr; });
}

const bool reset = eng::Statics::registerReset([] { registered().clear(); });

} // namespace

void NpcRegistry::registerNpc(AI& ai) {
    // Swept on each registration so that creatures destroyed without leaving do not pile up as new
    // ones arrive.
    dropDestroyed();
    if (!isRegistered(ai)) {
        registered().emplace_back(ai);
    }
}

void NpcRegistry::unregisterNpc(AI& ai) {
    auto& npcs = registered();
    auto found = std::find_if(npcs.begin(), npcs.end(),
                              [&ai](const eng::Ref<AI>& entry) { return entry.get() == &ai; });
    if (found != npcs.end()) {
        // erase() closes the gap and keeps the others in order, which npcs() relies on for its
        // registering order.
        npcs.erase(found);
    }
}

bool NpcRegistry::isRegistered(const AI& ai) {
    const auto& npcs = registered();
    return std::any_of(npcs.begin(), npcs.end(),
                       [&ai](const eng::Ref<AI>& entry) { return entry.get() == &ai; });
}

std::size_t NpcRegistry::aliveCount() {
    const auto& npcs = registered();
    return static_cast<std::size_t>(
        std::count_if(npcs.begin(), npcs.end(),
                      [](const eng::Ref<AI>& entry) { return entry.get() != nullptr; }));
}

std::vector<AI*> NpcRegistry::npcs() {
    // The result is a separate list, so a caller can unregister creatures while looping over it.
    std::vector<AI*> out;
    for (const eng::Ref<AI>& entry : registered()) {
        if (AI* ai = entry.get()) {
            out.push_back(ai);
        }
    }
    return out;
}

} // namespace kits::fpskit
