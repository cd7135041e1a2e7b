#pragma once
// A scene holding one operating rig as the operating modes hold it: the rig
// "Rig" with its pivot and camera below it ("Rig/Pivot/Camera"), the part it
// turns as its target ("Target"), its second part ("Second") and the truck's
// ram ("Ram"). Drags set the controls' named axes, as a finger would.
#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "game/machines/MachineRig.h"
#include "game/state/GlobalScripts.h"
#include "kits/controls/OnScreenControls.h"
#include "tests/game/flow/LevelSceneFixture.h"

#include <functional>
#include <string>
#include <string_view>

namespace machine_tests {

inline void drag(std::string_view axis, float value) {
    kits::controls::OnScreenControls::setAxis(axis, value);
}

// The world rotation that Euler angles (x, y, z) give, for comparing.
inline eng::Quat euler(float x, float y, float z) {
    return eng::math::fromEuler({x, y, z});
}

// Two rotations that turn every vector alike (q and -q are the same turn).
inline ::testing::AssertionResult sameRotation(eng::Quat a, eng::Quat b) {
    if (std::abs(glm::dot(a, b)) > 1.0f - 1e-5f) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "rotations differ: (" << a.w << ", " << a.x << ", " << a.y << ", " << a.z << ") vs ("
           << b.w << ", " << b.x << ", " << b.y << ", " << b.z << ")";
}

template <class Rig> class RigTest : public testing_support::LevelSceneTest {
protected:
    using Configure = std::function<void(Rig&, eng::Scene&)>;

    // Builds the rig, lets `configure` set it as a scene would, and lands the
    // first frame (no input yet).
    void startRig(Configure configure = {}) {
        kits::controls::OnScreenControls::reset();
        startScene(
            0,
            [configure](eng::Scene& scene, eng::GameObject&) {
                eng::GameObject& holder = scene.createObject("Rig");
                eng::GameObject& pivot = scene.createObject("Pivot", &holder);
                scene.createObject("Camera", &pivot);
                Rig& rig = holder.addComponent<Rig>();
                rig.m_AutoTargetPlayer = false;
                rig.m_Target = &scene.createObject("Target").transform();
                rig.Target2 = &scene.createObject("Second").transform();
                if constexpr (requires { rig.rode; }) {
                    rig.rode = &scene.createObject("Ram");
                }
                if (configure) {
                    configure(rig, scene);
                }
            },
            false);
    }

    Rig& rig() { return *object("Rig").template getComponent<Rig>(); }
    eng::Transform& part(const std::string& path) { return object(path).transform(); }

    // One frame with these axes held.
    void frameWith(std::string_view axis, float value) {
        drag(axis, value);
        frames(1);
    }
    void holdFor(std::string_view axis, float value, int count) {
        drag(axis, value);
        frames(count);
    }
};

} // namespace machine_tests
