#pragma once
// Drops copies of the template `Objectman` from 20 units above a random
// whole-unit offset of up to `radiun` around the marker, each stretched to a
// random width along x, while fewer than `enemyCount` objects carry the
// template's tag. Spacing is counted in frames: `timeSpawnMax` between
// spawns (10 when 0 or less). The counter runs on while the population is
// full, so a freed place is filled at once once enough frames have passed.
// The marker itself is not drawn.
#include "engine/core/Behaviour.h"

#include <string>

class Spawner : public eng::BehaviourOf<Spawner> {
public:
    static constexpr float dropHeight = 20.0f;
    static constexpr int defaultSpacing = 10; // frames
    static constexpr int smallestWidth = 5;
    static constexpr int widthsAbove = 20; // widths run up to one below this

    // Set with the scene.
    std::string Objectman; // the template's name in the template store
    int timeSpawnMax = 0;  // frames between spawns; 0 or less: 10
    float enemyCount = 0.0f;
    int radiun = 0;

    void start() override;
    void update() override;

    // Frames counted since the last spawn.
    float frameCounter() const { return timeSpawn; }

private:
    int spacing() const { return timeSpawnMax > 0 ? timeSpawnMax : defaultSpacing; }
    void spawnOne();

    float timeSpawn = 0.0f;
    std::string tag_; // the template's tag, read at start
    bool usable_ = false;
};
