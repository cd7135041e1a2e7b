#pragma once
// Keeps up to `enemyCount` objects carrying the tag of the template
// `Objectman` in the scene: every `timeSpawn` seconds while there are fewer,
// a copy lands on the ground at a random whole-unit offset of up to
// `radiun` from the marker. Objects with that tag from anywhere count
// toward the cap. The marker itself is not drawn.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/physics/Physics.h"

#include <string>

class Spawner1 : public eng::BehaviourOf<Spawner1> {
public:
    static constexpr float dropHeight = 100.0f; // the ground is looked for from this far up
    static constexpr float aboveGround = 1.0f;  // a copy stands this far above what it lands on

    std::string Objectman; // the template's name in the template store
    float timeSpawn = 3.0f;
    int enemyCount = 0;
    int radiun = 0;

    void start() override;
    void update() override;

    // The point 1 unit above the ground below `position` (x and z kept).
    eng::Vec3 TerrainFloor(eng::Vec3 position) const;
    // What lies straight below `position`, when the scene has a terrain; a
    // hit at `position` itself otherwise.
    eng::RaycastHit PositionOnTerrain(eng::Vec3 position) const;

private:
    void spawnOne();

    float timetemp = 0.0f;
    std::string tag_; // the template's tag, read at start
    bool usable_ = false;
};
