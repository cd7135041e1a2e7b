// Retained UI: buttons reach their wired operations only when clickable;
// sliders keep their value within range.
#include "tests/engine/support/SceneTest.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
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

// The accessors look their objects up by path on each call, so after another loadButton() they
// give the new scene's button and probe. A reference kept across a reload would belong to the old
// scene.
class Ui : public SceneTest {
protected:
    // Canvas/Button wired to Say("go") and Add(3) on the probe "target".
    void loadButton() {
        // Target is a root object beside Canvas, so switching Canvas off leaves the probe active,
        // and a refused click is then down to the button. Say is bound before Add, the order the
        // click tests expect in the journal.
        load([](eng::Scene& s) {
            Probe& target = probe(s.createObject("Target"), "target");
            eng::GameObject& canvas = s.createObject("Canvas");
            canvas.addComponent<eng::AudioSource>();
            eng::Button& b = s.createObject("Button", &canvas).addComponent<eng::Button>();
            b.bind(target, "Say", {std::string("go")});
            b.bind(target, "Add", {3});
        });
        // Drops whatever the load recorded, so that a later take() holds just what the clicks did.
        Journal::clear();
    }
    eng::Button& button() { return *object("Canvas/Button").getComponent<eng::Button>(); }
    Probe& target() { return *object("Target").getComponent<Probe>(); }
};

// The first row has every flag on; each other row turns off exactly one, so a refused click can be
// traced to that flag.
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
        // A fresh scene for each row: no flag carries over from the row before, and the probe's
        // total starts at 0 again.
        loadButton();
        button().interactable = c.interactable;
        button().setEnabled(c.enabled);
        object("Canvas/Button").setActive(c.objectActive);
        object("Canvas").setActive(c.parentActive);
        // The query and the click have to agree. Both look the button up after the objects were
        // switched off, so the path lookup must find inactive objects too.
        EXPECT_EQ(button().canBeClicked(), c.reached);
        EXPECT_EQ(button().click(), c.reached);
        if (c.reached) {
            EXPECT_THAT(Journal::take(), ElementsAre("target.Say go", "target.Add 3"));
            EXPECT_EQ(target().total, 3);
        } else {
            // Both operations are checked for absence: Say through its journal entry, Add through
            // the untouched total.
            EXPECT_EQ(Journal::count("target.Say go"), 0u);
            EXPECT_EQ(target().total, 0);
        }
    }
}

TEST_F(Ui, ListenersRunAfterTheWiredOperationsAndAClickPlaysNothing) {
    loadButton();
    std::vector<std::string> order;
    // Registered before the wired hook below is set, so the expected order comes from the button
    // and not from the order of this set-up. Both lambdas hold `order` by reference, so clicks
    // must stay within the test body.
    button().addListener([&order] { order.push_back("listener"); });
    target().then["Add 3"] = [&order](Probe&) {
        order.push_back("wired");
    };
    ASSERT_TRUE(button().click());
    EXPECT_THAT(order, ElementsAre("wired", "listener"));
    // loadButton() puts an AudioSource on the canvas for this check; the click must leave its
    // events empty.
    EXPECT_THAT(object("Canvas").getComponent<eng::AudioSource>()->events(), IsEmpty());
    // Removes the code listener but not the bindings: the second click adds just one more "wired".
    button().removeAllListeners();
    ASSERT_TRUE(button().click());
    EXPECT_THAT(order, ElementsAre("wired", "listener", "wired"));
}

TEST_F(Ui, AWiredBehaviourThatIsGoneIsReportedAndTheOtherBindingsStillRun) {
    loadButton();
    // A second probe on the same object, so destroying it leaves both the object and the first
    // probe in place.
    Probe& other = probe(object("Target"), "other");
    button().bind(other, "Ping");
    eng::destroy(other);
    // A frame passes between the destroy and the click, so the binding is run with its target
    // gone. `other` must not be used from here on.
    engine().frame();
    // Bound after the broken one: its journal entry shows that the click goes on past the missing
    // target instead of stopping there.
    button().bind(target(), "Pong");
    Journal::clear();
    ASSERT_TRUE(button().click());
    EXPECT_THAT(Journal::take(), ElementsAre("target.Say go", "target.Add 3", "target.Pong"));
    // One matcher means exactly one error, which names the button by its path and the operation
    // that was lost.
    EXPECT_THAT(errors(), ElementsAre(AllOf(HasSubstr("Button 'Canvas/Button'"),
                                            HasSubstr("Ping is missing"))));
}

TEST_F(Ui, ABindingIsCheckedWhenItIsMadeNotWhenItIsClicked) {
    // An unknown name, a name in the wrong case, an argument of the wrong type, one too few and
    // one too many. `problem` is the message without its prefix, which is added at the comparison.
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
            // Reached when bind() returns normally. The failure is recorded and the case continues
            // to the click below.
            ADD_FAILURE() << "the binding was accepted";
        } catch (const eng::BadBinding& error) {
            EXPECT_EQ(std::string(error.what()), "button 'Canvas/Button': " + c.problem);
        }
        // A refused binding leaves nothing behind: the click runs the two bindings from
        // loadButton() and no third.
        ASSERT_TRUE(button().click());
        EXPECT_THAT(Journal::take(), ElementsAre("target.Say go", "target.Add 3"));
    }
}

TEST_F(Ui, AMisspeltBindingFailsTheBuildOfItsSceneNamingTheButtonAndTheName) {
    load([](eng::Scene& s) {
        Probe& target = probe(s.createObject("Target"), "target");
        eng::GameObject& canvas = s.createObject("Canvas");
        // The exception from bind() leaves the builder here; the load turns it into a logged
        // error, so the test reads the log and catches nothing.
        s.createObject("PlayButton", &canvas).addComponent<eng::Button>().bind(target, "StrtGame");
    });
    EXPECT_THAT(errors(),
                ElementsAre(AllOf(HasSubstr("scene \"Main\" failed to build"),
                                  HasSubstr("'Canvas/PlayButton'"), HasSubstr("\"StrtGame\""))));
}

TEST_F(Ui, ATypedBindingNamesItsOperationFromTheMember) {
    loadButton();
    // The operation is given as a member pointer, so a misspelt name would not compile; the
    // binding still stores it as the text "Pong".
    button().bind<&Probe::Pong>(target());
    ASSERT_EQ(button().bindings().size(), 3u);
    EXPECT_EQ(button().bindings().back().operation, "Pong");
    ASSERT_TRUE(button().click());
    EXPECT_THAT(Journal::take(), ElementsAre("target.Say go", "target.Add 3", "target.Pong"));

    // The button serves as a target of the wrong class. The call compiles, so the mismatch has to
    // be caught at run time.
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
    // The rows run in order on one slider and depend on it: 2.0 is held to 1.0, so the following
    // 1.0 changes nothing. That is why five sets give four entries in `changes`.
    const struct {
        float set, value;
    } cases[] = {{0.5f, 0.5f}, {2.0f, 1.0f}, {1.0f, 1.0f}, {-3.0f, 0.0f}, {0.25f, 0.25f}};
    for (const auto& c : cases) {
        slider.setValue(c.set);
        EXPECT_EQ(slider.value(), c.value) << c.set;
    }
    EXPECT_THAT(changes, ElementsAre(0.5f, 1.0f, 0.0f, 0.25f)) << "only real changes are told";

    // The range moves without a setValue() call. The value was 0.25, so value() has to answer with
    // the new minimum, 10.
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
    // Laid out once and reused after `interactable` changes below, so buttonAt() must read the
    // button's state at the time of the call, not from the boxes.
    const std::vector<eng::UiBox> boxes = eng::layOutUi({engine().activeScene()});
    // Finds the box by the object's address. Without one it records a failure and returns an empty
    // rectangle, so the test runs on.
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

// Canvas > Play (a centred button) with its Caption (its label) and Icon (an
// image inside it); Hint (a text over Play); Backdrop (a dimmed panel over
// everything, hidden at first) with Yes on it.
class UiOnTop : public SceneTest {
protected:
    // Both anchors sit at the parent's centre, so `position` is the offset of the centre and
    // `size` the full size. On the canvas, centred at (960, 540), Hint at {0, 80} and 100 high
    // spans y 570 to 670.
    static eng::RectTransform& placeAt(eng::GameObject& o, eng::Vec2 position, eng::Vec2 size) {
        auto& rect = o.addComponent<eng::RectTransform>();
        rect.anchorMin = rect.anchorMax = {0.5f, 0.5f};
        rect.anchoredPosition = position;
        rect.sizeDelta = size;
        return rect;
    }
    void SetUp() override {
        // Creation order matters: Play, Hint and Backdrop are siblings, and a later one is drawn
        // over an earlier one. Hint overlaps Play, which spans y 440 to 640, and also reaches
        // below it, so the tests can click its text with and without a button beneath.
        load([](eng::Scene& s) {
            eng::GameObject& canvas = s.createObject("Canvas");
            canvas.addComponent<eng::Canvas>();
            eng::GameObject& play = s.createObject("Play", &canvas);
            play.addComponent<eng::Button>();
            placeAt(play, {0, 0}, {400, 200});
            s.createObject("Caption", &play).addComponent<eng::Text>().text = "Play";
            eng::GameObject& icon = s.createObject("Icon", &play);
            icon.addComponent<eng::Image>();
            placeAt(icon, {150, 0}, {60, 60});
            eng::GameObject& hint = s.createObject("Hint", &canvas);
            hint.addComponent<eng::Text>().text = "Tap to play";
            placeAt(hint, {0, 80}, {800, 100});
            eng::GameObject& backdrop = s.createObject("Backdrop", &canvas);
            backdrop.addComponent<eng::Image>().color = {0, 0, 0, 0.5f};
            backdrop.setActive(false);
            eng::GameObject& yes = s.createObject("Yes", &backdrop);
            yes.addComponent<eng::Button>();
            placeAt(yes, {0, 300}, {200, 100});
        });
    }
    // Lays the scene out anew for each query, so a backdrop switched on or off just before is
    // taken into account.
    eng::Button* at(eng::Vec2 point) {
        return eng::buttonAt(eng::layOutUi({engine().activeScene()}), point);
    }
    eng::Button* buttonOf(const std::string& path) {
        return object(path).getComponent<eng::Button>();
    }
};

TEST_F(UiOnTop, BoxesComeInDrawingOrderEachAtItsOwnRectangle) {
    object("Canvas/Backdrop").setActive(true);
    std::vector<std::string> order;
    for (const eng::UiBox& box : eng::layOutUi({engine().activeScene()})) {
        EXPECT_TRUE(box.placed) << box.object->name;
        // A button's box adds its text to the name: "Play Play" is the name and the Caption's
        // label, "Yes Yes" the name twice, as Yes has no label. Caption gets no entry of its own.
        order.push_back(box.object->name +
                        (box.kind == eng::UiBox::Kind::Button ? " " + box.text : ""));
    }
    EXPECT_THAT(order, ElementsAre("Play Play", "Icon", "Hint", "Backdrop", "Yes Yes"))
        << "a child over its parent, a later sibling over an earlier one; a button's text "
           "its label, else its name";
    // Play is drawn first. Its centre is (960, 540), so the corner is 960 - 400 / 2 = 760 and 540
    // - 200 / 2 = 440.
    EXPECT_EQ(eng::layOutUi({engine().activeScene()})[0].rect, (eng::Rect{760, 440, 400, 200}));
}

TEST_F(UiOnTop, AClickReachesTheButtonThroughItsLabelItsIconAndTextsOverItButNotABackdrop) {
    const struct {
        const char* what;
        bool backdrop;
        eng::Vec2 point;
        const char* reached; // a path, or none
    } cases[] = {
        {"the button's middle, on its label", false, {960, 540}, "Canvas/Play"},
        {"its icon, an image inside it", false, {1110, 540}, "Canvas/Play"},
        {"a text lying over it", false, {960, 620}, "Canvas/Play"},
        {"the text where no button lies", false, {960, 660}, nullptr},
        {"beside every box", false, {100, 100}, nullptr},
        {"the button under a backdrop", true, {960, 540}, nullptr},
        {"a button on that backdrop", true, {960, 840}, "Canvas/Backdrop/Yes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Set for each row in both directions, so no row depends on the one before it.
        object("Canvas/Backdrop").setActive(c.backdrop);
        EXPECT_EQ(at(c.point), c.reached != nullptr ? buttonOf(c.reached) : nullptr);
    }
    buttonOf("Canvas/Play")->interactable = false;
    // The last row left the backdrop on. It has to go, or it would explain the null result in
    // place of the locked button.
    object("Canvas/Backdrop").setActive(false);
    EXPECT_EQ(at({1110, 540}), nullptr) << "a locked button's icon reaches nothing below";
}

} // namespace
} // namespace engine_tests
