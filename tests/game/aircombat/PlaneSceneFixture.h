/*
 * Gives plane tests a ready scene plus short ways to press input and reach the objects they check.
 * startScene builds the chosen parts and runs the first frame, and has to come before the
 * accessors, which look objects up by name on each call.
 */
#pragma once
// A small air-combat scene: the player's plane (engine sound, body, box,
// its animator on the model below it), both cannons (the first one's
// animator on its mount above it), the camera rig and, if asked, a wall in
// the plane's path. Frames are 0.02 s, one physics step each.
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneRegistry.h"
#include "game/aircombat/DAVUVA_PLANE_SCRIPT.h"
#include "tests/support/TestEngine.h"

#include <string>
#include <string_view>

namespace testing_support {

class PlaneSceneTest : public EngineTest {
protected:
    static constexpr float Step = 0.02f;

    // Parts to leave out or add. An accessor for a part that was left out has nothing to return,
    // so a test must not call it.
    struct Parts {
        bool cannons = true;
        bool rig = true;
        bool animator = true;
        bool wall = false;
    };

    // An overload, because a default argument of Parts{} would need the nested struct's member
    // initialisers before the outer class is complete.
    void startScene() { startScene(Parts{}); }
    void startScene(Parts parts) {
        eng::EngineSettings settings;
        settings.realStep = Step;
        // The builder takes its own copy of parts, so it does not depend on this call's argument
        // staying alive.
        start(eng::SceneRegistry().add("AirCombat", [parts](eng::Scene& s) { build(s, parts); }),
              {}, settings);
        engine().frame();
    }

    DAVUVA_PLANE_SCRIPT& plane() {
        return *object("DAVUVA PLANE").getComponent<DAVUVA_PLANE_SCRIPT>();
    }
    eng::Transform& pose() { return object("DAVUVA PLANE").transform(); }
    eng::Animator& anim() { return *object("DAVUVA PLANE/model").getComponent<eng::Animator>(); }
    // The animator sits on the mount, the parent of the object the plane's script names in its
    // errors; the second cannon carries its own.
    eng::Animator& cannon1() { return *object("Cannon mount").getComponent<eng::Animator>(); }
    eng::Animator& cannon2() {
        return *object("DAVUVA CANNON ANIMATED (1)").getComponent<eng::Animator>();
    }
    eng::AudioSource& engineSound() {
        return *object("DAVUVA PLANE").getComponent<eng::AudioSource>();
    }
    eng::Transform& rig() { return object("davuva plane main camera parent object").transform(); }

    void hold(std::string_view button) { engine().input().pressButton(button); }
    void release(std::string_view button) { engine().input().releaseButton(button); }
    void setAxis(std::string_view axis, float value) { engine().input().setAxis(axis, value); }
    // Signed degrees of a Euler angle read back in [0, 360).
    static float signedDegrees(float degrees) {
        // 358 becomes -2, while 180 itself stays 180.
        return degrees > 180.0f ? degrees - 360.0f : degrees;
    }

private:
    static void build(eng::Scene& s, const Parts& parts) {
        eng::GameObject& plane = s.createObject("DAVUVA PLANE");
        plane.addComponent<eng::AudioSource>();
        auto& body = plane.addComponent<eng::RigidBody>();
        // Without gravity the height changes only through the script or a collision.
        body.useGravity = false;
        plane.addComponent<eng::BoxCollider>();
        eng::GameObject& model = s.createObject("model", &plane);
        if (parts.animator) {
            model.addComponent<eng::Animator>();
        }
        plane.addComponent<DAVUVA_PLANE_SCRIPT>();
        if (parts.cannons) {
            eng::GameObject& mount = s.createObject("Cannon mount");
            mount.addComponent<eng::Animator>();
            s.createObject("DAVUVA CANNON ANIMATED", &mount);
            s.createObject("DAVUVA CANNON ANIMATED (1)").addComponent<eng::Animator>();
        }
        if (parts.rig) {
            s.createObject("davuva plane main camera parent object");
        }
        if (parts.wall) {
            eng::GameObject& wall = s.createObject("Wall");
            wall.transform().setPosition({-4, 0, 0});
            // One unit thick around x = -4, so the face the plane meets is at x = -3.5.
            wall.addComponent<eng::BoxCollider>().size = {1, 6, 6};
        }
    }
};

} // namespace testing_support
