#pragma once
// The operating rigs' shared base: a pivot-based camera rig. Its own object
// follows a target and turns about the vertical axis (the look angle); the
// camera's parent, the pivot, tilts. The rigs built on it also write those
// angles onto machine parts: the target itself and a second part, `Target2`.
//
// The follow step runs in the physics step (update type 0), after all frame
// updates (1) or only when asked through ManualUpdate (2). With auto-target
// set, the target is the object tagged "Player", taken before the first frame
// and taken again whenever the target is lost or inactive.
//
// Angles are in degrees and turn rates are per frame, not per second: the
// rigs turn by the same amount on every frame of input.
//
// The driven parts' angles are world angles, unless the rig has a mount: then
// they are measured in the mount's frame (look angle 0 is the mount's
// heading), so the parts ride on the mount as it turns. The excavator's cab
// is mounted on its body, and its arm and bucket on the cab.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

class MachineRig : public eng::Behaviour {
public:
    enum class UpdateType { FixedUpdate = 0, LateUpdate = 1, ManualUpdate = 2 };

    eng::Ref<eng::Transform> m_Target; // what the rig follows; the first driven part
    bool m_AutoTargetPlayer = true;
    UpdateType m_UpdateType = UpdateType::FixedUpdate;

    float m_MoveSpeed = 1.0f;     // follow rate, per second
    float m_TurnSpeed = 1.5f;     // degrees per frame per unit of input, look and tilt
    float m_TurnSmoothing = 0.0f; // 0 applies rotations at once
    float m_TiltMax = 75.0f;      // upper tilt limit
    float m_TiltMin = 45.0f;      // the lower tilt limit is -m_TiltMin
    bool m_VerticalAutoReturn = false;
    eng::Ref<eng::Transform> Target2; // the second driven part
    eng::Ref<eng::Transform> m_Mount; // the parts' frame; unset: the world

    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void lateUpdate() override;

    // Runs the follow step of a rig whose update type is 2.
    void ManualUpdate();
    // Moves the rig toward its target by m_MoveSpeed x deltaTime.
    void FollowTarget(float deltaTime);

    float lookAngle() const { return m_LookAngle; }
    float tiltAngle() const { return m_TiltAngle; }
    eng::Transform* pivot() const { return m_Pivot.get(); }
    eng::Transform* camera() const { return m_Cam.get(); }
    eng::RigidBody* targetRigidbody() const { return targetRigidbody_.get(); }

    const eng::Operations& operations() const override;

protected:
    // True only at time scale 0: the rigs read no input and move nothing.
    static bool paused();
    // The look input turns the rig and, at once, the target about the vertical axis.
    void turnHeading(float x);
    // The pivot's target rotation from the tilt, and Target2 tilted along
    // the heading (only while there is a target).
    void tiltPivotAndTarget2();
    // The pivot and the rig turned to their target rotations, smoothed or at once.
    void applyPivotAndRig();
    // The heading (Euler y) of `part` in the mount's frame, in [0, 360).
    float headingOf(const eng::Transform& part) const;
    // A rotation in the mount's frame, as the world rotation a part takes.
    eng::Quat onMount(eng::Quat rotation) const;
    // The start of a drag on any of `axes` moves the bucket: the digging
    // cycle digs only with a bucket that moved, and empties it over the
    // truck bed only after it moved again.
    void noteBucketDrags(std::initializer_list<float> axes);
    // Logs a configuration fault of this rig once: the rig runs every frame.
    void reportOnce(bool& reported, std::string_view fault) const;
    std::string where() const;

    float m_LookAngle = 0.0f;
    float m_TiltAngle = 0.0f;
    eng::Vec3 m_PivotEulers{0.0f, 0.0f, 0.0f};
    eng::Quat m_PivotTargetRot{1.0f, 0.0f, 0.0f, 0.0f};
    eng::Quat m_TransformTargetRot{1.0f, 0.0f, 0.0f, 0.0f};
    eng::Ref<eng::Transform> m_Cam;
    eng::Ref<eng::Transform> m_Pivot;

private:
    void findCameraAndPivot();
    void targetPlayer();
    void retargetPlayerIfLost();
    void followIn(UpdateType hook);

    eng::Ref<eng::RigidBody> targetRigidbody_;        // taken before the first frame; unused
    std::array<bool, 3> dragArmed_{true, true, true}; // per axis of noteBucketDrags
    bool target2Reported_ = false;
};
