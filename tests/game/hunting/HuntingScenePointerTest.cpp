// The cube thrower in the assembled hunting scene: the player's main camera
// carries a projection, and a click off the screen's centre throws the cube
// toward the point that projection puts under the pointer, also once the
// camera's field of view is no longer the usual 60 degrees.
#include "content/BuildOrder.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "game/hunting/FPSControllerShoot.h"
#include "game/state/GlobalScripts.h"
#include "tests/engine/support/Near.h"
#include "tests/support/TestEngine.h"

#include <gmock/gmock.h>

#include <vector>

namespace {

using engine_tests::expectNear;

class HuntingScenePointerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GlobalScripts::CurrLevelIndex = 10;
        start(content::buildOrder(), "GamePlay");
        engine().frame();
        object("Player").addComponent<FPSControllerShoot>();
    }
    eng::Camera& mainCamera() {
        auto* camera = object("Player/Main Camera").getComponent<eng::Camera>();
        EXPECT_NE(camera, nullptr) << "the player's view has a projection";
        return *camera;
    }
    // The cube thrown by a click at `pointer`, or nullptr.
    eng::GameObject* throwAt(eng::Vec2 pointer) {
        engine().input().setMousePosition(pointer);
        engine().input().pressKey(FPSControllerShoot::PrimaryPointerButton);
        engine().frame();
        engine().input().releaseKey(FPSControllerShoot::PrimaryPointerButton);
        eng::GameObject* thrown = nullptr;
        for (eng::GameObject* o : scene().roots()) {
            if (o->name == FPSControllerShoot::CubeName) {
                thrown = o;
            }
        }
        return thrown;
    }
};

TEST_F(HuntingScenePointerTest, TheCubeGoesWhereThePlayersCameraShowsThePointer) {
    const eng::Vec2 corner{eng::Screen::width() * 0.9f, eng::Screen::height() * 0.8f};
    for (const float fieldOfView : {60.0f, 35.0f}) {
        SCOPED_TRACE(::testing::Message() << fieldOfView << " degrees");
        eng::Camera& camera = mainCamera();
        camera.fieldOfView = fieldOfView;
        eng::GameObject* cube = throwAt(corner);
        ASSERT_NE(cube, nullptr);
        const eng::Vec3 onRay = camera.screenPointToRay(corner).direction;
        expectNear(cube->transform().forward(), onRay, 1e-4f);
        expectNear(cube->transform().position(), camera.transform().position());
        eng::destroy(*cube);
    }
    EXPECT_THAT(log().texts(eng::LogLevel::Error), ::testing::IsEmpty());
}

} // namespace
