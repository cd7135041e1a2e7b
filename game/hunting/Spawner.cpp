/*
 * Compares the number of tagged objects with a cap each frame and drops one copy when both the cap
 * and a frame counter allow it. start() must find the template first, since update() does nothing
 * while usable_ is false.
 */
#include "game/hunting/Spawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/TemplateStore.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/MeshRenderer.h"
#include "game/hunting/SpawnTemplate.h"

#include <string>

void Spawner::start() {
    const std::optional<std::string> tag =
        startAreaSpawner(*this, Objectman, "copies drop above the marker");
    usable_ = tag.has_value();
    tag_ = tag.value_or("");
}

void Spawner::update() {
    if (!usable_) {
        return;
    }
    const auto count = static_cast<float>(countTagged(tag_));
    timeSpawn += 1.0f;
    // With a spacing of 10, the tenth update after a spawn is the first that can spawn again.
    if (enemyCount > count && timeSpawn >= static_cast<float>(spacing())) {
        spawnOne();
        timeSpawn = 0.0f;
    }
}

void Spawner::spawnOne() {
    const int dx = eng::Random::range(-radiun, radiun);
    const int dz = eng::Random::range(-radiun, radiun);
    const eng::Vec3 at = transform().position() +
                         eng::Vec3(static_cast<float>(dx), dropHeight, static_cast<float>(dz));
    eng::GameObject& copy = eng::instantiate(Objectman, at, eng::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    const auto width = static_cast<float>(eng::Random::range(smallestWidth, widthsAbove));
    // Height and depth both take the copy's own x scale; only the width is random, 5 to 19.
    const float x = copy.transform().localScale().x;
    copy.transform().setLocalScale({width, x, x});
}
