// Creating from a template: a deep copy of the tree with its components and
// field values, references into the tree pointed at the copy, hooks at once.
#include "tests/engine/support/SceneTest.h"

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <gmock/gmock.h>

namespace engine_tests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A behaviour whose fields refer to other objects, as scene wiring leaves them.
class Linker : public eng::BehaviourOf<Linker> {
public:
    // Set to Body, so a copy's Linker must refer to the copied Body.
    eng::Ref<eng::GameObject> inside;
    eng::Ref<Probe> insideProbe;
    // Set to World, which is not part of the template, so the copy must keep the same target.
    eng::Ref<eng::GameObject> outside;
    eng::Ref<Linker> self;
    // Mixes three transforms from the template with one from outside, to show that references held
    // in a vector are redirected one by one.
    std::vector<eng::Ref<eng::Transform>> path;
    // Left unset although Body has a Text, so copying must not fill it in.
    eng::Ref<eng::Text> unassigned;
};

// Supplies the template that most of these tests copy. Its values differ from plain defaults, such
// as layer 8 and total 7, so a field that was not copied shows up. Probes in the template and in
// its copy share labels, so a test clears the Journal before the step it watches and then reads
// the lines as the copy's.
class Instantiate : public SceneTest {
protected:
    // "Template" (inactive): Linker, Probe "root"; child "Body" with a Text
    // and a Probe "body"; grandchild "Tip", itself inactive. "World" is outside.
    void loadTemplate() {
        load([](eng::Scene& s) {
            eng::GameObject& world = s.createObject("World");
            eng::GameObject& root = s.createObject("Template");
            root.tag = "Enemy";
            root.layer = 8;
            root.transform().setLocalPosition({1, 2, 3});
            Probe& rootProbe = probe(root, "root");
            rootProbe.total = 7;
            eng::GameObject& body = s.createObject("Body", &root);
            body.transform().setLocalPosition({0, 1, 0});
            body.transform().setLocalScale({2, 2, 2});
            body.addComponent<eng::Text>().text = "HP 100";
            Probe& bodyProbe = probe(body, "body");
            eng::GameObject& tip = s.createObject("Tip", &body);
            tip.setActive(false);
            Linker& linker = root.addComponent<Linker>();
            linker.inside = body;
            linker.insideProbe = bodyProbe;
            linker.outside = world;
            linker.self = linker;
            linker.path = {root.transform(), body.transform(), tip.transform(), world.transform()};
            // Switched off as the last step of the build, so the template's Probes run no hook
            // while loading.
            root.setActive(false);
        });
        Journal::clear();
    }
    // A copy is also named Template, so after an instantiate at root level the tests rely on this
    // path still giving the earlier object.
    eng::GameObject& templ() { return object("Template"); }
};

TEST_F(Instantiate, CopiesTheTreeWithItsComponentsAndFieldValues) {
    loadTemplate();
    eng::GameObject& copy = scene().instantiate(templ());
    EXPECT_NE(&copy, &templ());
    EXPECT_EQ(copy.name, "Template");
    EXPECT_EQ(copy.tag, "Enemy");
    EXPECT_EQ(copy.layer, 8);
    EXPECT_FALSE(copy.activeSelf()) << "a copy of an inactive template is inactive";
    EXPECT_EQ(copy.transform().localPosition(), eng::Vec3(1, 2, 3));
    EXPECT_EQ(copy.getComponent<Probe>()->label, "root");
    EXPECT_EQ(copy.getComponent<Probe>()->total, 7);
    // ASSERT rather than EXPECT, because the next line indexes the children.
    ASSERT_EQ(copy.children().size(), 1u);
    eng::GameObject& body = *copy.children()[0];
    EXPECT_EQ(body.name, "Body");
    EXPECT_EQ(body.transform().localScale(), eng::Vec3(2, 2, 2));
    EXPECT_EQ(body.getComponent<eng::Text>()->text, "HP 100");
    // Equal text is not enough: the copy must own a separate Text component.
    EXPECT_NE(body.getComponent<eng::Text>(), templ().children()[0]->getComponent<eng::Text>());
    ASSERT_EQ(body.children().size(), 1u);
    EXPECT_FALSE(body.children()[0]->activeSelf());

    // Changes the copy and then reads the template, which would also change if the two shared the
    // component.
    body.getComponent<eng::Text>()->text = "HP 10";
    EXPECT_EQ(object("Template/Body").getComponent<eng::Text>()->text, "HP 100")
        << "the copy is independent";
}

TEST_F(Instantiate, ReferencesIntoTheTemplatePointAtTheCopyAndOthersStay) {
    loadTemplate();
    eng::GameObject& copy = scene().instantiate(templ());
    // Both Linkers are held so that the copy's references can be checked against the copied tree
    // and the template's against its own.
    const Linker& original = *templ().getComponent<Linker>();
    const Linker& linker = *copy.getComponent<Linker>();
    eng::GameObject& body = *copy.children()[0];
    EXPECT_EQ(linker.inside.get(), &body);
    EXPECT_EQ(linker.insideProbe.get(), body.getComponent<Probe>());
    EXPECT_EQ(linker.self.get(), &linker);
    EXPECT_EQ(linker.outside.get(), &object("World"));
    EXPECT_FALSE(linker.unassigned.assigned());
    // Guards the four indexed checks below. Entries 0 to 2 must move to the copy, and entry 3
    // stays on World.
    ASSERT_EQ(linker.path.size(), 4u);
    EXPECT_EQ(linker.path[0].get(), &copy.transform());
    EXPECT_EQ(linker.path[1].get(), &body.transform());
    EXPECT_EQ(linker.path[2].get(), &body.children()[0]->transform());
    EXPECT_EQ(linker.path[3].get(), &object("World").transform());
    EXPECT_EQ(original.inside.get(), &object("Template/Body")) << "the template keeps its own";
    EXPECT_EQ(original.self.get(), &original);
}

TEST_F(Instantiate, TheCopysCreatedAndEnabledHooksRunInsideTheCall) {
    loadTemplate();
    // The copy takes over the active flag, so the template has to be active for hooks to run
    // inside instantiate. The template's own awake and onEnable lines are dropped by the clear
    // that follows.
    templ().setActive(true);
    Journal::clear();
    eng::GameObject& copy = scene().instantiate(templ(), eng::Vec3(5, 0, 0), eng::Quat(1, 0, 0, 0));
    EXPECT_THAT(Journal::take(),
                ElementsAre("root.awake", "root.onEnable", "body.awake", "body.onEnable"));
    // The position passed in replaces the template's (1, 2, 3).
    EXPECT_EQ(copy.transform().position(), eng::Vec3(5, 0, 0));
    EXPECT_FALSE(copy.getComponent<Probe>()->started());
    // Neither Probe had started before this frame, as the template was activated after the frame
    // that load() runs. Both start now, which gives 2.
    engine().frame();
    EXPECT_TRUE(copy.getComponent<Probe>()->started());
    EXPECT_EQ(Journal::count("root.start"), 2u) << "the template's own and the copy's";
}

TEST_F(Instantiate, AnInactiveCopyRunsItsHooksWhenActivated) {
    loadTemplate();
    eng::GameObject& copy = scene().instantiate(templ());
    EXPECT_THAT(Journal::lines(), IsEmpty());
    // The copied Tip stays inactive by its own flag, but it has no Probe, so the lines come from
    // the root and Body alone.
    copy.setActive(true);
    EXPECT_THAT(Journal::take(),
                ElementsAre("root.awake", "root.onEnable", "body.awake", "body.onEnable"));
    EXPECT_THAT(Journal::hooksOf("root"), IsEmpty()) << "the template itself stays asleep";
}

TEST_F(Instantiate, UnderAParentTheCopyFollowsItsActiveFlag) {
    loadTemplate();
    templ().setActive(true);
    eng::GameObject& holder = scene().createObject("Holder");
    holder.setActive(false);
    // Removes the template's own awake line, so the count of 1 further down belongs to the copy.
    Journal::clear();
    eng::GameObject& copy = scene().instantiate(templ(), &holder);
    EXPECT_EQ(copy.parent(), &holder);
    EXPECT_EQ(scene().findByPath("Holder/Template"), &copy);
    EXPECT_THAT(Journal::lines(), IsEmpty());
    // The copy is active itself and was held back only by its parent, so this call is what wakes
    // it.
    holder.setActive(true);
    EXPECT_EQ(Journal::count("root.awake"), 1u);
    // With a parent but no position given, the copy keeps the template's local position.
    EXPECT_EQ(copy.transform().localPosition(), eng::Vec3(1, 2, 3));
}

TEST_F(Instantiate, ADisabledBehaviourIsCopiedDisabled) {
    loadTemplate();
    // Sets the enabled flag while the template is inactive, so no hook runs here and just the flag
    // is there to be copied.
    templ().getComponent<Probe>()->setEnabled(false);
    eng::GameObject& copy = scene().instantiate(templ());
    // Activation creates a disabled behaviour but does not enable it: awake runs and onEnable does
    // not.
    copy.setActive(true);
    EXPECT_FALSE(copy.getComponent<Probe>()->enabled());
    EXPECT_THAT(Journal::hooksOf("root"), ElementsAre("awake"));
}

TEST_F(Instantiate, AButtonWiredInsideTheTemplateCallsTheCopy) {
    load([](eng::Scene& s) {
        eng::GameObject& panel = s.createObject("Panel");
        Probe& target = probe(panel, "panel");
        eng::GameObject& button = s.createObject("OK", &panel);
        // The button calls a Probe on its parent, so both ends of the binding lie inside the tree
        // that is copied.
        button.addComponent<eng::Button>().bind(target, "Say", {std::string("ok")});
        panel.setActive(false);
    });
    eng::GameObject& copy = scene().instantiate(object("Panel"));
    copy.setActive(true);
    // Renamed after activation so that the line tells the two Probes apart: a binding still aimed
    // at the template would log "panel.Say ok".
    copy.getComponent<Probe>()->label = "copy";
    Journal::clear();
    // The button sits on an active object by now, and click() must report that it did something
    // before the Journal is read.
    ASSERT_TRUE(copy.children()[0]->getComponent<eng::Button>()->click());
    EXPECT_THAT(Journal::take(), ElementsAre("copy.Say ok"));
}

} // namespace
} // namespace engine_tests
