/*
 * Builds a height field shape from the Terrain on the same object, looked up anew at each call.
 */
#include "engine/physics/TerrainCollider.h"

#include "engine/core/GameObject.h"
#include "engine/terrain/Terrain.h"

namespace eng {

std::shared_ptr<TerrainData> TerrainCollider::data() const {
    const Terrain* terrain = gameObject().getComponent<Terrain>();
    return terrain != nullptr ? terrain->terrainData : nullptr;
}

ColliderShape TerrainCollider::shape() const {
    ColliderShape out;
    out.kind = ColliderShape::Kind::HeightField;
    out.heights = data();
    // Without data, heights stays null and the size is zero.
    out.size = out.heights ? out.heights->size() : Vec3(0);
    return out;
}

} // namespace eng
