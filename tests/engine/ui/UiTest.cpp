// Retained UI: buttons reach their wired operations only when clickable;
// sliders keep their value within range.
#include "tests/engine/support/SceneTest.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"

#include <gmock/gmock.h>

namespace engine_tests {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class Ui : public SceneTest {
protected:
    // Canvas/Button wired to Say("go") and Add(3) on the probe "target".
    void loadButton() {
        load([](eng::Scene& s) {
            Probe& target = probe(s.createObject("Target"), "target");
            eng::GameObject& canvas = s.createObject("Canvas");
            canvas.addComponent<eng::AudioSource>();
            eng::Button& b = s.createObject("Button", &canvas).addComponent<eng::Button>();
            b.bind(target, "Say", {std::string("go")});
            b.bind(target, "Add", {3});
        });
        Journal::clear();
    }
    eng::Button& button() { return *object("Canvas/Button").getComponent<eng::Button>(); }
    Probe& target() { return *object("Target").getComponent<Probe>(); }
};

TEST_F(Ui, AClickReachesTheWiredOperationsOnlyWhenTheButtonCanBeClicked) {
    const struct {
        bool interactable, objectActive, parentActive, enabled, reached;
    } cases[] = {
        {true, true, true, true, true},   {false, true, true, true, false},
        {true, false, true, true, false}, {true, true, false, true, false},
        {true, true, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.interactable << c.objectActive << c.parentActive << c.enabled);
        loadButton();
        button().interactable = c.interactable;
        button().setEnabled(c.enabled);
        object("Canvas/Button").setActive(c.objectActive);
        object("Canvas").setActive(c.parentActive);
        EXPECT_EQ(button().canBeClicked(), c.reached);
        EXPECT_EQ(button().click(), c.reached);
        if (c.reached) {
            EXPECT_THAT(Journal::take(), ElementsAre("target.Say go", "target.Add 3"));
            EXPECT_EQ(target().total, 3);
        } else {
            EXPECT_EQ(Journal::count("target.Say go"), 0u);
            EXPECT_EQ(target().total, 0);
        }
    }
}

TEST_F(Ui, ListenersRunAfterTheWiredOperationsAndAClickPlaysNothing) {
    loadButton();
    std::vector<std::string> order;
    button().addListener([&order] { order.push_back("listener"); });
    target().then["Add 3"] = [&order](Probe&) {
        order.push_back("wired");
    };
    ASSERT_TRUE(button().click());
    EXPECT_THAT(order, ElementsAre("wired", "listener"));
    EXPECT_THAT(object("Canvas").getComponent<eng::AudioSource>()->events(), IsEmpty());
    button().removeAllListeners();
    ASSERT_TRUE(button().click());
    EXPECT_THAT(order, ElementsAre("wired", "listener", "wired"));
}

TEST_F(Ui, AWiredBehaviourThatIsGoneIsReportedAndTheOtherBindingsStillRun) {
    loadButton();
    Probe& other = probe(object("Target"), "other");
    button().bind(other, "Ping");
    eng::destroy(other);
    engine().frame();
    button().bind(target(), "Pong");
    Journal::clear();
    ASSERT_TRUE(button().click());
    EXPECT_THAT(Journal::take(), ElementsAre("target.Say go", "target.Add 3", "target.Pong"));
    EXPECT_THAT(errors(), ElementsAre(AllOf(HasSubstr("Button 'Canvas/Button'"),
                                            HasSubstr("Ping is missing"))));
}

TEST_F(Ui, ABindingIsCheckedWhenItIsMadeNotWhenItIsClicked) {
    const struct {
        std::string operation;
        std::vector<eng::Value> args;
        std::string problem;
    } cases[] = {
        {"Nope", {}, "Probe has no operation \"Nope\""},
        {"ping", {}, "Probe has no operation \"ping\""},
        {"Add", {std::string("three")}, "Probe.Add expected a whole number"},
        {"Add", {}, "Probe.Add takes 1 argument, not 0"},
        {"Ping", {1}, "Probe.Ping takes 0 arguments, not 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        loadButton();
        try {
            button().bind(target(), c.operation, c.args);
            ADD_FAILURE() << "the binding was accepted";
        } catch (const eng::BadBinding& error) {
            EXPECT_EQ(std::string(error.what()), "button 'Canvas/Button': " + c.problem);
        }
        ASSERT_TRUE(button().click());
        EXPECT_THAT(Journal::take(), ElementsAre("target.Say go", "target.Add 3"));
    }
}

TEST_F(Ui, AMisspeltBindingFailsTheBuildOfItsSceneNamingTheButtonAndTheName) {
    load([](eng::Scene& s) {
        Probe& target = probe(s.createObject("Target"), "target");
        eng::GameObject& canvas = s.createObject("Canvas");
        s.createObject("PlayButton", &canvas).addComponent<eng::Button>().bind(target, "StrtGame");
    });
    EXPECT_THAT(errors(),
                ElementsAre(AllOf(HasSubstr("scene \"Main\" failed to build"),
                                  HasSubstr("'Canvas/PlayButton'"), HasSubstr("\"StrtGame\""))));
}

TEST_F(Ui, ATypedBindingNamesItsOperationFromTheMember) {
    loadButton();
    button().bind<&Probe::Pong>(target());
    ASSERT_EQ(button().bindings().size(), 3u);
    EXPECT_EQ(button().bindings().back().operation, "Pong");
    ASSERT_TRUE(button().click());
    EXPECT_THAT(Journal::take(), ElementsAre("target.Say go", "target.Add 3", "target.Pong"));

    eng::Button& notAProbe = *object("Canvas/Button").getComponent<eng::Button>();
    EXPECT_THROW(button().bind<&Probe::Pong>(notAProbe), eng::BadBinding)
        << "a member of another class is refused";
}

TEST_F(Ui, ASliderKeepsItsValueWithinItsRange) {
    load([](eng::Scene& s) { s.createObject("Bar").addComponent<eng::Slider>(); });
    eng::Slider& slider = *object("Bar").getComponent<eng::Slider>();
    std::vector<float> changes;
    slider.onValueChanged = [&changes](float v) {
        changes.push_back(v);
    };
    const struct {
        float set, value;
    } cases[] = {{0.5f, 0.5f}, {2.0f, 1.0f}, {1.0f, 1.0f}, {-3.0f, 0.0f}, {0.25f, 0.25f}};
    for (const auto& c : cases) {
        slider.setValue(c.set);
        EXPECT_EQ(slider.value(), c.value) << c.set;
    }
    EXPECT_THAT(changes, ElementsAre(0.5f, 1.0f, 0.0f, 0.25f)) << "only real changes are told";

    slider.minValue = 10.0f;
    slider.maxValue = 20.0f;
    EXPECT_EQ(slider.value(), 10.0f) << "a new range holds the value too";
    slider.setValue(25.0f);
    EXPECT_EQ(slider.value(), 20.0f);
    slider.setValue(15.0f);
    EXPECT_EQ(slider.value(), 15.0f);
}

TEST_F(Ui, AClickAtAPointReachesOnlyTheClickableButtonOnTop) {
    loadButton();
    const std::vector<eng::UiBox> boxes = eng::layOutUi({engine().activeScene()});
    const auto boxOf = [&](const eng::GameObject& o) {
        for (const eng::UiBox& box : boxes) {
            if (box.object == &o) {
                return box.rect;
            }
        }
        ADD_FAILURE() << "no box for " << o.name;
        return eng::Rect{};
    };
    const eng::Rect rect = boxOf(button().gameObject());
    const eng::Vec2 inside{rect.x + rect.width / 2, rect.y + rect.height / 2};
    EXPECT_EQ(eng::buttonAt(boxes, inside), &button());
    EXPECT_EQ(eng::buttonAt(boxes, {rect.x - 1, rect.y - 1}), nullptr) << "outside every box";

    button().interactable = false;
    EXPECT_EQ(eng::buttonAt(boxes, inside), nullptr) << "a button that cannot be clicked";
    button().interactable = true;
}

} // namespace
} // namespace engine_tests
