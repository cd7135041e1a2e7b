// A plane that goes down leaves a copy of its wreck template where it was,
// turned as it was; a missing template is reported and leaves nothing.
#include "game/aircombat/SpawnWreck.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateStore.h"
#include "engine/core/Transform.h"
#include "engine/scene/SceneRegistry.h"
#include "kits/flightkit/DamageManager.h"
#include "tests/support/TestEngine.h"

#include <gmock/gmock.h>

#include <string>

namespace {

using ::testing::HasSubstr;

// Away from the origin and turned, so a wreck left at a default pose would fail the test.
const eng::Vec3 planeAt{10.0f, 50.0f, -20.0f};
const eng::Vec3 planeTurned{0.0f, 90.0f, 0.0f};

class SpawnWreckTest : public testing_support::EngineTest {
protected:
    // Starts a scene with one plane whose script is given the wanted template name. The template
    // "Wreck" is registered in every case, so a wrong name fails because of the name and not
    // because the store is empty.
    void startWith(const std::string& wreck) {
        eng::SceneRegistry scenes;
        scenes.add("Battle", [wreck](eng::Scene& s) {
            eng::GameObject& plane = s.createObject("Plane");
            plane.transform().setPosition(planeAt);
            plane.transform().setEulerAngles(planeTurned);
            // Equal to the damage dealt in shootDown, so that one hit brings the plane down
            // exactly.
            plane.addComponent<kits::flightkit::DamageManager>().hitPoints = 10;
            plane.addComponent<SpawnWreck>().wreck = wreck;
        });
        start(std::move(scenes));
        engine().templates().add("Wreck", [](eng::GameObject&) {});
        frames(1);
    }
    void shootDown() {
        object("Plane").getComponent<kits::flightkit::DamageManager>()->applyDamage(10, nullptr);
        // One frame passes after the hit before the tests look for the wreck or the error.
        frames(1);
    }
    // Looks the copy up by its template's name and gives null while there is none.
    eng::GameObject* wreck() { return scene().findByPath("Wreck"); }
};

TEST_F(SpawnWreckTest, AFallenPlaneLeavesItsWreckAtItsPose) {
    startWith("Wreck");
    EXPECT_EQ(wreck(), nullptr) << "no wreck while the plane flies";
    shootDown();
    ASSERT_NE(wreck(), nullptr);
    const eng::Transform& at = wreck()->transform();
    EXPECT_NEAR(glm::distance(at.position(), planeAt), 0.0f, 1e-4f);
    EXPECT_NEAR(at.eulerAngles().y, planeTurned.y, 1e-3f);
    EXPECT_THAT(log().texts(eng::LogLevel::Error), ::testing::IsEmpty());
}

// One bad template setting: the suffix for the test's name, the name given to the script, and the
// words expected in the error.
struct MissingWreck {
    const char* name;
    const char* wreck;
    const char* fault;
};

class SpawnWreckMissingTest : public SpawnWreckTest,
                              public ::testing::WithParamInterface<MissingWreck> {};

TEST_P(SpawnWreckMissingTest, IsReportedNamingThePlaneAndLeavesNone) {
    startWith(GetParam().wreck);
    shootDown();
    EXPECT_EQ(wreck(), nullptr);
    const auto errors = log().texts(eng::LogLevel::Error);
    // Exactly one error: the fault is neither silent nor reported twice.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("Plane"));
    EXPECT_THAT(errors[0], HasSubstr(GetParam().fault));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpawnWreckMissingTest,
    ::testing::Values(MissingWreck{"Unset", "", "no wreck template is set"},
                      MissingWreck{"Unknown", "Nothing", "there is no template 'Nothing'"}),
    [](const ::testing::TestParamInfo<MissingWreck>& info) { return info.param.name; });

} // namespace
