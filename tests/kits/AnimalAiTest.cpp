// The animal AI on a real navigation mesh (a flat 80 x 80 floor): told to
// flee, an animal runs its flee distance straight away from its current
// target and stands once there; without a target, or with nowhere to run,
// it says so and stays.
#include "kits/animalai/AnimalAI.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneRegistry.h"
#include "tests/support/Steps.h"
#include "tests/support/TestEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using kits::animalai::AnimalAI;
using State = AnimalAI::State;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

using testing_support::step;

using testing_support::flat;

// Each test calls load first, since the accessors dereference what they find by object name
// without a null check. They look it up anew on every call, so they keep working when a test loads
// a second scene.
class AnimalAiTest : public testing_support::EngineTest {
protected:
    // The stag at `stag`, with its animator on a child, and a "Bullet" marker.
    void load(eng::Vec3 stag, eng::Vec3 bullet) {
        eng::Debug::sink().clear(); // each case of a table reads its own lines
        eng::SceneRegistry scenes;
        scenes.add("Woods", [=](eng::Scene& s) {
            s.createObject("NavMesh").addComponent<eng::NavMeshSurface>();
            eng::GameObject& ground = s.createObject("Ground");
            // The box is 1 high and centred at -0.5, which puts its top at y = 0, the height the
            // animals are placed at. It reaches from -40 to 40 on x and z.
            ground.transform().setPosition({0.0f, -0.5f, 0.0f});
            ground.addComponent<eng::BoxCollider>().size = {80.0f, 1.0f, 80.0f};
            s.createObject("Bullet").transform().setPosition(bullet);
            eng::GameObject& animal = s.createObject("Stag");
            animal.transform().setPosition(stag);
            animal.addComponent<eng::NavMeshAgent>();
            animal.addComponent<AnimalAI>();
            s.createObject("Model", &animal).addComponent<eng::Animator>();
        });
        eng::EngineSettings settings;
        settings.realStep = step;
        start(std::move(scenes), {}, settings);
        frames(2);
    }
    AnimalAI& animal() { return *object("Stag").getComponent<AnimalAI>(); }
    eng::NavMeshAgent& agent() { return *object("Stag").getComponent<eng::NavMeshAgent>(); }
    eng::Animator& animator() { return *object("Stag/Model").getComponent<eng::Animator>(); }
    eng::Vec3 stag() { return object("Stag").transform().position(); }
    // The target has to be set first, because flee() takes its direction from the current target
    // and without one only warns.
    void fleeFromBullet() {
        animal().setCurrentTarget(&object("Bullet").transform());
        animal().flee();
    }
    std::vector<std::string> warnings() const { return log().texts(eng::LogLevel::Warning); }
};

TEST_F(AnimalAiTest, ItRunsStraightAwayFromItsTargetAndStandsOnceThere) {
    // From the target at (-1, 0, 1) to the stag at the origin, straight away points along (1, 0,
    // -1).
    load({0.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 1.0f});
    fleeFromBullet();
    EXPECT_EQ(animal().currentTarget(), &object("Bullet").transform());
    EXPECT_EQ(animal().state(), State::Fleeing);
    EXPECT_EQ(agent().speed, animal().runSpeed);
    // The flee distance of 30 on a diagonal is 30 / sqrt(2), about 21.2 along each axis, so the
    // flee point (21.2, 0, -21.2) lies well inside the floor's edge at 40.
    const float leg = 30.0f / std::sqrt(2.0f);
    EXPECT_LT(flat(animal().fleePoint(), {leg, 0.0f, -leg}), 1e-3f);
    EXPECT_LT(flat(agent().destination(), animal().fleePoint()), 0.1f);
    EXPECT_THAT(animator().playedStates(), ElementsAre("Run"));

    // At most 1280 frames, so an animal that never arrives fails the next check instead of hanging
    // the test.
    for (int i = 0; i < 20 * 64 && animal().state() == State::Fleeing; ++i) {
        frames(1);
    }
    EXPECT_EQ(animal().state(), State::Idle);
    EXPECT_LT(flat(stag(), animal().fleePoint()), 1.0f);
    // One entry for each state over the whole run shows that "Run" is not played again on every
    // frame.
    EXPECT_THAT(animator().playedStates(), ElementsAre("Run", "Idle"));
    EXPECT_THAT(warnings(), IsEmpty());
}

TEST_F(AnimalAiTest, StandingOnItsTargetsPointItRunsStraightAhead) {
    // With both at the same point the offset between them is zero and gives no direction. The stag
    // is not rotated, so straight ahead is +z and the flee point is (0, 0, 30).
    load({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
    fleeFromBullet();
    EXPECT_LT(flat(animal().fleePoint(), {0.0f, 0.0f, 30.0f}), 1e-3f);
    EXPECT_EQ(animal().state(), State::Fleeing);
}

TEST_F(AnimalAiTest, WithoutATargetOrAWayToRunItSaysSoAndStays) {
    struct Case {
        const char* name;
        eng::Vec3 stag;
        bool target;
        const char* warning;
    };
    // In the second case the stag at x = 35 flees a target at x = 30, so its point would be x =
    // 65, beyond the floor's edge at 40.
    const std::vector<Case> cases{
        {"no target",
         {0.0f, 0.0f, 0.0f},
         false,
         "AnimalAI on 'Stag': told to flee with no current target; it stays"},
        {"off the floor",
         {35.0f, 0.0f, 0.0f},
         true,
         "AnimalAI on 'Stag': no way to flee along; it stays"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scene for each case keeps the state, warnings and played animations of the one
        // before out of the checks.
        load(c.stag, {30.0f, 0.0f, 0.0f});
        if (c.target) {
            fleeFromBullet();
        } else {
            animal().flee();
        }
        EXPECT_EQ(animal().state(), State::Idle);
        // ElementsAre with a single matcher also requires that there is exactly one warning.
        EXPECT_THAT(warnings(), ElementsAre(HasSubstr(c.warning)));
        // "Run" must not have been played even briefly: the animal finds that it cannot flee
        // before it touches the animator.
        EXPECT_THAT(animator().playedStates(), IsEmpty());
    }
}

} // namespace
