/*
 * Times spawns in game seconds and places each copy by casting a ray down from high above the
 * marker. start() sets the clock and the tag, update() checks cap and clock, and spawnOne() passes
 * a point through TerrainFloor() and PositionOnTerrain() to get the landing height.
 */
#include "game/hunting/Spawner1.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/TemplateStore.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/terrain/Terrain.h"
#include "engine/time/Time.h"
#include "game/hunting/SpawnTemplate.h"

#include <algorithm>
#include <string>

namespace {
constexpr eng::Vec3 Down{0.0f, -1.0f, 0.0f};
} // namespace

void Spawner1::start() {
    timetemp = eng::Time::time();
    const std::optional<std::string> tag =
        startAreaSpawner(*this, Objectman, "copies land below the marker");
    usable_ = tag.has_value();
    tag_ = tag.value_or("");
}

void Spawner1::update() {
    // A negative cap is raised to 0 before the cast, which would otherwise turn -1 into a huge
    // unsigned number.
    if (!usable_ || countTagged(tag_) >= static_cast<std::size_t>(std::max(enemyCount, 0))) {
        return;
    }
    if (eng::Time::time() > timetemp + timeSpawn) {
        timetemp = eng::Time::time();
        spawnOne();
    }
}

void Spawner1::spawnOne() {
    const int dx = eng::Random::range(-radiun, radiun);
    const int dz = eng::Random::range(-radiun, radiun);
    const eng::Vec3 marker = transform().position();
    // For a marker at height 5 the point is at 10 and the ray starts at 110.
    const eng::Vec3 p{marker.x + static_cast<float>(dx), 2.0f * marker.y,
                      marker.z + static_cast<float>(dz)};
    eng::instantiate(Objectman, TerrainFloor(p), eng::Quat(1.0f, 0.0f, 0.0f, 0.0f));
}

eng::Vec3 Spawner1::TerrainFloor(eng::Vec3 position) const {
    const eng::Vec3 q = position + eng::Vec3(0.0f, dropHeight, 0.0f);
    const eng::RaycastHit h = PositionOnTerrain(q);
    return {position.x, h.point.y + aboveGround, position.z};
}

eng::RaycastHit Spawner1::PositionOnTerrain(eng::Vec3 position) const {
    eng::RaycastHit result;
    // This start point is the answer when there is no terrain or the ray misses: from 110, the
    // copy stands at 111.
    result.point = position;
    if (eng::Terrain::activeTerrain() != nullptr) {
        eng::RaycastHit hit;
        if (eng::Physics::raycast(position, Down, hit, eng::Physics::longestRay)) {
            result = hit;
        }
    }
    return result;
}
