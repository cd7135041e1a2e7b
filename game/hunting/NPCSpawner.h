#pragma once
// Keeps the level's huntable creatures coming, one at a time: picks a creature
// at random (a pool index from `DinoID`, or a template from `NPCs`), puts it
// on one of the first four spawn points `trans` with 100 hit points, hands it
// the patrol route, and brings the next one only once the last has died or
// been taken out of play, and not before `spawnDelay` seconds after the last
// spawn. Each creature removed is counted by the wave manager, when one is
// set and enabled.
//
// The list the mode uses (`DinoID` pooled, `NPCs` otherwise) and the four
// spawn points are checked before the first frame; a missing or short list is
// logged as an error naming the field, and a spawner without creatures to
// pick from spawns nothing.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "kits/fpskit/AI.h"
#include "kits/fpskit/NpcSpawnerLink.h"
#include "kits/fpskit/WaveManager.h"
#include "kits/fpskit/WaypointGroup.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class NPCSpawner : public eng::BehaviourOf<NPCSpawner>, public kits::fpskit::NpcSpawnerLink {
public:
    static constexpr int spawnPointCount = 4;
    static constexpr float spawnHitPoints = 100.0f;
    static constexpr float copyDestroyDelay = 3.0f;
    static constexpr float setpositionDelay = 0.5f;
    static constexpr std::string_view newPositionText = "new: ";

    eng::Ref<kits::fpskit::WaveManager> WaveManager;
    std::string NPCPrefab; // template chosen for the next copy (not pooled)
    float spawnDelay = 30.0f;
    eng::Ref<kits::fpskit::WaypointGroup> waypointGroup;
    int firstWaypoint = 3; // 1-based
    bool unlimitedSpawning = true;
    bool huntPlayer = false;
    int maxActiveNpcs = 3;
    int NpcsToSpawn = 5;
    int spawnedNpcAmt = 0;
    bool pauseSpawning = false;
    std::vector<std::string> NPCs;                // templates (not pooled)
    std::vector<int> DinoID;                      // pool indices (pooled); corpses at index + 8
    std::vector<eng::Ref<eng::GameObject>> trans; // spawn points; the first four are used
    bool check = true;                            // the next spawn may happen
    bool UsePool = true;

    void start() override;
    void update() override;

    void On();
    void Spawn();
    void UnregisterSpawnedNPC(kits::fpskit::AI& npc) override;
    void checkposition();
    void setposition();

    const eng::Operations& operations() const override;

    // For dumps and tests.
    std::size_t activeNpcCount() const { return Npcs.size(); }
    eng::GameObject* lastSpawned() const { return NPCInstance.get(); }
    float lastSpawnTime() const { return spawnTime; }
    int nextPoolIndex() const { return DinoObjID; }

private:
    bool spawnDue() const;
    void pickNext();
    // The creature of this spawn, at the spawner; nullptr when none came.
    eng::GameObject* takeCreature();
    eng::GameObject* takeFromPool();
    eng::GameObject* copyTemplate();
    void moveToSpawnPoint(eng::GameObject& creature);
    void prepare(eng::GameObject& creature);
    // Runs the spawn routine; false when the creature was taken out again.
    bool startCreature(kits::fpskit::AI& ai);
    bool isListed(const kits::fpskit::AI& ai) const;
    bool checkConfiguration();
    std::string location() const;

    float spawnTime = -1024.0f;
    eng::Ref<eng::GameObject> NPCInstance;
    std::vector<eng::Ref<kits::fpskit::AI>> Npcs;
    int DinoObjID = 0;
    bool canSpawn_ = true; // the mode's list holds something to spawn
};
