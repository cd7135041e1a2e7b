/*
 * Tells whether a condition on an object in a scene holds at this moment, and puts conditions into
 * words. readCondition picks the read overload for the kind of condition held; that overload looks
 * the object up and returns either what is lacking or whether the condition holds together with
 * what was found. describeCondition words the condition itself and needs no scene. The scene is
 * only read, through const access.
 */
#include "app/SceneCondition.h"

#include "app/Printable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/machines/FreeLookCam1.h"
#include "game/machines/MachineRig.h"

#include <fmt/format.h>

namespace app {
namespace {

// An angle added to the enum needs its own case here, or it would be named bucket by the final
// return.
std::string_view angleName(RigAngleCondition::Angle angle) {
    switch (angle) {
    case RigAngleCondition::Angle::Look:
        return "look";
    case RigAngleCondition::Angle::Tilt:
        return "tilt";
    case RigAngleCondition::Angle::Bucket:
        break;
    }
    return "bucket";
}

// At least one bound must be set, because the last branch reads atMost without testing it. Bounds
// of 10 and 30 give "from 10 to 30".
std::string boundsOf(const RigAngleCondition& rig) {
    if (rig.atLeast && rig.atMost) {
        return fmt::format("from {} to {}", *rig.atLeast, *rig.atMost);
    }
    return rig.atLeast ? fmt::format("at least {}", *rig.atLeast)
                       : fmt::format("at most {}", *rig.atMost);
}

// Only problem is filled in, which sets a condition that could not be read apart from one that was
// read and is false.
ConditionReading lacking(std::string problem) {
    ConditionReading reading;
    reading.problem = std::move(problem);
    return reading;
}

// An object waiting to be destroyed is treated as already missing.
const eng::GameObject* objectAt(const eng::Scene& scene, const std::string& path) {
    const eng::GameObject* object = scene.findByPath(path);
    return object != nullptr && !object->destroyPending() ? object : nullptr;
}

ConditionReading read(const eng::Scene& scene, const RigAngleCondition& rig) {
    const eng::GameObject* object = objectAt(scene, rig.rig);
    if (object == nullptr) {
        return lacking(
            fmt::format("no object at {} in scene {}", printable(rig.rig), scene.name()));
    }
    const auto* machineRig = object->getComponent<MachineRig>();
    if (machineRig == nullptr) {
        return lacking(printable(rig.rig) + " has no rig");
    }
    float angle = 0.0f;
    switch (rig.angle) {
    case RigAngleCondition::Angle::Look:
        angle = machineRig->lookAngle();
        break;
    case RigAngleCondition::Angle::Tilt:
        angle = machineRig->tiltAngle();
        break;
    case RigAngleCondition::Angle::Bucket: {
        // Look and tilt come from any MachineRig, but the bucket angle exists only on this derived
        // type, hence the checked cast.
        const auto* bucketRig = dynamic_cast<const FreeLookCam1*>(machineRig);
        if (bucketRig == nullptr) {
            return lacking("the rig at " + printable(rig.rig) + " turns no bucket");
        }
        angle = bucketRig->bucketAngle();
        break;
    }
    }
    ConditionReading reading;
    // A bound that is not set passes, and both bounds are inclusive. The text is rounded to one
    // decimal, so an angle of 9.96 fails "at least 10" yet reads as 10.0.
    reading.holds =
        (!rig.atLeast || angle >= *rig.atLeast) && (!rig.atMost || angle <= *rig.atMost);
    reading.now = fmt::format("it is {:.1f}", angle);
    return reading;
}

ConditionReading read(const eng::Scene& scene, const ActiveCondition& active) {
    const eng::GameObject* object = objectAt(scene, active.path);
    if (object == nullptr) {
        return lacking(
            fmt::format("no object at {} in scene {}", printable(active.path), scene.name()));
    }
    const bool shown = object->activeInHierarchy();
    ConditionReading reading;
    // A condition can ask for either state, so the two are compared. A missing object does not
    // satisfy "inactive"; it was reported as a problem above.
    reading.holds = shown == active.active;
    reading.now = shown ? "it is active" : "it is inactive";
    return reading;
}

} // namespace

// A new kind of condition needs its own read overload, or this does not compile.
ConditionReading readCondition(const eng::Scene& scene, const Condition& condition) {
    return std::visit([&](const auto& c) { return read(scene, c); }, condition);
}

std::string describeCondition(const Condition& condition) {
    if (const auto* rig = std::get_if<RigAngleCondition>(&condition)) {
        return fmt::format("the {} of {} {}", angleName(rig->angle), printable(rig->rig),
                           boundsOf(*rig));
    }
    // Assumes the only other kind; with a third one in the variant, std::get would throw here at
    // run time.
    const auto& active = std::get<ActiveCondition>(condition);
    return printable(active.path) + (active.active ? " active" : " inactive");
}

} // namespace app
