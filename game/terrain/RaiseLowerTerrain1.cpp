/*
 * Turns trigger contacts with a terrain into digging and tracks the bucket's load in GlobalScripts
 * flags. A contact runs dig(), which lowers the ground and may then mark the bucket filled;
 * update() marks it empty again once it is tipped over the truck. bucketfilled and bucketEmpty are
 * switched as a pair, so a new fill has to wait for an emptying.
 */
#include "game/terrain/RaiseLowerTerrain1.h"

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "game/state/GlobalScripts.h"

namespace {
constexpr int TriggerBlock = 2;         // lenx and lenz of the lowering at each contact
constexpr float TriggerStep = -0.0005f; // height change per contact, of the height range
} // namespace

void RaiseLowerTerrain1::start() {
    takeBackup(eng::Application::isDevelopmentBuild());
}

void RaiseLowerTerrain1::onApplicationQuit() {
    if (!eng::Application::isDevelopmentBuild() || xResolution == 0) {
        return;
    }
    restoreBackup("no backup was taken; the terrain is left as it is");
}

// A filled bucket tipped over the truck counts as emptied into it.
void RaiseLowerTerrain1::update() {
    if (!GlobalScripts::bucketfilled || !GlobalScripts::RequiredAngleEmpty) {
        return;
    }
    if (GlobalScripts::bucketinTruck) {
        eng::Debug::log("Seccess Mud is in truck");
        GlobalScripts::bucketfilled = false;
        GlobalScripts::bucketEmpty = true;
    }
    // Lowered on each tipped frame, so the flag must be raised again before another emptying can
    // count.
    GlobalScripts::bucketinTruck = false;
}

void RaiseLowerTerrain1::onTriggerEnter(eng::Collider& other) {
    const eng::GameObject& hit = other.gameObject();
    if (hit.tag != "Terrain") {
        return;
    }
    eng::Debug::log(hit.name + " hit to tarrain");
    dig();
}

void RaiseLowerTerrain1::dig() {
    // The block is placed by this object's own position relative to the terrain, not by the point
    // of contact.
    pos = transform().position() - myTerrain->transform().position();
    raiselowerTerrainArea(pos, TriggerBlock, TriggerBlock, SmoothArea, TriggerStep);
    // The ground is already lowered at this point; these flags decide only whether the bucket
    // takes a load.
    if (!GlobalScripts::bucketinGround || !GlobalScripts::bucketMoved) {
        return;
    }
    eng::Debug::log("Digging");
    if (GlobalScripts::bucketEmpty && GlobalScripts::RequiredAngleFill) {
        GlobalScripts::bucketfilled = true;
        GlobalScripts::bucketEmpty = false;
        GlobalScripts::bucketMoved = false;
        eng::Debug::log("Bucket is now filled with mud");
    }
}

std::int64_t RaiseLowerTerrain1::blockShift(int lenx, int lenz) const {
    // Widened before adding so that large lengths cannot overflow int. TriggerBlock gives (2 + 2)
    // / 2 = 2 samples.
    return (static_cast<std::int64_t>(lenx) + lenz) / 2;
}

void RaiseLowerTerrain1::setposition(eng::Ref<eng::Transform> temp) {
    TerrainDeformer::setposition(temp);
    eng::Debug::log("Position is set");
}
