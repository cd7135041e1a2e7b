#pragma once
// A trigger that flattens a square of the active terrain to a fixed height
// wherever anything enters it.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/terrain/Terrain.h"

#include <vector>

class terrainEdit : public eng::BehaviourOf<terrainEdit> {
public:
    eng::Ref<eng::Terrain> terr; // replaced by the active terrain before the first frame
    float desiredHeight = 0.0f;  // set to 0.018 at every hit

    void start() override;
    void onTriggerEnter(eng::Collider& other) override;

private:
    int hmWidth = 0;
    int hmHeight = 0;
    int posXInTerrain = 0;
    int posYInTerrain = 0;
    int size = 1; // side of the flattened square, in samples
    std::vector<float> block;
};
