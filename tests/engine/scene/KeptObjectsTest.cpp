// Objects kept across scene loads: what a load leaves alone, where their hooks
// fall among the loaded scene's, finds, destroys, quit and the startup builders.
#include "tests/engine/support/SceneTest.h"

#include "tests/engine/support/Near.h"

#include "engine/app/Application.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"

#include <gmock/gmock.h>

#include <stdexcept>

namespace engine_tests {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A behaviour only the kept object has, for finds by type.
class Marker : public eng::BehaviourOf<Marker> {};

// The wait comes before the note, so a routine started between frames notes one tick per frame
// from the next frame on. It never returns: it ends only with its behaviour or its engine.
eng::Routine tickEachFrame(Probe& p) {
    for (;;) {
        co_await eng::NextFrame{};
        p.note("tick");
    }
}

class KeptObjects : public SceneTest {
protected:
    // Three scenes of one probe each, named after the scene ("First" has
    // "first"), tagged "Shared". Lands `first` unless told not to.
    void startThree(const std::string& first = "First", bool land = true) {
        eng::SceneRegistry scenes;
        // The name is captured as a pointer to a string literal, which lives for the whole
        // program, so the builder can run on any later load.
        for (const char* name : {"First", "Second", "Third"}) {
            scenes.add(name, [name](eng::Scene& s) {
                eng::GameObject& o = s.createObject(name);
                o.tag = "Shared";
                probe(o, labelOf(name));
            });
        }
        start(scenes, first, withoutPhysics());
        // With `land` false no frame has run yet, so a test can still add startup builders, which
        // are refused after the first frame.
        if (land) {
            engine().frame();
        }
    }
    static std::string labelOf(std::string sceneName) {
        // Shifts a capital letter to its small one: for "First", 'F' is 70, and 70 - 65 + 97 =
        // 102, which is 'f'. The name must not be empty and must start with a capital A to Z.
        sceneName[0] = static_cast<char>(sceneName[0] - 'A' + 'a');
        return sceneName;
    }
    // "Keeper", tagged "Shared", with the probe "kept" and a Marker: made in
    // the loaded scene, then kept.
    Probe& keep() {
        // Needs a landed scene to make the object in. The returned probe stays usable over later
        // loads because its object has moved to the persistent scene.
        eng::GameObject& o = scene().createObject("Keeper");
        o.tag = "Shared";
        Probe& p = probe(o, "kept");
        o.addComponent<Marker>();
        eng::dontDestroyOnLoad(o);
        return p;
    }
    // A load only lands at the start of a frame, so the request is followed by one frame. On
    // return the new scene has woken and has run that frame's hooks.
    void land(const char* sceneName) {
        engine().loadScene(sceneName);
        engine().frame();
    }
    // Adds up the hooks that fire when an object is made, switched on or off, or destroyed. After
    // a cleared journal, zero means the object went through none of these. "start" is left out,
    // since it may rightly still be pending when a load comes.
    static std::size_t lifecycleHooksOf(const std::string& label) {
        std::size_t n = 0;
        for (const char* hook : {"awake", "onEnable", "onDisable", "onDestroy"}) {
            n += Journal::count(label + "." + hook);
        }
        return n;
    }
    eng::Scene& kept() { return engine().persistentScene(); }
};

TEST_F(KeptObjects, RoutinesAndTimedCallsGoOnAcrossLoads) {
    startThree();
    Probe& keeper = keep();
    const eng::Ref<Probe> handle(keeper);
    keeper.startRoutine(tickEachFrame(keeper));
    // The first call is due at 0.05 s, then one every 0.1 s. The half-interval offset keeps the
    // due times well away from the end of the run at 1.5 s, so rounding in the summed frame times
    // cannot change the count.
    keeper.invokeRepeating("Ping", 0.05f, 0.1f);
    Journal::clear();
    // Three loads of 30 frames each make 90 frames, which is 1.5 s at 60 frames a second. The last
    // load returns to the scene the object was made in.
    for (const char* next : {"Second", "Third", "First"}) {
        engine().loadScene(next);
        frames(30);
        EXPECT_EQ(scene().name(), next);
    }
    EXPECT_EQ(handle.get(), &keeper) << "a handle to a kept object stays valid";
    EXPECT_EQ(Journal::count("kept.tick"), 90u) << "one a frame over 1.5 s";
    EXPECT_EQ(Journal::count("kept.Ping"), 15u) << "at 0.05, 0.15, ... 1.45 s";
    EXPECT_EQ(lifecycleHooksOf("kept"), 0u);
}

TEST_F(KeptObjects, ALoadLeavesThemAsTheyWereAndTheirHooksRunFirst) {
    startThree();
    keep();
    // Runs the kept probe's pending start before the journal is cleared, so the list below holds
    // no "kept.start".
    engine().frame();
    Journal::clear();
    land("Second");
    // The old scene is torn down and the new one wakes and starts before any update. Then, phase
    // by phase, the kept object runs ahead of the scene's. onGUI appears twice because each frame
    // runs that phase twice.
    EXPECT_THAT(Journal::take(),
                ElementsAre("first.onDisable", "first.onDestroy", "second.awake", "second.onEnable",
                            "second.start", "kept.update", "second.update", "kept.lateUpdate",
                            "second.lateUpdate", "kept.onGUI", "second.onGUI", "kept.onGUI",
                            "second.onGUI"));
}

TEST_F(KeptObjects, APendingStartAndADelayedDestroySurviveALoad) {
    startThree();
    Probe& keeper = keep(); // made between frames: its start waits for the next frame
    const eng::Ref<eng::GameObject> handle(keeper.gameObject());
    // The load's frame takes about 0.017 s, so after the 0.45 s run some 0.467 s have passed and
    // the object must still be there. A further 0.1 s makes 0.567 s, past the delay. A load that
    // reset or dropped the timer would fail one of the two checks.
    eng::destroy(keeper.gameObject(), 0.5f);
    land("Second");
    EXPECT_TRUE(keeper.started());
    // The journal is not cleared after keep(), so awake and onEnable are the ones from its making.
    // Finding each once shows that neither keeping the object nor the load woke it again.
    EXPECT_THAT(Journal::hooksOf("kept"), ElementsAre("awake", "onEnable", "start", "update",
                                                      "lateUpdate", "onGUI", "onGUI"));
    engine().runFor(0.45);
    EXPECT_TRUE(handle);
    engine().runFor(0.1);
    EXPECT_FALSE(handle);
    EXPECT_EQ(Journal::count("kept.onDestroy"), 1u);
}

TEST_F(KeptObjects, FindsSeeThemFromEveryScene) {
    startThree();
    Probe& keeper = keep();
    eng::GameObject& keeperObject = keeper.gameObject();
    // Both the keeper and each scene's own object carry the tag "Shared", so the finds by tag show
    // the search order as well as the reach.
    for (const char* next : {"Second", "Third", "First"}) {
        SCOPED_TRACE(next);
        land(next);
        EXPECT_EQ(eng::GameObject::find("Keeper"), &keeperObject);
        EXPECT_EQ(eng::GameObject::find(next), &object(next)) << "the loaded scene's still found";
        EXPECT_EQ(eng::GameObject::findWithTag("Shared"), &keeperObject) << "kept objects first";
        EXPECT_THAT(eng::GameObject::findGameObjectsWithTag("Shared"),
                    ElementsAre(&keeperObject, &object(next)));
        EXPECT_EQ(eng::findObjectOfType<Marker>(), keeperObject.getComponent<Marker>());
        EXPECT_EQ(eng::findObjectOfType<Probe>(), &keeper);
    }
    keeperObject.setActive(false);
    EXPECT_EQ(eng::GameObject::find("Keeper"), nullptr) << "finds see active objects only";
    EXPECT_EQ(eng::findObjectOfType<Marker>(), nullptr);
}

TEST_F(KeptObjects, AKeptChildIsDetachedKeepingItsWorldPose) {
    load([](eng::Scene& s) {
        eng::GameObject& parent = s.createObject("Parent");
        // The parent's offset and quarter turn make the child's world pose differ from its local
        // one. A detach that merely carried the local values over would therefore show in the
        // comparison at the end.
        parent.transform().setLocalPosition({10, 0, 0});
        parent.transform().setLocalEulerAngles({0, 90, 0});
        eng::GameObject& child = s.createObject("Child", &parent);
        child.transform().setLocalPosition({1, 2, 3});
        probe(child, "child");
    });
    eng::GameObject& child = object("Parent/Child");
    // Position and angles are copied before the move, so the later checks compare against the old
    // pose and not against the transform itself.
    const eng::Vec3 position = child.transform().position();
    const eng::Vec3 euler = child.transform().eulerAngles();
    eng::dontDestroyOnLoad(child);
    // The child's first awake and onEnable were noted under "child". With the new label, the count
    // at the end covers only what happens from here on.
    child.getComponent<Probe>()->label = "kept";
    EXPECT_EQ(child.parent(), nullptr);
    EXPECT_THAT(object("Parent").children(), IsEmpty());
    EXPECT_EQ(&child.scene(), &kept());
    // The path has no "Parent/" in front, so the child is now a root of the persistent scene.
    EXPECT_EQ(kept().findByPath("Child"), &child);

    // Loads the same scene again, so its builder makes a second "Child" under a new parent. The
    // find below must still return the kept one, as kept objects are searched first.
    engine().loadScene("Main");
    frames(2);
    EXPECT_EQ(eng::GameObject::find("Child"), &child);
    expectNear(child.transform().position(), position);
    expectNear(child.transform().eulerAngles(), euler);
    EXPECT_EQ(lifecycleHooksOf("kept"), 0u);
}

// The parent is switched off while the scene is being built, so the child has not woken when the
// test takes it. Detached, it has no inactive parent above it, and its hooks run inside the call:
// no frame follows before the check.
TEST_F(KeptObjects, KeepingAChildOfAnInactiveParentWakesIt) {
    load([](eng::Scene& s) {
        eng::GameObject& parent = s.createObject("Parent");
        probe(s.createObject("Child", &parent), "child");
        parent.setActive(false);
    });
    eng::dontDestroyOnLoad(object("Parent/Child"));
    EXPECT_THAT(Journal::hooksOf("child"), ElementsAre("awake", "onEnable"));
}

TEST_F(KeptObjects, AChildKeptFromItsOwnCreatedHookLeavesItsSiblingsToWake) {
    load([](eng::Scene& s) {
        eng::GameObject& parent = s.createObject("Parent");
        // The hook takes the object out of its parent's children while the scene is still waking
        // them. A walk that relied on the list staying as it was could pass over the sibling.
        probe(s.createObject("Leaver", &parent), "leaver").then["awake"] = [](Probe& self) {
            eng::dontDestroyOnLoad(self.gameObject());
        };
        probe(s.createObject("Sibling", &parent), "sibling");
    });
    // The leaver finishes its own waking with onEnable before the sibling gets its turn, and each
    // is enabled once. Both then update in the frame that load() ran, the leaver first as a kept
    // object.
    EXPECT_THAT(Journal::labelsOf("onEnable"), ElementsAre("leaver", "sibling"));
    EXPECT_NE(kept().findByPath("Leaver"), nullptr);
    EXPECT_THAT(Journal::labelsOf("update"), ElementsAre("leaver", "sibling"));
}

TEST_F(KeptObjects, DestroyingOneRunsItsHooksAtTheEndOfTheFrame) {
    startThree();
    Probe& keeper = keep();
    // The part is never destroyed by name. It must go because its parent goes, with its own
    // onDestroy after the parent's.
    eng::GameObject& child = kept().createObject("Part", &keeper.gameObject());
    probe(child, "part");
    land("Second");
    const eng::Ref<Probe> handle(keeper);
    const eng::Ref<eng::GameObject> childHandle(child);
    Journal::clear();
    eng::destroy(keeper.gameObject());
    EXPECT_TRUE(handle) << "usable until the end of the frame";
    // The destroy call above only marks the object, so this frame still runs with it. The teardown
    // at the frame's end empties both handles and leaves the persistent scene without roots.
    engine().frame();
    EXPECT_THAT(Journal::labelsOf("onDestroy"), ElementsAre("kept", "part"));
    EXPECT_EQ(Journal::count("kept.onDisable"), 1u);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(childHandle);
    EXPECT_EQ(eng::GameObject::find("Keeper"), nullptr);
    EXPECT_THAT(kept().roots(), IsEmpty());
}

TEST_F(KeptObjects, AnObjectMovedIntoOrOutOfAKeptTreeFollowsItsNewParent) {
    startThree();
    eng::GameObject& keeper = keep().gameObject();
    eng::GameObject& adopted = scene().createObject("Adopted");
    probe(scene().createObject("Grandchild", &adopted), "grandchild");
    // Setting a parent in another scene takes the whole subtree along, so the grandchild moves too
    // although only "Adopted" is named.
    adopted.setParent(&keeper);
    // Asked of the loaded scene but given a kept parent: the parent decides, and the object lands
    // in the persistent scene.
    scene().createObject("MadeUnder", &keeper);
    // The opposite way: made under the keeper, then moved below an object of the loaded scene, it
    // loses its protection and goes with the next load.
    eng::GameObject& leaving = kept().createObject("Leaving", &keeper);
    leaving.setParent(&object("First"));
    const eng::Ref<eng::GameObject> leavingHandle(leaving);
    land("Second");
    EXPECT_NE(kept().findByPath("Keeper/Adopted/Grandchild"), nullptr);
    EXPECT_NE(kept().findByPath("Keeper/MadeUnder"), nullptr);
    EXPECT_EQ(&adopted.scene(), &kept());
    EXPECT_FALSE(leavingHandle) << "it went with the scene it moved into";
    EXPECT_EQ(Journal::count("grandchild.onDestroy"), 0u);
    // The grandchild was made after the first frame, so the load's frame is the only one it has
    // run, with one update.
    EXPECT_EQ(Journal::count("grandchild.update"), 1u);
}

// Moving an object between scenes in the middle of a phase must neither skip
// nor repeat its hooks for that frame, whichever comes first in scene order.
TEST_F(KeptObjects, KeepingAnObjectDuringAPhaseRunsItsHooksOnceThatFrame) {
    // With the mover first, the target has yet to update when it changes scenes. With the target
    // first, it has already done so.
    for (const bool moverFirst : {true, false}) {
        SCOPED_TRACE(moverFirst ? "mover first" : "target first");
        load(
            [moverFirst](eng::Scene& s) {
                if (!moverFirst) {
                    probe(s.createObject("Target"), "target");
                }
                probe(s.createObject("Mover"), "mover").then["update"] = [](Probe& self) {
                    // `total` counts the mover's updates. The frame run by load() takes it from 0
                    // to 1, the next frame's update finds 1 and keeps the target, and later ones
                    // find 2 or more and do nothing.
                    if (self.total++ == 1) {
                        eng::dontDestroyOnLoad(*eng::GameObject::find("Target"));
                    }
                };
                if (moverFirst) {
                    probe(s.createObject("Target"), "target");
                }
            },
            withoutPhysics());
        engine().frame();
        // One update from the load's frame and one from the frame of the move. A skipped hook
        // would give 1, a repeated one 3.
        EXPECT_EQ(Journal::count("target.update"), 2u);
        EXPECT_EQ(Journal::count("target.lateUpdate"), 2u);
        Journal::clear();
        engine().frame();
        // From the next frame on the target runs ahead of the mover in both rounds, since kept
        // objects come before the scene's.
        EXPECT_THAT(Journal::labelsOf("update"), ElementsAre("target", "mover"));
        // Without this, the update just run would count in the second round and give 3 where 2 is
        // expected.
        Journal::clear();
    }
}

TEST_F(KeptObjects, AnObjectKeptWhileItsSceneIsBuiltWakesWithTheScene) {
    load([](eng::Scene& s) {
        probe(s.createObject("Before"), "before");
        eng::GameObject& keeper = s.createObject("Keeper");
        probe(keeper, "kept");
        // Called from inside the builder, before anything has woken. The keeper must then wake
        // once with the scene, and ahead of "Before", although that was made earlier.
        eng::dontDestroyOnLoad(keeper);
    });
    EXPECT_THAT(Journal::hooksOf("kept"), ElementsAre("awake", "onEnable", "start", "update",
                                                      "lateUpdate", "onGUI", "onGUI"));
    EXPECT_THAT(Journal::labelsOf("awake"), ElementsAre("kept", "before"));
}

TEST_F(KeptObjects, QuitRunsTheirQuitHooksAndTearsThemDownAfterTheScene) {
    startThree();
    keep();
    engine().frame();
    Journal::clear();
    // Quitting is only a request: the frame still runs all its phases. The quit hooks follow, kept
    // object first, and the teardown then goes the other way round, with the scene before the kept
    // objects.
    eng::Application::quit();
    engine().frame();
    EXPECT_THAT(Journal::take(),
                ElementsAre("kept.update", "first.update", "kept.lateUpdate", "first.lateUpdate",
                            "kept.onGUI", "first.onGUI", "kept.onGUI", "first.onGUI",
                            "kept.onApplicationQuit", "first.onApplicationQuit", "first.onDisable",
                            "first.onDestroy", "kept.onDisable", "kept.onDestroy"));
    EXPECT_THAT(kept().roots(), IsEmpty());
}

TEST_F(KeptObjects, DroppingTheEngineTearsThemDownAfterTheScene) {
    startThree();
    keep();
    engine().frame();
    Journal::clear();
    // Starting another engine drops the running one, and its teardown is what the journal holds.
    // The new engine has run no frame and its scene has no probe. No onApplicationQuit appears, as
    // nobody asked to quit.
    start(eng::SceneRegistry().add("Empty", [](eng::Scene&) {}));
    EXPECT_THAT(Journal::take(), ElementsAre("first.onDisable", "first.onDestroy", "kept.onDisable",
                                             "kept.onDestroy"));
}

TEST_F(KeptObjects, StartupObjectsAreBuiltOnceBeforeWhicheverSceneComesFirst) {
    for (const char* first : {"First", "Third"}) {
        SCOPED_TRACE(first);
        startThree(first, false);
        Journal::clear(); // of the previous engine's teardown
        int builds = 0;
        // The builder is only stored here and runs in the first frame. It holds `builds` by
        // reference, so the counter must outlive each frame of this round.
        engine().onStartup([&builds](eng::Scene& persistent) {
            ++builds;
            probe(persistent.createObject("Messaging"), "push");
        });
        engine().frame();
        const std::string scene = labelOf(first);
        // The startup object wakes before the scene's, yet its start waits until the scene has
        // woken too. Taking the journal also empties it, so the lifecycle count at the end covers
        // only the two loads that follow.
        EXPECT_THAT(Journal::take(),
                    ElementsAre("push.awake", "push.onEnable", scene + ".awake",
                                scene + ".onEnable", "push.start", scene + ".start", "push.update",
                                scene + ".update", "push.lateUpdate", scene + ".lateUpdate",
                                "push.onGUI", scene + ".onGUI", "push.onGUI", scene + ".onGUI"));
        land("Second");
        land(first);
        EXPECT_EQ(builds, 1);
        EXPECT_EQ(kept().findByPath("Messaging"), eng::GameObject::find("Messaging"));
        EXPECT_EQ(lifecycleHooksOf("push"), 0u);
    }
}

TEST_F(KeptObjects, AFailingStartupBuilderIsReportedAndLateOnesAreRefused) {
    startThree("First", false);
    // The throwing builder is added first on purpose: the second one shows that an error ends only
    // its own builder and not the rest of startup.
    engine().onStartup([](eng::Scene&) { throw std::runtime_error("no push service"); });
    engine().onStartup([](eng::Scene& persistent) { persistent.createObject("Analytics"); });
    engine().frame();
    EXPECT_THAT(errors(), ElementsAre("startup objects failed to build: no push service"));
    EXPECT_NE(eng::GameObject::find("Analytics"), nullptr) << "the next builder still ran";
    // Only a std::logic_error is caught, so any other exception would leave the test and fail it.
    try {
        engine().onStartup([](eng::Scene&) {});
        ADD_FAILURE() << "a builder added after the first frame was accepted";
    } catch (const std::logic_error& e) {
        EXPECT_THAT(e.what(), HasSubstr("first frame"));
    }
}

} // namespace
} // namespace engine_tests
