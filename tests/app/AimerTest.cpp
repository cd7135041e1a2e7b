// The runner's aim on a first-person player in a running scene: the view is
// turned toward the target's position, or toward the centre of its body
// (its own solid colliders), as the look axes a thumb would move.
#include "app/Aimer.h"

#include "engine/core/Behaviour.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneRegistry.h"
#include "kits/controls/HuntingControls.h"
#include "kits/fpskit/FirstPersonController.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

namespace {

using kits::controls::HuntingControls;

// What the aims look for by class name.
class Quarry : public eng::BehaviourOf<Quarry> {};

// A player at the origin looking along +z from 1.6 m up. "Near" stands
// straight ahead with only a trigger and a head of its own: no body.
// "Far" stands ahead and to the right, its body a box 5 m up.
void buildField(eng::Scene& scene) {
    eng::GameObject& player = scene.createObject("Player");
    eng::GameObject& view = scene.createObject("View", &player);
    view.transform().setLocalPosition({0.0f, 1.6f, 0.0f});
    player.addComponent<kits::fpskit::FirstPersonController>().view = &view;

    eng::GameObject& near = scene.createObject("Near");
    near.transform().setPosition({0.0f, 0.0f, 10.0f});
    near.addComponent<Quarry>();
    near.addComponent<eng::BoxCollider>().isTrigger = true;
    eng::GameObject& head = scene.createObject("Head", &near);
    head.transform().setLocalPosition({0.0f, 1.6f, 0.0f});
    head.addComponent<eng::SphereCollider>();

    eng::GameObject& far = scene.createObject("Far");
    far.transform().setPosition({10.0f, 0.0f, 20.0f});
    far.addComponent<Quarry>();
    far.addComponent<eng::BoxCollider>().center = {0.0f, 5.0f, 0.0f};
}

class AimerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        start(eng::SceneRegistry().add("Field", buildField));
        engine().frame();
    }
    std::string aim(app::AimAction action) { return aimer.aimAt(scene(), action); }
    static app::AimAction nearestQuarry(bool body) {
        app::AimAction action;
        action.nearest = "Quarry";
        action.body = body;
        return action;
    }
    static eng::Vec2 look() {
        return {HuntingControls::getAxis("Mouse X"), HuntingControls::getAxis("Mouse Y")};
    }
    app::Aimer aimer;
};

TEST_F(AimerTest, TheBodyIsTheCentreOfTheObjectsOwnSolidColliders) {
    struct Case {
        const char* name;
        bool body;
        bool turnsRight; // toward "Far"
        bool looksUp;    // toward its body, 5 m up
    };
    for (const Case c : {Case{"position of the nearest", false, false, false},
                         Case{"body of the nearest with one", true, true, true}}) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(aim(nearestQuarry(c.body)), "");
        aimer.steer();
        EXPECT_EQ(look().x > 0.1f, c.turnsRight);
        EXPECT_EQ(look().y > 0.0f, c.looksUp);
        EXPECT_EQ(look().y < 0.0f, !c.looksUp) << "the position lies at the feet";
    }
}

TEST_F(AimerTest, ABodyAimWithNoBodyToFindIsRefusedAndALostBodyEndsTheAim) {
    ASSERT_EQ(aim(nearestQuarry(true)), "");
    object("Far").getComponent<eng::BoxCollider>()->setEnabled(false);
    aimer.steer();
    EXPECT_FALSE(aimer.aiming());
    EXPECT_EQ(look(), eng::Vec2(0.0f)) << "the thumb lets go";
    EXPECT_EQ(aim(nearestQuarry(true)),
              "no active Quarry with a body (a solid collider of its own) in scene Field");
}

} // namespace
