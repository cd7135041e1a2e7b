#pragma once
// The spawner that brought a creature into play, as the creature AI knows
// it: told when a spawned creature dies or is taken out of play, so it may
// bring the next one. The game's creature spawner implements it.
namespace kits::fpskit {

class AI;

class NpcSpawnerLink {
public:
    virtual ~NpcSpawnerLink() = default;
    virtual void UnregisterSpawnedNPC(AI& ai) = 0;
};

} // namespace kits::fpskit
