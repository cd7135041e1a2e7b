// The environment of a gameplay scene: "Enviroment" kept within 0..3 and the
// matching "SpaceScene" shown by the switcher; and the environment object
// placed by Start1.
#include "tests/game/menus/MenuFixture.h"

#include "engine/core/TemplateStore.h"
#include "game/menus/ChangeEnviroment.h"
#include "game/menus/Start1.h"
#include "kits/envswitch/EnvironmentSwitcher.h"

#include <gmock/gmock.h>

namespace menu_tests {
namespace {

using kits::envswitch::EnvironmentSwitcher;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// "Environment" with the switcher over "SpaceScene1" .. "SpaceScene4" (all
// active at first) and ChangeEnviroment, added in either order.
void buildEnvironment(eng::Scene& s, bool switcherFirst) {
    // The two components are attached in either order because the shown scene must not depend on
    // which of them wakes first. The environments are listed after both are attached.
    eng::GameObject& holder = s.createObject("Environment");
    if (!switcherFirst) {
        holder.addComponent<ChangeEnviroment>();
    }
    auto& switcher = holder.addComponent<EnvironmentSwitcher>();
    if (switcherFirst) {
        holder.addComponent<ChangeEnviroment>();
    }
    for (int i = 1; i <= 4; ++i) {
        switcher.environments.emplace_back(
            &s.createObject("SpaceScene" + std::to_string(i), &holder));
    }
}

// One case of the range test. A stored value of -1000 stands for a player without the setting,
// since the test writes nothing at -100 or below.
struct Stored {
    int stored; // "Enviroment" before; absent when below -100
    int kept;
    bool switcherFirst;
};
class EnvironmentChoice : public MenuTest, public ::testing::WithParamInterface<Stored> {};

TEST_P(EnvironmentChoice, IsKeptInRangeAndItsSceneAloneIsShown) {
    const Stored e = GetParam();
    if (e.stored > -100) {
        setPref("Enviroment", e.stored);
    }
    open("Snow_GP", [e](eng::Scene& s) { buildEnvironment(s, e.switcherFirst); });
    EXPECT_EQ(pref("Enviroment"), e.kept);
    for (int i = 0; i < 4; ++i) {
        const std::string name = "Environment/SpaceScene" + std::to_string(i + 1);
        // The setting counts from zero and the scene names from one, so a kept value of 3 shows
        // SpaceScene4 and hides the other three.
        EXPECT_EQ(active(name), i == e.kept) << name;
    }
    EXPECT_EQ(object("Environment").getComponent<EnvironmentSwitcher>()->firstLoadIndex, e.kept);
    EXPECT_THAT(errors(), IsEmpty());
}
// 9 is brought down to 3 and -2 up to 0, each with both component orders. 1 and 2 pass unchanged,
// and a missing setting becomes 0.
INSTANTIATE_TEST_SUITE_P(Values, EnvironmentChoice,
                         ::testing::Values(Stored{9, 3, false}, Stored{9, 3, true},
                                           Stored{-2, 0, false}, Stored{-2, 0, true},
                                           Stored{1, 1, true}, Stored{2, 2, false},
                                           Stored{-1000, 0, true}));

class EnvironmentTest : public MenuTest {};

// The value is corrected and stored even with nothing to show it: 7 becomes 3, and the error names
// the matching SpaceScene4.
TEST_F(EnvironmentTest, WithoutASwitcherTheChoiceIsStillKeptAndTheFaultNamed) {
    setPref("Enviroment", 7);
    open("Snow_GP",
         [](eng::Scene& s) { s.createObject("Environment").addComponent<ChangeEnviroment>(); });
    EXPECT_EQ(pref("Enviroment"), 3);
    EXPECT_THAT(errors(), ElementsAre("ChangeEnviroment on 'Environment': no environment switcher "
                                      "to show SpaceScene4"));
}

TEST_F(EnvironmentTest, AnEnvironmentTheSceneLacksIsNamedByTheSwitcher) {
    setPref("Enviroment", 3);
    open("Snow_GP", [](eng::Scene& s) {
        buildEnvironment(s, true);
        // Shortens the switcher's list to three entries. The SpaceScene4 object stays in the
        // scene, but the switcher no longer knows it.
        s.findByPath("Environment")->getComponent<EnvironmentSwitcher>()->environments.resize(3);
    });
    EXPECT_TRUE(active("Environment/SpaceScene1")) << "the switcher's own first choice stays";
    EXPECT_THAT(errors(), ElementsAre("EnvironmentSwitcher on 'Environment': no environment named "
                                      "\"SpaceScene4\""));
}

// Notes the position its object had when it was created.
class CreatedAt : public eng::BehaviourOf<CreatedAt> {
public:
    // Read in awake, so the expected (1, 2, 3) proves that the copy was already in place when it
    // was created and was not moved there afterwards.
    void awake() override { position = transform().position(); }
    eng::Vec3 position{-1, -1, -1};
};

TEST_F(EnvironmentTest, Start1PlacesTheEnvironmentWhereItStandsWhenCreated) {
    const eng::Quat turned = eng::math::fromEuler({0, 90, 0});
    open(
        "Snow_GP",
        [turned](eng::Scene& s) {
            eng::GameObject& spot = s.createObject("Spot");
            spot.transform().setPosition({1, 2, 3});
            spot.transform().setRotation(turned);
            spot.addComponent<Start1>().Envirement = "Snowfall";
        },
        [this] {
            // The template has to be registered before Start1 asks for it by name. Its child
            // object lets the test see that the whole template is built.
            engine().templates().add("Snowfall", [](eng::GameObject& root) {
                root.addComponent<CreatedAt>();
                root.scene().createObject("Flakes", &root);
            });
        });
    eng::GameObject* copy = eng::GameObject::find("Snowfall");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(&copy->scene(), &scene());
    EXPECT_EQ(copy->getComponent<CreatedAt>()->position, eng::Vec3(1, 2, 3));
    const eng::Quat rotation = copy->transform().rotation();
    // A quaternion and its negative describe the same rotation, so the dot product may come out as
    // 1 or -1; the absolute value accepts both.
    EXPECT_NEAR(std::abs(glm::dot(rotation, turned)), 1.0f, 1e-5f);
    EXPECT_NE(scene().findByPath("Snowfall/Flakes"), nullptr);
    EXPECT_THAT(errors(), IsEmpty());
}

// An empty name and an unknown one get different messages, and the second quotes the name, so a
// misspelling can be spotted in the log.
TEST_F(EnvironmentTest, Start1WithoutItsTemplateSaysWhichIsMissing) {
    open("Snow_GP", [](eng::Scene& s) {
        s.createObject("Unset").addComponent<Start1>();
        s.createObject("Misspelt").addComponent<Start1>().Envirement = "Snowfal";
    });
    EXPECT_THAT(errors(), ElementsAre("Start1 on 'Unset': no environment template is set",
                                      "Start1 on 'Misspelt': no template named \"Snowfal\""));
}

} // namespace
} // namespace menu_tests
