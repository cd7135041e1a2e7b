// The frame hooks (physics step, every frame, after update, GUI) run only for
// behaviours whose class overrides them, still in scene order.
#include "tests/engine/support/SceneTest.h"

#include <gmock/gmock.h>

namespace engine_tests {
namespace {

using ::testing::ElementsAre;

// Checks that a frame hook reaches just the behaviours whose class overrides it, in scene order.
// LateOnly, Walker and Runner each write a line to the shared Journal from the hooks they
// override, while Probe answers to all four frame hooks. The tests let frames run, read the labels
// back per hook, and also count the scene's dispatch lists. Clearing the Journal before a frame
// isolates what that frame did.
class LateOnly : public eng::BehaviourOf<LateOnly> {
public:
    explicit LateOnly(std::string name) : label(std::move(name)) {}
    void lateUpdate() override { Journal::note(label + ".lateUpdate"); }
    std::string label;
};

class Walker : public eng::BehaviourOf<Walker> {
public:
    // Runner hands no name to its base, so the default stands until Runner's own constructor body
    // replaces it.
    explicit Walker(std::string name = "walker") : label(std::move(name)) {}
    void update() override { Journal::note(label + ".update"); }
    std::string label;
};

// A behaviour derived from another: its base's hook and its own both run.
class Runner : public eng::ComponentOf<Runner, Walker> {
public:
    // The label is assigned in the body because a constructor's initializer list cannot set a
    // member inherited from a base.
    explicit Runner(std::string name) { label = std::move(name); }
    void onGUI() override { Journal::note(label + ".onGUI"); }
};

class FrameHooks : public SceneTest {};

TEST_F(FrameHooks, EachRunsForTheClassesThatOverrideItInSceneOrder) {
    load(
        [](eng::Scene& s) {
            s.createObject("A").addComponent<LateOnly>("a");
            s.createObject("B").addComponent<Walker>("b");
            s.createObject("C").addComponent<Runner>("c");
            probe(s.createObject("D"), "d");
        },
        onePhysicsStepPerFrame());
    // Only the Probe overrides fixedUpdate. Runner appears under update through Walker's override,
    // and onGUI lists its two behaviours twice because a frame makes two GUI passes.
    EXPECT_THAT(Journal::labelsOf("fixedUpdate"), ElementsAre("d"));
    EXPECT_THAT(Journal::labelsOf("update"), ElementsAre("b", "c", "d"));
    EXPECT_THAT(Journal::labelsOf("lateUpdate"), ElementsAre("a", "d"));
    EXPECT_THAT(Journal::labelsOf("onGUI"), ElementsAre("c", "d", "c", "d"));

    // These are sizes of the dispatch lists, not numbers of calls: OnGUI has 2 entries although
    // the frame above logged 4 calls.
    const struct {
        eng::FrameHook hook;
        std::size_t dispatched;
    } cases[] = {{eng::FrameHook::FixedUpdate, 1},
                 {eng::FrameHook::Update, 3},
                 {eng::FrameHook::LateUpdate, 2},
                 {eng::FrameHook::OnGUI, 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(scene().behavioursWith(c.hook).size(), c.dispatched)
            << "hook " << static_cast<int>(c.hook) << ": nothing dispatched where not overridden";
    }
}

TEST_F(FrameHooks, ABehaviourAddedOrToggledAtRunTimeKeepsItsPlaceInSceneOrder) {
    load([](eng::Scene& s) {
        s.createObject("First");
        s.createObject("Second").addComponent<LateOnly>("second");
    });
    // Added after Second's behaviour, yet expected ahead of it: the position of the object in the
    // scene decides, not the time of adding.
    LateOnly& first = object("First").addComponent<LateOnly>("first");
    Journal::clear();
    engine().frame();
    EXPECT_THAT(Journal::labelsOf("lateUpdate"), ElementsAre("first", "second"));

    first.setEnabled(false);
    Journal::clear();
    engine().frame();
    EXPECT_THAT(Journal::labelsOf("lateUpdate"), ElementsAre("second"));

    // The behaviour returns to its old place, and this time the other one drops out through its
    // object's active flag instead of its own enabled flag.
    first.setEnabled(true);
    object("Second").setActive(false);
    Journal::clear();
    engine().frame();
    EXPECT_THAT(Journal::labelsOf("lateUpdate"), ElementsAre("first"));
}

} // namespace
} // namespace engine_tests
