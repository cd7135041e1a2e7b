/*
 * Keeps an area stocked with copies of randomly chosen templates. start() checks each name against
 * the store and picks the first template; update() then drops dead copies from the list, tests the
 * limit and the timer, spawns the picked template and picks another. usable_ runs parallel to
 * Objectman and is filled only in start(), so the list of names should not change afterwards.
 */
#include "game/hunting/EnemySpawner1.h"

#include "engine/core/Random.h"
#include "engine/core/TemplateStore.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics/Physics.h"
#include "engine/time/Time.h"
#include "game/hunting/SpawnTemplate.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace {
constexpr eng::Vec3 Down{0.0f, -1.0f, 0.0f};

// A random whole offset across a side of `size`: from -trunc(size / 2) up
// to one below trunc(size / 2).
int offsetAcross(float size) {
    // Size 9 gives 4.5, cut to 4, so the offsets run from -4 to 3.
    const auto half = static_cast<int>(size * 0.5f);
    return eng::Random::range(-half, half);
}
} // namespace

void EnemySpawner1::start() {
    usable_.assign(Objectman.size(), false);
    for (std::size_t i = 0; i < Objectman.size(); ++i) {
        usable_[i] = findSpawnTemplate(Objectman[i]) != nullptr;
        if (!usable_[i]) {
            eng::Debug::logError(location() + ": Objectman[" + std::to_string(i) + "] '" +
                                 Objectman[i] + "' is not a template; it is never spawned");
        }
    }
    if (Objectman.empty()) {
        eng::Debug::logError(location() + ": Objectman is empty; nothing is spawned");
    }
    pickTemplate();
    // The clock starts here, so the first copy also waits for TimeSpawn seconds.
    timetemp = eng::Time::time();
}

void EnemySpawner1::pickTemplate() {
    indexSpawn = eng::Random::range(0, static_cast<int>(Objectman.size()));
}

bool EnemySpawner1::templateUsable(std::size_t index) const {
    // The bounds test also covers an empty Objectman, where usable_ is empty and no index passes.
    return index < usable_.size() && usable_[index];
}

bool EnemySpawner1::playerNear() const {
    const eng::Vec3 here = transform().position();
    const float reach = transform().localScale().x;
    for (const eng::GameObject* player : eng::GameObject::findGameObjectsWithTag(PlayerTag)) {
        // Height counts in this distance. With a scale x of 40 the player wakes the spawner from
        // within 40 units, while copies land at most 20 away along x.
        if (glm::distance(player->transform().position(), here) < reach) {
            return true;
        }
    }
    return false;
}

void EnemySpawner1::update() {
    OnActive = !PlayerEnter || playerNear();
    if (!OnActive) {
        return;
    }
    // Must come before the limit test, or copies that are gone would still take up places.
    ObjectExistCheck();
    if (!templateUsable(static_cast<std::size_t>(indexSpawn)) || ObjectsNumber >= MaxObject) {
        return;
    }
    // The timer is not held back while the area is full, so a place that frees up after the delay
    // has passed is filled in the same update.
    if (eng::Time::time() > timetemp + TimeSpawn) {
        timetemp = eng::Time::time();
        spawnOne();
        pickTemplate();
    }
}

void EnemySpawner1::ObjectExistCheck() {
    std::erase_if(spawnList, [](const eng::Ref<eng::GameObject>& o) { return !o; });
    ObjectsNumber = static_cast<int>(spawnList.size());
}

void EnemySpawner1::spawnOne() {
    const eng::Vec3 area = transform().localScale();
    const int dx = offsetAcross(area.x);
    const int dz = offsetAcross(area.z);
    const eng::Vec3 point = DetectGround(
        transform().position() + eng::Vec3(static_cast<float>(dx), 0.0f, static_cast<float>(dz)));
    eng::GameObject& copy = eng::instantiate(Objectman[static_cast<std::size_t>(indexSpawn)], point,
                                             eng::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    spawnList.emplace_back(copy);
    ObjectsNumber = static_cast<int>(spawnList.size());
}

eng::Vec3 EnemySpawner1::DetectGround(eng::Vec3 position) const {
    eng::RaycastHit hit;
    // The ray only goes down, and spawnOne() passes a point at the spawner's own height, so ground
    // above that height is not found.
    if (eng::Physics::raycast(position, Down, hit, groundReach)) {
        return hit.point;
    }
    return position;
}
