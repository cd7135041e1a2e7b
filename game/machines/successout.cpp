/*
 * Logs the entering object's name, then logs it again when that object carries the tag "Player".
 */
#include "game/machines/successout.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"

void successout::onTriggerEnter(eng::Collider& col) {
    const eng::GameObject& other = col.gameObject();
    eng::Debug::log(other.name);
    if (other.compareTag("Player")) {
        eng::Debug::log(other.name);
    }
}
