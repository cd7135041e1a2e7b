/*
 * Looks the template's name up in the template store before copying it, so a bad name costs only
 * the wreck and a log line.
 */
#include "game/aircombat/SpawnWreck.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/TemplateStore.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"

void SpawnWreck::OnDead(eng::GameObject* /*killer*/) {
    if (wreck.empty()) {
        eng::Debug::logError(location() + ": no wreck template is set; the plane leaves none");
        return;
    }
    if (eng::Runtime::require().templates().find(wreck) == nullptr) {
        eng::Debug::logError(location() + ": there is no template '" + wreck +
                             "'; the plane leaves no wreck");
        return;
    }
    // The pose comes from this component's own transform; the killer has no influence on it.
    const eng::Transform& plane = transform();
    eng::instantiate(wreck, plane.position(), plane.rotation());
}
