/*
 * Builds a JSON snapshot of a hunting scene for a dump. huntingState first makes sure that there
 * is such a scene, then puts together values from three sources: static members of the game
 * classes, behaviours found by walking the scene, and the object pool and objective handler, which
 * are reached through their own instance pointers. The helpers that walk the scene share
 * behavioursOf and add their own filters for what counts as in play.
 */
#include "app/HuntingDump.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "game/flow/ObjectiveHandler.h"
#include "game/hunting/ActionCamraControl.h"
#include "game/hunting/CharacterDamage.h"
#include "game/hunting/EnemySpawner1.h"
#include "game/hunting/FPSInputControllerMobile.h"
#include "game/hunting/NPCSpawner.h"
#include "game/hunting/ViewCamera.h"
#include "kits/fpskit/ObjectPool.h"

namespace app {
namespace {

using Json = nlohmann::ordered_json;

// Keeps the scene's order and also matches classes derived from T. Objects already marked for
// destruction are left out, so a creature on its way out is not counted. Inactive ones are kept,
// which is why most callers test activeInHierarchy themselves. The pointers are borrowed from the
// scene.
template <class T> std::vector<T*> behavioursOf(eng::Scene& scene) {
    std::vector<T*> found;
    for (eng::Behaviour* b : scene.behavioursInOrder()) {
        if (auto* typed = dynamic_cast<T*>(b); typed != nullptr && !b->destroyPending()) {
            found.push_back(typed);
        }
    }
    return found;
}

Json camerasShown(eng::Scene& scene) {
    Json shown = Json::array();
    for (const ViewCamera* camera : behavioursOf<ViewCamera>(scene)) {
        if (camera->shown()) {
            shown.push_back(camera->gameObject().path());
        }
    }
    return shown;
}

// Keyed by path, so of creatures that share one the last found gives the value; creaturesInPlay
// counts them one by one instead. A creature at 0 stays listed while its object is active.
Json hitPoints(eng::Scene& scene) {
    Json points = Json::object();
    for (const CharacterDamage* creature : behavioursOf<CharacterDamage>(scene)) {
        if (creature->gameObject().activeInHierarchy()) {
            points[creature->gameObject().path()] = creature->hitPoints;
        }
    }
    return points;
}

// Living creatures in play (several may share a path).
int creaturesInPlay(eng::Scene& scene) {
    int count = 0;
    for (const CharacterDamage* creature : behavioursOf<CharacterDamage>(scene)) {
        if (creature->gameObject().activeInHierarchy() && creature->hitPoints > 0.0f) {
            ++count;
        }
    }
    return count;
}

// The spawners of the level played: those of other levels stand inactive.
Json spawners(eng::Scene& scene) {
    Json list = Json::array();
    for (const NPCSpawner* spawner : behavioursOf<NPCSpawner>(scene)) {
        if (spawner->gameObject().activeInHierarchy()) {
            list.push_back({{"path", spawner->gameObject().path()},
                            {"spawned", spawner->spawnedNpcAmt},
                            {"inPlay", spawner->activeNpcCount()}});
        }
    }
    return list;
}

Json groundSpawners(eng::Scene& scene) {
    Json list = Json::array();
    for (const EnemySpawner1* spawner : behavioursOf<EnemySpawner1>(scene)) {
        if (spawner->gameObject().activeInHierarchy()) {
            list.push_back({{"path", spawner->gameObject().path()},
                            {"MaxObject", spawner->MaxObject},
                            {"inPlay", spawner->objectsNumber()}});
        }
    }
    return list;
}

// The pool is not looked up in the scene; without an instance the list is empty.
Json pool() {
    Json list = Json::array();
    if (const kits::fpskit::ObjectPool* store = kits::fpskit::ObjectPool::instance.get()) {
        for (const kits::fpskit::PoolCounts& c : store->allCounts()) {
            list.push_back({{"index", c.index},
                            {"made", c.made},
                            {"spawned", c.spawned},
                            {"recycled", c.recycled},
                            {"kept", c.kept}});
        }
    }
    return list;
}

} // namespace

Json huntingState(eng::Scene* scene) {
    // The null test must come first, as the search dereferences scene. The result is then a JSON
    // null, not an empty object.
    if (scene == nullptr || behavioursOf<FPSInputControllerMobile>(*scene).empty()) {
        return nullptr;
    }
    Json state;
    // These are static members, which hold some value whether or not a hunting scene is loaded;
    // the test above keeps such values out of the dump.
    state["bulletCount"] = FPSInputControllerMobile::bulletCount;
    state["alive"] = CharacterDamage::alive;
    state["actioncam"] = CharacterDamage::actioncam;
    state["flight"] = ActionCamraControl::flightRunning();
    state["physicsStep"] = eng::Time::fixedDeltaTime();
    state["camerasShown"] = camerasShown(*scene);
    state["hitPoints"] = hitPoints(*scene);
    state["creaturesInPlay"] = creaturesInPlay(*scene);
    state["spawners"] = spawners(*scene);
    state["groundSpawners"] = groundSpawners(*scene);
    state["pool"] = pool();
    // Without a handler both keys are absent, not null or 0, so a reader of the dump has to allow
    // for that.
    if (const ObjectiveHandler* objectives = ObjectiveHandler::instance.get()) {
        state["Progress"] = objectives->Progress;
        state["Enemies"] = objectives->Enemies;
    }
    return state;
}

} // namespace app
