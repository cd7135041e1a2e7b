#pragma once
// A solid collider taking the heights of the Terrain on its object as a
// height field. It follows every block write to the terrain's data: a dug pit
// is a pit to rays, bodies and triggers from the next physics step, and
// nothing is rebuilt while the heights stay unchanged.
//
// The field covers the terrain's size in x and z with resolution - 1 cells
// per side; a sample's height is its normalised value times size.y, and the
// object's position is the map's corner at height 0. Scale and rotation of
// the object are ignored, as the terrain ignores them.
#include "engine/physics/Collider.h"

#include <cstdint>
#include <memory>

namespace eng {

class Terrain;
class TerrainData;

class TerrainCollider final : public ComponentOf<TerrainCollider, Collider> {
public:
    ColliderShape shape() const override;

    // The data the field is built from: the Terrain's on this object, or
    // nullptr when there is none.
    std::shared_ptr<TerrainData> data() const;
};

} // namespace eng
