#pragma once
// Fills an area with copies of its templates while the player is near: the
// spawner's local scale is the area (x and z its full width and depth) and x
// is also how near the player must come. Every `TimeSpawn` seconds while
// fewer than `MaxObject` of its copies are left, it copies the template it
// picked at random onto the ground at a random whole-unit point of the area,
// and picks the next one. Copies that are gone leave its list.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <cstddef>
#include <string>
#include <vector>

class EnemySpawner1 : public eng::BehaviourOf<EnemySpawner1> {
public:
    static constexpr float groundReach = 1000.0f;

    std::vector<std::string> Objectman; // templates' names in the template store
    float TimeSpawn = 3.0f;
    int MaxObject = 10;
    std::string PlayerTag = "Player";
    bool PlayerEnter = true;
    bool OnActive = false; // awake this frame

    void start() override;
    void update() override;

    // The ground straight below `position` within 1000 units, or `position`
    // when there is none.
    eng::Vec3 DetectGround(eng::Vec3 position) const;
    // Drops the copies that are gone and counts the rest.
    void ObjectExistCheck();

    int objectsNumber() const { return ObjectsNumber; }
    const std::vector<eng::Ref<eng::GameObject>>& spawned() const { return spawnList; }

private:
    bool playerNear() const;
    bool templateUsable(std::size_t index) const;
    void pickTemplate();
    void spawnOne();

    float timetemp = 0.0f;
    int indexSpawn = 0;
    std::vector<eng::Ref<eng::GameObject>> spawnList;
    int ObjectsNumber = 0;
    std::vector<bool> usable_; // per template: it is in the store
};
