/*
 * Keeps a rig near its target and turns accumulated look and tilt angles into rotations. Setup
 * finds the pivot and the target; after that the physics, late or manual hook changes the rig's
 * position alone. Rotation has its own path: turnHeading and tiltPivotAndTarget2 write the driven
 * parts at once but only store goals for the rig and its pivot, which applyPivotAndRig then
 * carries out. A derived rig needs to call that one last, or its own transforms lag the parts by a
 * frame.
 */
#include "game/machines/MachineRig.h"

#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "game/machines/EdgeLatch.h"
#include "game/state/GlobalScripts.h"

#include <cstddef>

namespace {
constexpr std::string_view PlayerTag = "Player";

eng::Quat yawOnly(float degrees) {
    return eng::math::fromEuler({0.0f, degrees, 0.0f});
}
} // namespace

std::string MachineRig::where() const {
    return location();
}

void MachineRig::reportOnce(bool& reported, std::string_view fault) const {
    if (!reported) {
        reported = true;
        eng::Debug::logError(where() + ": " + std::string(fault));
    }
}

void MachineRig::awake() {
    findCameraAndPivot();
    if (const eng::Transform* pivot = m_Pivot.get()) {
        // Both goals start from the present pose, so applying them before any input leaves the rig
        // and the pivot as they stand.
        m_PivotEulers = pivot->eulerAngles();
        m_PivotTargetRot = pivot->localRotation();
    }
    m_TransformTargetRot = transform().localRotation();
}

// The rig holds its camera under a pivot (rig -> pivot -> camera): the camera
// is the end of the chain of first children, and the pivot its parent.
void MachineRig::findCameraAndPivot() {
    eng::GameObject* camera = &gameObject();
    while (!camera->children().empty()) {
        camera = camera->children().front();
    }
    if (camera == &gameObject()) {
        eng::Debug::logError(where() + ": has no camera among its children; the tilt turns no "
                                       "pivot");
        return;
    }
    m_Cam = &camera->transform();
    // With only one level of children this is the rig itself, so a separate pivot needs at least
    // two levels.
    m_Pivot = &camera->parent()->transform();
}

void MachineRig::start() {
    if (m_AutoTargetPlayer) {
        targetPlayer();
    }
    if (eng::Transform* target = m_Target.get()) {
        targetRigidbody_ = target->gameObject().getComponent<eng::RigidBody>();
    }
    if (!Target2) {
        reportOnce(target2Reported_, "Target2 is not assigned; the second part does not turn");
    }
}

void MachineRig::targetPlayer() {
    if (eng::GameObject* player = eng::GameObject::findWithTag(PlayerTag)) {
        m_Target = &player->transform();
    }
}

void MachineRig::retargetPlayerIfLost() {
    if (!m_AutoTargetPlayer) {
        return;
    }
    const eng::Transform* target = m_Target.get();
    if (target == nullptr || !target->gameObject().activeInHierarchy()) {
        targetPlayer();
    }
}

void MachineRig::followIn(UpdateType hook) {
    // Retargeting comes before the hook test, so even a manually updated rig replaces a lost
    // target here.
    retargetPlayerIfLost();
    if (m_UpdateType == hook) {
        FollowTarget(eng::Time::deltaTime());
    }
}

void MachineRig::fixedUpdate() {
    followIn(UpdateType::FixedUpdate);
}

void MachineRig::lateUpdate() {
    followIn(UpdateType::LateUpdate);
}

void MachineRig::ManualUpdate() {
    if (m_UpdateType == UpdateType::ManualUpdate) {
        FollowTarget(eng::Time::deltaTime());
    }
}

void MachineRig::FollowTarget(float deltaTime) {
    const eng::Transform* target = m_Target.get();
    if (target == nullptr) {
        return;
    }
    eng::Transform& rig = transform();
    rig.setPosition(eng::math::lerp(rig.position(), target->position(), m_MoveSpeed * deltaTime));
}

bool MachineRig::paused() {
    return eng::Time::timeScale() < eng::math::epsilon;
}

float MachineRig::headingOf(const eng::Transform& part) const {
    const eng::Transform* mount = m_Mount.get();
    if (mount == nullptr) {
        return part.eulerAngles().y;
    }
    // Undoes what onMount does: an upright part at world yaw 100 on a mount at yaw 30 reads 70.
    return eng::math::yawOf(glm::inverse(mount->rotation()) * part.rotation());
}

eng::Quat MachineRig::onMount(eng::Quat rotation) const {
    const eng::Transform* mount = m_Mount.get();
    return mount == nullptr ? rotation : mount->rotation() * rotation;
}

void MachineRig::noteBucketDrags(std::initializer_list<float> axes) {
    std::size_t i = 0;
    for (const float value : axes) {
        // The position in the list picks the latch, so callers must keep the same axis order every
        // frame; at() throws on a fourth value.
        onEdges(
            value != 0.0f, dragArmed_.at(i++), [] { GlobalScripts::bucketMoved = true; }, [] {});
    }
}

void MachineRig::turnHeading(float x) {
    // The angle adds up with no wrapping or limit here: an input of 1 at speed 1.5 for 60 frames
    // turns 90 degrees.
    m_LookAngle += x * m_TurnSpeed;
    m_TransformTargetRot = yawOnly(m_LookAngle);
    if (eng::Transform* target = m_Target.get()) {
        target->setRotation(onMount(yawOnly(m_LookAngle)));
    }
}

void MachineRig::tiltPivotAndTarget2() {
    m_PivotTargetRot = eng::math::fromEuler({m_TiltAngle, m_PivotEulers.y, m_PivotEulers.z});
    if (!m_Target) {
        return;
    }
    if (eng::Transform* second = Target2.get()) {
        // m_LookAngle is read here, so turnHeading has to run earlier in the frame or Target2
        // keeps the previous heading.
        second->setRotation(
            onMount(eng::math::fromEuler({m_TiltAngle, m_LookAngle, m_PivotEulers.z})));
    }
}

void MachineRig::applyPivotAndRig() {
    eng::Transform* pivot = m_Pivot.get();
    eng::Transform& rig = transform();
    if (m_TurnSmoothing > 0.0f) {
        // Smoothing 10 with a 0.02 s frame covers 0.2 of the remaining angle per call; a factor of
        // zero would never turn anything, hence the direct path below.
        const float factor = m_TurnSmoothing * eng::Time::deltaTime();
        if (pivot != nullptr) {
            pivot->setLocalRotation(
                eng::math::slerp(pivot->localRotation(), m_PivotTargetRot, factor));
        }
        rig.setLocalRotation(eng::math::slerp(rig.localRotation(), m_TransformTargetRot, factor));
        return;
    }
    if (pivot != nullptr) {
        pivot->setLocalRotation(m_PivotTargetRot);
    }
    rig.setLocalRotation(m_TransformTargetRot);
}

const eng::Operations& MachineRig::operations() const {
    static const eng::Operations table{eng::operation<&MachineRig::ManualUpdate>()};
    return table;
}
