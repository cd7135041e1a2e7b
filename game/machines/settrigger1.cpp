/*
 * Logs bucket-tagged objects entering its volume and terrain-tagged ones leaving it; unlike
 * settrigger, it sets no flag.
 */
#include "game/machines/settrigger1.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"

void settrigger1::onTriggerEnter(eng::Collider& col) {
    if (col.gameObject().compareTag("Bucket")) {
        eng::Debug::log("Enter Empty angle");
    }
}

void settrigger1::onTriggerExit(eng::Collider& col) {
    if (col.gameObject().compareTag("Terrain")) {
        eng::Debug::log("Exit Empty anglesssssssssssssssssssssssssssssssss");
    }
}
