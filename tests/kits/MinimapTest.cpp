// The minimap controller moves its own object over the player after each
// frame's updates: the player's x and z, its own height.
#include "kits/minimap/MinimapController.h"

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneRegistry.h"
#include "tests/engine/support/Near.h"
#include "tests/support/TestEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using engine_tests::expectNear;
using kits::minimap::MinimapController;

// A map camera 80 above the world and a truck driving about.
class MinimapTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::SceneRegistry scenes;
        scenes.add("Map", [](eng::Scene& s) {
            s.createObject("Truck").transform().setPosition(eng::Vec3(4, 1, -3));
            eng::GameObject& map = s.createObject("MiniMap");
            map.transform().setPosition(eng::Vec3(0, 80, 0));
            map.addComponent<MinimapController>();
        });
        // The map has been through one frame without a player before a test body begins.
        start(std::move(scenes)).frame();
    }
    MinimapController& minimap() { return *object("MiniMap").getComponent<MinimapController>(); }
    eng::Vec3 mapAt() { return object("MiniMap").transform().position(); }
};

TEST_F(MinimapTest, FollowsThePlayersXAndZAndKeepsItsOwnHeight) {
    // The controller is given the truck's transform, not a position, so later moves of the truck
    // are followed without another call.
    minimap().setPlayer(object("Truck").transform());
    frames(1);
    // The truck stands at (4, 1, -3) and the map at height 80, which gives (4, 80, -3).
    expectNear(mapAt(), eng::Vec3(4, 80, -3));
    // The truck's height changes from 1 to 7 as well, to show that it does not reach the map.
    object("Truck").transform().setPosition(eng::Vec3(-12.5f, 7, 30));
    frames(1);
    expectNear(mapAt(), eng::Vec3(-12.5f, 80, 30));
}

TEST_F(MinimapTest, FollowsAfterTheFramesUpdatesEvenWhileTimeIsFrozen) {
    minimap().setPlayer(object("Truck").transform());
    // With a time scale of 0 no game time passes, so a follow step scaled by elapsed time would
    // leave the map behind.
    eng::Time::setTimeScale(0.0f);
    object("Truck").transform().setPosition(eng::Vec3(9, 0, 9));
    frames(1);
    expectNear(mapAt(), eng::Vec3(9, 80, 9));
}

TEST_F(MinimapTest, WithoutAPlayerOrOnceItIsDestroyedItStaysWhereItIs) {
    frames(2);
    expectNear(mapAt(), eng::Vec3(0, 80, 0));
    minimap().setPlayer(object("Truck").transform());
    frames(1);
    eng::destroy(object("Truck"));
    frames(3);
    // The map rests where it last followed the truck, neither back at its start (0, 80, 0) nor at
    // the origin.
    expectNear(mapAt(), eng::Vec3(4, 80, -3));
    // A missing or destroyed player is an ordinary state and logs no error.
    EXPECT_TRUE(log().texts(eng::LogLevel::Error).empty());
}

} // namespace
