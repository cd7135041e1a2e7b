/*
 * Mirrors the bucket's presence in a trigger volume into a global flag that other code can read.
 */
#include "game/machines/settrigger.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "game/state/GlobalScripts.h"

namespace {
constexpr std::string_view BucketTag = "Bucket";
} // namespace

void settrigger::onTriggerEnter(eng::Collider& col) {
    if (col.gameObject().compareTag(BucketTag)) {
        eng::Debug::log("Enter Filling angle");
        GlobalScripts::RequiredAngleFill = true;
    }
}

// Clears the flag whoever set it.
void settrigger::onTriggerExit(eng::Collider& col) {
    // The flag holds no count: with two bucket-tagged colliders inside, the first to leave clears
    // it.
    if (col.gameObject().compareTag(BucketTag)) {
        eng::Debug::log("Exit Filling angle");
        GlobalScripts::RequiredAngleFill = false;
    }
}
