#include "game/machines/safezone.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"

#include <string>

void safezone::onTriggerEnter(eng::Collider& col) {
    eng::GameObject& other = col.gameObject();
    eng::Debug::log(other.name);
    if (!other.compareTag("Asteroid")) {
        return;
    }
    // The name is copied: the object is gone by the last line.
    const std::string name = other.name;
    eng::Debug::log(name);
    other.setActive(false);
    eng::destroy(other);
    eng::Debug::log(name);
}
