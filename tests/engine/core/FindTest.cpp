// Finding objects by name, tag, type and path.
#include "tests/engine/support/SceneTest.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"

#include <gmock/gmock.h>

namespace engine_tests {
namespace {

using ::testing::ElementsAre;

// Checks which objects the engine's lookups can see. The fixture builds a scene with an active and
// an inactive branch, three enemies sharing a name and a tag, and one object whose destruction is
// requested right after loading. Three tests load it and compare lookups by name and tag, by type
// and by path; the last builds its own scene and searches from inside an update. Name, tag and
// type lookups skip inactive objects, while a path reaches them.
class Find : public SceneTest {
protected:
    // Canvas/{Panel (inactive)/Label, Score}, Enemy x3 (the second inactive),
    // Ghost (destroyed this frame).
    void loadScene() {
        load([](eng::Scene& s) {
            eng::GameObject& canvas = s.createObject("Canvas");
            eng::GameObject& panel = s.createObject("Panel", &canvas);
            s.createObject("Label", &panel).addComponent<eng::Text>().text = "hidden";
            panel.setActive(false);
            s.createObject("Score", &canvas).addComponent<eng::Text>().text = "shown";
            for (int i = 0; i < 3; ++i) {
                eng::GameObject& enemy = s.createObject("Enemy");
                enemy.tag = "Enemy";
                probe(enemy, "enemy" + std::to_string(i));
                enemy.setActive(i != 1);
            }
            s.createObject("Ghost").tag = "Enemy";
        });
        // No frame runs between this call and the lookups, so the tests see Ghost while its
        // destruction is requested and the next frame has not yet begun.
        eng::destroy(object("Ghost"));
    }
    // Expects a Probe on each object passed in, because the pointer is used unchecked. Ghost is
    // tagged Enemy but has no Probe, so a tag search must leave it out.
    static std::vector<std::string> labels(const std::vector<eng::GameObject*>& objects) {
        std::vector<std::string> out;
        for (eng::GameObject* o : objects) {
            out.push_back(o->getComponent<Probe>()->label);
        }
        return out;
    }
};

TEST_F(Find, ByNameAndTagSeeActiveObjectsOnlyInSceneOrder) {
    loadScene();
    EXPECT_EQ(eng::GameObject::find("Score"), &object("Canvas/Score"));
    EXPECT_EQ(eng::GameObject::find("Label"), nullptr) << "its parent is inactive";
    EXPECT_EQ(eng::GameObject::find("Panel"), nullptr);
    EXPECT_EQ(eng::GameObject::find("Ghost"), nullptr) << "destroyed this frame";
    EXPECT_EQ(eng::GameObject::find("Nobody"), nullptr);
    EXPECT_EQ(eng::GameObject::find("Enemy")->getComponent<Probe>()->label, "enemy0");
    EXPECT_EQ(eng::GameObject::findWithTag("Enemy")->getComponent<Probe>()->label, "enemy0");
    EXPECT_THAT(labels(eng::GameObject::findGameObjectsWithTag("Enemy")),
                ElementsAre("enemy0", "enemy2"));
    EXPECT_EQ(eng::GameObject::findWithTag("Player"), nullptr);
    // With enemy0 off and enemy1 inactive since loading, the first match moves on to enemy2.
    eng::GameObject::find("Enemy")->setActive(false);
    EXPECT_EQ(eng::GameObject::findWithTag("Enemy")->getComponent<Probe>()->label, "enemy2");
}

TEST_F(Find, ByTypeSeesActiveObjectsOnly) {
    loadScene();
    EXPECT_EQ(eng::findObjectOfType<eng::Text>()->text, "shown");
    EXPECT_EQ(eng::findObjectOfType<Probe>()->label, "enemy0");
    eng::GameObject::find("Enemy")->setActive(false);
    EXPECT_EQ(eng::findObjectOfType<Probe>()->label, "enemy2");
    // Score keeps its own active flag but loses its active parent, and Label was already hidden
    // under Panel, so no Text is left to find.
    object("Canvas").setActive(false);
    EXPECT_EQ(eng::findObjectOfType<eng::Text>(), nullptr);
}

TEST_F(Find, ByPathSeesInactiveObjectsToo) {
    loadScene();
    // A path starts at a root and names each level. "Panel" fails because it is a child of Canvas,
    // and "Canvas/Label" fails because it leaves out Panel.
    const struct {
        const char* path;
        bool found;
    } cases[] = {
        {"Canvas", true},          {"Canvas/Panel", true}, {"Canvas/Panel/Label", true},
        {"Canvas/Score", true},    {"Panel", false},       {"Canvas/Label", false},
        {"Canvas/Panel/X", false}, {"Ghost", false},       {"", false},
    };
    for (const auto& c : cases) {
        eng::GameObject* found = scene().findByPath(c.path);
        EXPECT_EQ(found != nullptr, c.found) << c.path;
        // EXPECT_EQ does not stop the test, so the pointer needs its own check before path() is
        // compared.
        if (found != nullptr) {
            EXPECT_EQ(found->path(), c.path);
        }
    }
    EXPECT_EQ(object("Canvas").transform().find("Score"), &object("Canvas/Score").transform());
    EXPECT_EQ(object("Canvas").transform().find("Label"), nullptr) << "direct children only";
    // Inactive children keep their index: Panel was created first and holds 0, so Score is 1.
    EXPECT_EQ(&object("Canvas").transform().getChild(1), &object("Canvas/Score").transform());
}

TEST_F(Find, AnObjectMadeDuringAnUpdateIsFoundAtOnce) {
    bool found = false;
    load([&found](eng::Scene& s) {
        probe(s.createObject("Maker"), "maker").then["update"] = [&found](Probe& self) {
            // The first update makes Made0 and raises total to 1, which must equal the number of
            // objects tagged Made; the second makes Made1 and expects 2.
            const std::string name = "Made" + std::to_string(self.total++);
            self.gameObject().scene().createObject(name).tag = "Made";
            found = eng::GameObject::find(name) != nullptr &&
                    eng::GameObject::findGameObjectsWithTag("Made").size() ==
                        static_cast<std::size_t>(self.total);
        };
        probe(s.createObject("After"), "after");
    });
    EXPECT_TRUE(found);
    frames(3);
    EXPECT_TRUE(found);
    // One update in load() plus three in frames(3). Creating objects ahead of it in the same pass
    // neither skips nor repeats After.
    EXPECT_EQ(Journal::count("after.update"), 4u);
}

} // namespace
} // namespace engine_tests
