// The action-camera bullet: its point light glows until switched off at
// impact, on each copy of the bullet template its own light.
#include "kits/actioncam/ActionCamBullet.h"

#include "engine/core/Scene.h"
#include "engine/core/TemplateStore.h"
#include "engine/scene/SceneRegistry.h"
#include "tests/support/TestEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using kits::actioncam::ActionCamBullet;

// Builds a bullet template whose light is a child object, so a test can compare what separate
// copies of it refer to.
class ActionCamBulletTest : public testing_support::EngineTest {
protected:
    void load() {
        eng::SceneRegistry scenes;
        scenes.add("Hunt", [](eng::Scene& s) { s.createObject("Camera"); });
        start(std::move(scenes)).frame();
        // The component refers to a child of the same template. A copy must end up pointing at its
        // own child, since a reference left on the template's light would be shared by both
        // bullets.
        engine().templates().add("Bullet", [](eng::GameObject& root) {
            eng::GameObject& light = root.scene().createObject("PointLight", &root);
            root.addComponent<ActionCamBullet>().pointLight = &light;
        });
    }
};

TEST_F(ActionCamBulletTest, EachCopysLightIsItsOwnAndGoesOutAtImpact) {
    load();
    eng::GameObject& first = eng::instantiate("Bullet");
    eng::GameObject& second = eng::instantiate("Bullet");
    ActionCamBullet& hit = *first.getComponent<ActionCamBullet>();
    ActionCamBullet& flying = *second.getComponent<ActionCamBullet>();
    // The null check lets a missing child fail as a comparison instead of a crash. If both sides
    // were null this would pass, but lightOn() below would then fail.
    EXPECT_EQ(hit.pointLight.get(), first.transform().find("PointLight") != nullptr
                                        ? &first.transform().find("PointLight")->gameObject()
                                        : nullptr);
    EXPECT_TRUE(hit.lightOn());
    EXPECT_TRUE(flying.lightOn());

    hit.switchOffLight();
    frames(1);
    EXPECT_FALSE(hit.lightOn());
    EXPECT_FALSE(hit.pointLight->activeSelf());
    EXPECT_TRUE(flying.lightOn());
    // Reaches the method by its name as a string, so renaming it breaks callers the compiler can't
    // check.
    EXPECT_TRUE(flying.call("switchOffLight"));
    EXPECT_FALSE(flying.lightOn());
}

TEST_F(ActionCamBulletTest, ABulletWithoutALightHasNoneToSwitchOff) {
    load();
    ActionCamBullet& bare = object("Camera").addComponent<ActionCamBullet>();
    EXPECT_FALSE(bare.lightOn());
    bare.switchOffLight();
    EXPECT_TRUE(log().texts(eng::LogLevel::Error).empty());
}

} // namespace
