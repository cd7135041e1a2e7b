// Named templates: built once, never woken or found themselves, copied into
// live scenes by name, and kept across loads.
#include "tests/engine/support/SceneTest.h"

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/TemplateStore.h"

#include <gmock/gmock.h>

#include <functional>
#include <stdexcept>

namespace engine_tests {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Builds a template in the engine's store and follows it into live scenes: what stays asleep,
// where copies land, how long they last and what is refused. Each case begins with startWithEnemy,
// which registers the scenes and the template and runs a frame; instantiate then makes copies by
// name. Template and copies log to Journal under the same probe names, so an empty "enemy" record
// before any copy exists shows that the template has not run. The routine here waits a single
// frame and exists to be refused.
eng::Routine idle() {
    co_await eng::NextFrame{};
}

// Points at a part of its own tree, as a spawner's prefab would.
class Rig : public eng::BehaviourOf<Rig> {
public:
    eng::Ref<Probe> body;
};

class Templates : public SceneTest {
protected:
    // Scenes "Field" and "Town" of one probe each; the template "Enemy" (root
    // probe "enemy", child "Body" with probe "body", a Rig pointing at it).
    void startWithEnemy() {
        eng::SceneRegistry scenes;
        scenes.add("Field", [](eng::Scene& s) { probe(s.createObject("Field"), "field"); });
        scenes.add("Town", [](eng::Scene& s) { probe(s.createObject("Town"), "town"); });
        start(scenes, {}, withoutPhysics());
        engine().templates().add("Enemy", [](eng::GameObject& root) {
            root.tag = "Enemy";
            probe(root, "enemy");
            // Created in the root's own scene, which for a template is the store's and not a live
            // one, since the two kinds of object do not mix.
            eng::GameObject& body = root.scene().createObject("Body", &root);
            root.addComponent<Rig>().body = probe(body, "body");
        });
        // Gives the template a frame in which a hook could have run, so its silence in the journal
        // means something.
        engine().frame();
    }
    // Handed out as const, so a test that tries to change the template has to cast first.
    const eng::GameObject& enemyTemplate() { return engine().templates().get("Enemy"); }
    // The frame after the request lets the change of scene happen, so on return the old scene's
    // objects are gone and the new one can be used.
    void land(const char* sceneName) {
        engine().loadScene(sceneName);
        engine().frame();
    }
};

TEST_F(Templates, ACopysHooksRunAndTheTemplatesNeverDo) {
    startWithEnemy();
    EXPECT_THAT(Journal::hooksOf("enemy"), IsEmpty());
    EXPECT_EQ(eng::GameObject::find("Enemy"), nullptr) << "finds do not see templates";
    EXPECT_EQ(eng::GameObject::findWithTag("Enemy"), nullptr);
    EXPECT_EQ(eng::findObjectOfType<Rig>(), nullptr);

    object("Field").getComponent<Probe>()->then["update"] = [](Probe& self) {
        // Counts the updates so that only the first makes a copy, leaving one "Enemy" to find
        // after three frames.
        if (self.total++ == 0) {
            eng::instantiate("Enemy", eng::Vec3(4, 0, 0), eng::Quat(1, 0, 0, 0));
        }
    };
    Journal::clear();
    frames(3);
    // Frame one gives awake and onEnable, frame two start and the per-frame hooks, frame three the
    // per-frame hooks alone. onGUI runs twice a frame.
    EXPECT_THAT(Journal::hooksOf("enemy"),
                ElementsAre("awake", "onEnable", "start", "update", "lateUpdate", "onGUI", "onGUI",
                            "update", "lateUpdate", "onGUI", "onGUI"))
        << "made during an update: created at once, started the next frame";
    eng::GameObject* copy = eng::GameObject::find("Enemy");
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &enemyTemplate());
    EXPECT_EQ(&copy->scene(), &scene());
    EXPECT_EQ(copy->transform().position(), eng::Vec3(4, 0, 0));
    EXPECT_EQ(copy->getComponent<Rig>()->body.get(),
              copy->children().front()->getComponent<Probe>())
        << "a reference inside the template points into the copy";
    EXPECT_FALSE(enemyTemplate().getComponent<Probe>()->started());
}

TEST_F(Templates, TheTemplateOutlivesLoadsAndItsCopiesDoNot) {
    startWithEnemy();
    const eng::Ref<const eng::GameObject> templateHandle(enemyTemplate());
    eng::Ref<eng::GameObject> copy;
    for (const char* next : {"Town", "Field", "Town"}) {
        SCOPED_TRACE(next);
        // Empty on the first pass, as no copy exists yet. From the second pass on it holds the
        // copy made in the scene being left.
        const eng::Ref<eng::GameObject> previous = copy;
        land(next);
        EXPECT_FALSE(previous) << "a copy goes with its scene";
        copy = eng::instantiate("Enemy");
        // One and not two: the search skips the template, and the earlier copy is already gone.
        EXPECT_EQ(eng::GameObject::findGameObjectsWithTag("Enemy").size(), 1u);
    }
    EXPECT_TRUE(templateHandle);
    // Three loads made three copies. The first two went with their scenes and the last is still
    // alive in Town, hence two destroy calls.
    EXPECT_EQ(Journal::count("enemy.awake"), 3u);
    EXPECT_EQ(Journal::count("enemy.onDestroy"), 2u);
}

TEST_F(Templates, ACopyUnderAParentLandsInTheParentsScene) {
    startWithEnemy();
    eng::GameObject& keeper = scene().createObject("Keeper");
    // Moves the parent out of the loaded scene first, so the copy made under it has to follow the
    // parent and not the current scene.
    eng::dontDestroyOnLoad(keeper);
    eng::GameObject& copy = eng::instantiate("Enemy", keeper);
    EXPECT_EQ(copy.parent(), &keeper);
    EXPECT_EQ(&copy.children().front()->scene(), &engine().persistentScene());
    land("Town");
    // Found by the template's own names, so the copy keeps them, and it is the same child object
    // as before the load.
    EXPECT_EQ(engine().persistentScene().findByPath("Keeper/Enemy/Body"), copy.children().front());
    EXPECT_EQ(Journal::count("body.onDestroy"), 0u);
}

TEST_F(Templates, BadNamesAndFailingBuildersAreRefusedNamingTheTemplate) {
    startWithEnemy();
    eng::TemplateStore& store = engine().templates();
    const struct {
        const char* what;
        std::function<void()> attempt;
        const char* message;
    } cases[] = {
        {"an unknown name", [] { eng::instantiate("Ghost"); }, "no template named \"Ghost\""},
        {"an unknown name under a parent", [this] { eng::instantiate("Ghost", object("Field")); },
         "\"Ghost\""},
        {"a taken name", [&store] { store.add("Enemy", [](eng::GameObject&) {}); },
         "template \"Enemy\" is already registered"},
        {"no name", [&store] { store.add("", [](eng::GameObject&) {}); }, "needs a name"},
        {"a failing builder",
         [&store] {
             store.add("Boss", [](eng::GameObject& root) {
                 // Adds a child before failing, so the store has a half-built tree to clear away
                 // and not just a bare root.
                 root.scene().createObject("Arm", &root);
                 throw std::runtime_error("no mesh");
             });
         },
         "template \"Boss\" failed to build: no mesh"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.attempt();
            // Reached only if nothing was thrown. It records the failure without throwing, so the
            // remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const std::exception& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message));
        }
    }
    // Checked apart from the table, which catches any standard exception: an unknown name has its
    // own type that callers can catch.
    EXPECT_THROW(eng::instantiate("Ghost"), std::out_of_range);
    EXPECT_EQ(store.find("Boss"), nullptr) << "a failed build leaves nothing behind";
    // Looks at the scene as well as the names, so leftovers from "Boss" would be noticed even if
    // it was never registered.
    EXPECT_THAT(store.scene().roots(), ElementsAre(&enemyTemplate()));
    EXPECT_THAT(store.names(), ElementsAre("Enemy"));
}

TEST_F(Templates, ATemplateRefusesWhatOnlyLiveObjectsDo) {
    startWithEnemy();
    // The store gives only const access, but these attempts need an object that could be changed.
    eng::GameObject& templ = const_cast<eng::GameObject&>(enemyTemplate());
    Probe& templateProbe = *templ.getComponent<Probe>();
    const struct {
        const char* what;
        std::function<void()> attempt;
        const char* message;
    } cases[] = {
        {"destroy", [&] { eng::destroy(templ); }, "is never destroyed"},
        {"destroy a part", [&] { eng::destroy(templateProbe); }, "is never destroyed"},
        {"keep", [&] { eng::dontDestroyOnLoad(templ); }, "cannot be kept across loads"},
        {"timed call", [&] { templateProbe.invoke("Ping", 0.0f); }, "runs no timed calls"},
        {"routine", [&] { templateProbe.startRoutine(idle()); }, "runs no routines"},
        {"reparent into a scene", [&] { templ.setParent(&object("Field")); }, "do not mix"},
        {"adopt a scene object", [&] { object("Field").setParent(&templ); }, "do not mix"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied before each attempt, so the count of one belongs to that attempt alone.
        eng::Debug::sink().clear();
        c.attempt();
        // Stops the test on a wrong count, so the next line cannot index an empty list.
        ASSERT_EQ(errors().size(), 1u);
        EXPECT_THAT(errors()[0], HasSubstr(c.message));
    }
    // Destruction, timed calls and routines may act only in a later frame, so a few pass before
    // checking that none of them took hold.
    frames(3);
    EXPECT_TRUE(engine().templates().find("Enemy") == &templ);
    EXPECT_EQ(templ.parent(), nullptr);
    EXPECT_EQ(object("Field").parent(), nullptr);
    // Still empty after the refused Ping and the frames since, so no attempt woke the template.
    EXPECT_THAT(Journal::hooksOf("enemy"), IsEmpty());
    EXPECT_FALSE(templateProbe.destroyPending());
}

} // namespace
} // namespace engine_tests
