// Created, enabled and before-the-first-frame hooks: when they run, how often,
// and how they follow the active flags of the hierarchy.
#include "tests/engine/support/SceneTest.h"

#include "engine/app/Application.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace engine_tests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Checks when behaviours are created, enabled, started, disabled and destroyed. The tests build
// scenes of Probes, toggle objects and behaviours between or during frames, and read the hook
// order back from the shared Journal. load() already runs one frame, so counts start from one
// update, and take() empties the Journal so that the next check sees just the later lines.
// expectWellFormed replays one label's history as a small state machine, for tests where the order
// matters more than an exact list.
class Lifecycle : public SceneTest {
protected:
    // `label` saw created first, then enabled, start at most once and before
    // any every-frame hook, and no every-frame hook while disabled.
    static void expectWellFormed(const std::string& label) {
        SCOPED_TRACE(label);
        const std::vector<std::string> hooks = Journal::hooksOf(label);
        // Calling front() on an empty vector is undefined, so the helper returns here. An ASSERT
        // leaves this function, not the test that called it.
        ASSERT_FALSE(hooks.empty());
        EXPECT_EQ(hooks.front(), "awake");
        EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "awake"), 1);
        EXPECT_LE(std::count(hooks.begin(), hooks.end(), "start"), 1);
        // Two flags follow the history. Enabling and disabling must alternate, while started stays
        // set once reached, since a later disable does not undo it.
        bool enabled = false;
        bool started = false;
        for (const std::string& hook : hooks) {
            if (hook == "onEnable") {
                EXPECT_FALSE(enabled) << "enabled twice in a row";
                enabled = true;
            } else if (hook == "onDisable") {
                EXPECT_TRUE(enabled) << "disabled without being enabled";
                enabled = false;
            } else if (hook == "start") {
                EXPECT_TRUE(enabled) << "started while disabled";
                started = true;
            } else if (hook == "update" || hook == "fixedUpdate" || hook == "lateUpdate" ||
                       hook == "onGUI") {
                EXPECT_TRUE(started) << hook << " before start";
                EXPECT_TRUE(enabled) << hook << " while disabled";
            }
        }
    }
};

TEST_F(Lifecycle, AFreshSceneRunsEveryCreatedAndEnabledHookBeforeAnyStart) {
    load([](eng::Scene& s) {
        eng::GameObject& a = s.createObject("A");
        probe(a, "a1");
        probe(a, "a2");
        probe(s.createObject("B", &a), "b");
        probe(s.createObject("C"), "c");
    });
    // All awake and onEnable lines come before the first start, and B, as a child of A, comes
    // before C. No fixedUpdate appears because this frame had no physics step, and onGUI appears
    // twice because of its two passes.
    EXPECT_THAT(Journal::take(),
                ElementsAre("a1.awake", "a1.onEnable", "a2.awake", "a2.onEnable", "b.awake",
                            "b.onEnable", "c.awake", "c.onEnable", "a1.start", "a2.start",
                            "b.start", "c.start", "a1.update", "a2.update", "b.update", "c.update",
                            "a1.lateUpdate", "a2.lateUpdate", "b.lateUpdate", "c.lateUpdate",
                            "a1.onGUI", "a2.onGUI", "b.onGUI", "c.onGUI", "a1.onGUI", "a2.onGUI",
                            "b.onGUI", "c.onGUI"));
}

TEST_F(Lifecycle, EveryHookKindRunsOverObjectsDepthFirstInCreationOrder) {
    load(
        [](eng::Scene& s) {
            eng::GameObject& r1 = s.createObject("R1");
            probe(r1, "r1");
            probe(s.createObject("R2"), "r2");
            // Parentage outweighs creation time: walking R1, C, G and then R2 gives r1, c, g1, g2,
            // r2.
            eng::GameObject& c = s.createObject("C", &r1); // created after R2, ordered before it
            probe(c, "c");
            eng::GameObject& g = s.createObject("G", &c);
            probe(g, "g1");
            probe(g, "g2");
        },
        onePhysicsStepPerFrame());
    // The quit takes effect in the next frame, which still runs its frame hooks. That makes two
    // frames with load(), followed by the quit, disable and destroy hooks.
    eng::Application::quit();
    engine().frame();
    ASSERT_FALSE(engine().running());

    const std::vector<std::string> order{"r1", "c", "g1", "g2", "r2"};
    std::vector<std::string> twice = order;
    // The source range is the separate `order` vector, because a vector may not insert a range of
    // its own elements into itself.
    twice.insert(twice.end(), order.begin(), order.end());
    const struct {
        const char* hook;
        std::vector<std::string> labels;
    } cases[] = {
        {"awake", order},
        {"onEnable", order},
        {"start", order},
        {"fixedUpdate", twice},
        {"update", twice},
        {"lateUpdate", twice},
        {"onApplicationQuit", order},
        {"onDisable", order},
        {"onDestroy", order},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Journal::labelsOf(c.hook), c.labels) << c.hook;
    }
    // Two frames of two GUI passes each.
    std::vector<std::string> gui = twice;
    // Four passes over five labels, so 20 entries.
    gui.insert(gui.end(), twice.begin(), twice.end());
    EXPECT_EQ(Journal::labelsOf("onGUI"), gui);
}

TEST_F(Lifecycle, ABehaviourDisabledAtLoadIsCreatedButNotEnabledOrStartedUntilEnabled) {
    Probe* late = nullptr;
    load(
        [&](eng::Scene& s) {
            late = &probe(s.createObject("A"), "late");
            late->setEnabled(false);
        },
        onePhysicsStepPerFrame());
    // These frames include physics steps and still add no line: a disabled behaviour gets awake
    // and nothing more.
    frames(3);
    EXPECT_THAT(Journal::hooksOf("late"), ElementsAre("awake"));
    EXPECT_FALSE(late->started());

    // Brings on onEnable at once, while start waits for the next frame and comes ahead of that
    // frame's fixedUpdate.
    late->setEnabled(true);
    EXPECT_THAT(Journal::hooksOf("late"), ElementsAre("awake", "onEnable"))
        << "enabled runs inside setEnabled";
    engine().frame();
    EXPECT_THAT(Journal::hooksOf("late"), ElementsAre("awake", "onEnable", "start", "fixedUpdate",
                                                      "update", "lateUpdate", "onGUI", "onGUI"));
}

TEST_F(Lifecycle, StartRunsOnceWhileEnabledRunsOnEveryEnable) {
    Probe* p = nullptr;
    load([&](eng::Scene& s) { p = &probe(s.createObject("A"), "p"); });
    // Each cycle switches the Probe off and on twice, once by its own flag and once by its
    // object's. Three cycles give 6 disables and 6 enables, plus the enable from loading, so 7. Of
    // the four frames in a cycle two are enabled, so 6 updates join the one from load().
    for (int cycle = 0; cycle < 3; ++cycle) {
        p->setEnabled(false);
        engine().frame();
        p->setEnabled(true);
        engine().frame();
        p->gameObject().setActive(false);
        engine().frame();
        p->gameObject().setActive(true);
        engine().frame();
    }
    EXPECT_EQ(Journal::count("p.start"), 1u);
    EXPECT_EQ(Journal::count("p.onEnable"), 7u);
    EXPECT_EQ(Journal::count("p.onDisable"), 6u);
    EXPECT_EQ(Journal::count("p.update"), 1u + 6u) << "one update per enabled frame";
    expectWellFormed("p");
}

TEST_F(Lifecycle, ABehaviourDisabledBeforeItsStartTurnStartsOnceWhenEnabledAgain) {
    load([](eng::Scene& s) { s.createObject("A"); });
    // Added after the frame that load() ran, so it is awake and enabled but its start is still due
    // when it is disabled on the next line.
    Probe& p = probe(object("A"), "p");
    p.setEnabled(false);
    engine().frame();
    EXPECT_FALSE(p.started()) << "a disabled behaviour does not start";
    // Enabling twice before the frame must not make the start run twice.
    p.setEnabled(true);
    p.setEnabled(false);
    p.setEnabled(true);
    engine().frame();
    EXPECT_TRUE(p.started());
    EXPECT_EQ(Journal::count("p.start"), 1u);
    expectWellFormed("p");
}

TEST_F(Lifecycle, ABehaviourAddedAtRunTimeIsCreatedAndEnabledInsideAddComponent) {
    load(
        [](eng::Scene& s) {
            s.createObject("On");
            s.createObject("Off").setActive(false);
        },
        onePhysicsStepPerFrame());
    probe(object("On"), "added");
    EXPECT_THAT(Journal::take(), ElementsAre("added.awake", "added.onEnable"));
    // The object is inactive, so even awake is put off until it is activated.
    probe(object("Off"), "sleeping");
    EXPECT_THAT(Journal::take(), IsEmpty()) << "an inactive object runs no hooks";

    // Runs while Off is inactive, so the later check on "sleeping" also shows that this frame gave
    // it no hook.
    engine().frame();
    EXPECT_THAT(Journal::hooksOf("added"),
                ElementsAre("start", "fixedUpdate", "update", "lateUpdate", "onGUI", "onGUI"));
    // Activation runs awake and onEnable inside the call; start is missing from the list because
    // no frame follows.
    object("Off").setActive(true);
    EXPECT_THAT(Journal::hooksOf("sleeping"), ElementsAre("awake", "onEnable"));
}

TEST_F(Lifecycle, ActivatingAnObjectMidFrameRunsItsHooksInsideTheCallAndStartsItNextFrame) {
    load(
        [](eng::Scene& s) {
            Probe& trigger = probe(s.createObject("Trigger"), "trigger");
            eng::GameObject& target = s.createObject("Target");
            probe(target, "target");
            target.setActive(false);
            trigger.then["update"] = [](Probe& self) {
                // The first update, inside load(), raises total to 1. The second, in the frame
                // under test, raises it to 2 and activates Target.
                if (++self.total == 2) {
                    self.gameObject().scene().findByPath("Target")->setActive(true);
                }
            };
        },
        onePhysicsStepPerFrame());
    Journal::clear();
    engine().frame();
    // Target is enabled before lateUpdate and onGUI come round, yet it is left out of both,
    // because it has not started.
    EXPECT_THAT(Journal::take(),
                ElementsAre("trigger.fixedUpdate", "trigger.update", "target.awake",
                            "target.onEnable", "trigger.lateUpdate", "trigger.onGUI",
                            "trigger.onGUI"));
    // The next frame starts Target first and then gives it the full round of frame hooks.
    engine().frame();
    EXPECT_THAT(Journal::hooksOf("target"),
                ElementsAre("start", "fixedUpdate", "update", "lateUpdate", "onGUI", "onGUI"));
}

TEST_F(Lifecycle, EnabledAndDisabledFollowTheActiveFlagsOfTheHierarchy) {
    load([](eng::Scene& s) {
        eng::GameObject& parent = s.createObject("P");
        eng::GameObject& child = s.createObject("C", &parent);
        eng::GameObject& grandchild = s.createObject("G", &child);
        probe(child, "c");
        probe(grandchild, "g");
        // Two separate reasons keep the grandchild off, its own flag and its ancestor's, so the
        // test can lift them one at a time.
        grandchild.setActive(false);
        parent.setActive(false);
    });
    eng::GameObject& parent = object("P");
    eng::GameObject& child = object("P/C");
    eng::GameObject& grandchild = object("P/C/G");
    EXPECT_THAT(Journal::take(), IsEmpty());
    EXPECT_TRUE(child.activeSelf());
    // activeSelf is the object's own flag, while activeInHierarchy also needs its ancestors to be
    // active.
    EXPECT_FALSE(child.activeInHierarchy());

    parent.setActive(true);
    EXPECT_THAT(Journal::take(), ElementsAre("c.awake", "c.onEnable"))
        << "the grandchild is itself inactive";
    EXPECT_TRUE(child.activeInHierarchy());
    EXPECT_FALSE(grandchild.activeInHierarchy());

    grandchild.setActive(true);
    EXPECT_THAT(Journal::take(), ElementsAre("g.awake", "g.onEnable"));

    // Disabling runs parent first, the same order as enabling, and leaves the own flags of the
    // objects below untouched.
    parent.setActive(false);
    EXPECT_THAT(Journal::take(), ElementsAre("c.onDisable", "g.onDisable"));
    EXPECT_FALSE(grandchild.activeInHierarchy());
    EXPECT_TRUE(grandchild.activeSelf());

    grandchild.setActive(false);
    grandchild.setActive(true);
    EXPECT_THAT(Journal::take(), IsEmpty()) << "under an inactive parent nothing runs";
    EXPECT_TRUE(grandchild.activeSelf());
    EXPECT_FALSE(grandchild.activeInHierarchy());

    // Both were created earlier, so awake does not run again and just onEnable returns.
    parent.setActive(true);
    EXPECT_THAT(Journal::take(), ElementsAre("c.onEnable", "g.onEnable"));
}

TEST_F(Lifecycle, ReparentingUnderAnInactiveObjectDisablesAndBackEnables) {
    load([](eng::Scene& s) {
        probe(s.createObject("Mover"), "m");
        s.createObject("Hidden").setActive(false);
    });
    Journal::clear();
    // Moving an object can change whether it is active in the hierarchy, so setParent has to run
    // the same hooks as setActive. The path changes as well, which is why the next lookups use
    // Hidden/Mover.
    object("Mover").setParent(&object("Hidden"));
    EXPECT_THAT(Journal::take(), ElementsAre("m.onDisable"));
    EXPECT_FALSE(object("Hidden/Mover").activeInHierarchy());
    // A null parent makes the object a root again and frees it from the inactive one.
    object("Hidden/Mover").setParent(nullptr);
    EXPECT_THAT(Journal::take(), ElementsAre("m.onEnable"));
    EXPECT_TRUE(object("Mover").activeInHierarchy());
}

TEST_F(Lifecycle, WhileTheSceneIsBuiltNoHookRunsWhateverTheBuilderToggles) {
    // Starts at a value other than 0, so the check for 0 also proves that the builder reached its
    // last line.
    std::size_t linesDuringBuild = 99;
    load([&](eng::Scene& s) {
        eng::GameObject& toggled = s.createObject("Toggled");
        Probe& t = probe(toggled, "t");
        toggled.setActive(false);
        toggled.setActive(true);
        t.setEnabled(false);
        t.setEnabled(true);
        eng::GameObject& parent = s.createObject("Parent");
        eng::GameObject& moved = s.createObject("Moved");
        probe(moved, "m");
        moved.setParent(&parent);
        parent.setActive(false);
        parent.setActive(true);
        eng::GameObject& off = s.createObject("Off");
        probe(off, "off");
        off.setActive(false);
        eng::GameObject& templ = s.createObject("Template");
        // The template and its copy share this label. The template stays inactive and logs
        // nothing, so the count of 1 belongs to the copy.
        probe(templ, "copy");
        templ.setActive(false);
        eng::GameObject& copy = s.instantiate(templ);
        copy.name = "Copy";
        copy.setActive(true);
        // Read at the end of the builder, after all the toggling, moving and copying.
        linesDuringBuild = Journal::lines().size();
    });
    EXPECT_EQ(linesDuringBuild, 0u);
    // What counts is the state at the end of the build: active behaviours get one awake and one
    // onEnable, and the switching in between leaves no onDisable.
    for (const char* label : {"t", "m", "copy"}) {
        SCOPED_TRACE(label);
        EXPECT_EQ(Journal::count(std::string(label) + ".awake"), 1u);
        EXPECT_EQ(Journal::count(std::string(label) + ".onEnable"), 1u);
        EXPECT_EQ(Journal::count(std::string(label) + ".start"), 1u);
        EXPECT_EQ(Journal::count(std::string(label) + ".onDisable"), 0u);
        expectWellFormed(label);
    }
    // Still inactive when the build ends, so not even awake has run.
    EXPECT_THAT(Journal::hooksOf("off"), IsEmpty());
}

// Hooks that add to the very lists the engine is walking at that moment.
TEST_F(Lifecycle, ACreatedHookMayAddComponentsAndSiblingsWhileItsObjectIsActivated) {
    load([](eng::Scene& s) {
        eng::GameObject& host = s.createObject("Host");
        Probe& grower = probe(host, "grower");
        grower.then["awake"] = [](Probe& self) {
            // The new parts go onto the very object whose components are being woken, so the list
            // grows from two behaviours while it is walked.
            for (int i = 0; i < 16; ++i) {
                probe(self.gameObject(), "part" + std::to_string(i));
            }
        };
        probe(host, "bystander");
        Probe& parent = probe(s.createObject("First", &host), "first");
        parent.then["awake"] = [](Probe& self) {
            // The new objects become siblings of First, so the child list of Host grows while Host
            // is working through it.
            eng::GameObject& host = *self.gameObject().parent();
            for (int i = 0; i < 16; ++i) {
                probe(self.gameObject().scene().createObject("Child" + std::to_string(i), &host),
                      "child" + std::to_string(i));
            }
        };
        probe(s.createObject("Second", &host), "second");
    });
    frames(2);
    std::vector<std::string> labels{"grower", "bystander", "first", "second"};
    for (int i = 0; i < 16; ++i) {
        labels.push_back("part" + std::to_string(i));
        labels.push_back("child" + std::to_string(i));
    }
    for (const std::string& label : labels) {
        EXPECT_EQ(Journal::count(label + ".awake"), 1u) << label;
        EXPECT_EQ(Journal::count(label + ".onEnable"), 1u) << label;
        // One update in load() and two more here. Behaviours added from an awake hook therefore
        // take part in the first frame like the ones built with the scene.
        EXPECT_EQ(Journal::count(label + ".update"), 3u) << label;
        expectWellFormed(label);
    }
}

TEST_F(Lifecycle, AnEveryFrameHookMaySpawnObjectsWithoutDisturbingTheOthers) {
    load([](eng::Scene& s) {
        eng::GameObject& templ = s.createObject("Template");
        probe(templ, "spawned");
        templ.setActive(false);
        Probe& spawner = probe(s.createObject("Spawner"), "spawner");
        probe(s.createObject("After"), "after");
        // Runs in four frames and makes 40 copies each time, so the list of behaviours grows while
        // update is walking it.
        spawner.then["update"] = [](Probe& self) {
            eng::Scene& scene = self.gameObject().scene();
            for (int i = 0; i < 40; ++i) {
                // The template is inactive, so it is looked up by path, which sees inactive
                // objects. Its copy is inactive too and needs the explicit activation.
                scene.instantiate(*scene.findByPath("Template")).setActive(true);
            }
        };
    });
    frames(3);
    EXPECT_EQ(Journal::count("spawner.update"), 4u);
    EXPECT_EQ(Journal::count("after.update"), 4u);
    EXPECT_EQ(Journal::count("spawned.awake"), 160u);
    EXPECT_EQ(Journal::count("spawned.start"), 120u) << "the last frame's copies start next frame";
    // Copies get their first update in the frame after they were made: none in the first frame,
    // then 40, 80 and 120.
    EXPECT_EQ(Journal::count("spawned.update"), 40u + 80u + 120u);
    // An exception in a hook is logged and does not stop the frame, so the error list has to be
    // checked separately.
    EXPECT_THAT(errors(), IsEmpty());
}

} // namespace
} // namespace engine_tests
