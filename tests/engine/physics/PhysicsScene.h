/*
 * Each free function adds one piece to an object, a collider, a body or a contact probe, and
 * returns a reference, so calls nest inside a scene builder. PhysicsTest passes that builder to
 * load with the one-step settings. Tests then change objects between frames and read the outcome
 * after frames().
 */
#pragma once
// Building blocks for physics tests: boxes, spheres and bodies placed in a
// scene, and a fixture whose every frame runs one physics step.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/ContactProbe.h"
#include "tests/engine/support/SceneTest.h"

#include <string>

namespace engine_tests {

// The position is in world space even with a parent: a child given {0, 20, 3} under a parent at
// {0, 20, 0} ends up at z = 3, not at an offset added to the parent.
inline eng::GameObject& boxAt(eng::Scene& s, std::string name, eng::Vec3 position,
                              eng::Vec3 size = {1, 1, 1}, bool trigger = false,
                              eng::GameObject* parent = nullptr) {
    eng::GameObject& o = s.createObject(std::move(name), parent);
    o.transform().setPosition(position);
    auto& box = o.addComponent<eng::BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    return o;
}

inline eng::GameObject& sphereAt(eng::Scene& s, std::string name, eng::Vec3 position,
                                 float radius = 0.5f, bool trigger = false) {
    eng::GameObject& o = s.createObject(std::move(name));
    o.transform().setPosition(position);
    auto& sphere = o.addComponent<eng::SphereCollider>();
    sphere.radius = radius;
    sphere.isTrigger = trigger;
    return o;
}

inline eng::RigidBody& bodyOn(eng::GameObject& o, bool kinematic, bool gravity = true) {
    auto& body = o.addComponent<eng::RigidBody>();
    body.isKinematic = kinematic;
    body.useGravity = gravity;
    return body;
}

inline ContactProbe& contactProbe(eng::GameObject& o, std::string label) {
    return o.addComponent<ContactProbe>(std::move(label));
}

class PhysicsTest : public SceneTest {
protected:
    eng::Engine& loadStepping(Build build) {
        return load(std::move(build), onePhysicsStepPerFrame());
    }
    // Moves an object along x by `dx` each frame, for `count` frames.
    void slide(const std::string& path, float dx, int count) {
        // The object is looked up again for each frame, and moved before the frame runs so that
        // this frame's step sees the new place.
        for (int i = 0; i < count; ++i) {
            eng::Transform& t = object(path).transform();
            t.setPosition(t.position() + eng::Vec3(dx, 0, 0));
            frames(1);
        }
    }
};

} // namespace engine_tests
