// Ray and sphere casts against a live scene: layer masks, triggers, the hit
// record, starting inside, current transforms, and refused input.
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsScene.h"
#include "tests/engine/support/CreatureLayer.h"
#include "tests/engine/support/Near.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace engine_tests {
namespace {

using eng::Physics;
using eng::RaycastHit;
using eng::Vec3;

// Along +x from the origin: a trigger at 2, a plain box at 5 (layer 0), a
// box on the creature layer at 10 with a kinematic body, a floor below.
class Queries : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // Near faces along +x are 1.5 for the trigger, 4.5 for the crate and 9 for the deer, which
        // is 2 m wide. The floor's top is at y = -5, out of the way of the level rays.
        loadStepping([](eng::Scene& s) {
            boxAt(s, "Zone", {2, 0, 0}, {1, 1, 1}, true);
            boxAt(s, "Crate", {5, 0, 0});
            eng::GameObject& deer = boxAt(s, "Deer", {10, 0, 0}, {2, 2, 2});
            deer.layer = creatureLayer;
            bodyOn(deer, true);
            boxAt(s, "Floor", {0, -5.5f, 0}, {100, 1, 100});
        });
    }
    eng::Collider* colliderOf(const std::string& path) {
        return object(path).getComponent<eng::Collider>();
    }
};

TEST_F(Queries, ARayReportsTheNearestHitPastTriggersOnItsLayers) {
    const struct {
        const char* name;
        int mask;
        const char* hit;
        float distance;
    } cases[] = {
        {"every layer", Physics::allLayers, "Crate", 4.5f},
        {"creatures only", creatureMask, "Deer", 9.0f},
        {"layer 0 only", 1, "Crate", 4.5f},
        {"no layer", 0, nullptr, 0},
        {"another layer", 1 << 5, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        const bool found = Physics::raycast({0, 0, 0}, {1, 0, 0}, hit, 100.0f, c.mask);
        ASSERT_EQ(found, c.hit != nullptr);
        // A miss has no name to look up and its hit record is not read, so the remaining checks
        // apply to the cases that expect a hit.
        if (c.hit != nullptr) {
            EXPECT_EQ(&hit.collider->gameObject(), &object(c.hit));
            EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
            expectNear(hit.point, {c.distance, 0, 0}, 1e-3f);
            expectNear(hit.normal, {-1, 0, 0}, 1e-3f);
        }
    }
}

TEST_F(Queries, TheHitNamesTheBodyOfItsCollider) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {1, 0, 0}, hit, 100.0f, creatureMask));
    EXPECT_EQ(hit.rigidbody, object("Deer").getComponent<eng::RigidBody>());
    // The same record is used again on purpose: the deer's body from the first ray must be
    // cleared, not left behind, when the crate is hit.
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.rigidbody, nullptr) << "the crate has no body";
}

TEST_F(Queries, ARayStartingInsideAColliderPassesOutOfIt) {
    RaycastHit hit;
    // The ray starts at the crate's centre. Neither the crate's inner side nor a hit at distance 0
    // is reported; the next face is the deer's at 9, which is 4 m on.
    ASSERT_TRUE(Physics::raycast({5, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider, colliderOf("Deer"));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
}

TEST_F(Queries, DistanceDirectionAndUnlimitedRays) {
    RaycastHit hit;
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {1, 0, 0}, hit, 4.0f)) << "short of the crate";
    // The limit and the distance are in metres, whatever the direction's length. Measured in
    // lengths of this direction the crate would be at 4.5 / 30 = 0.15.
    EXPECT_TRUE(Physics::raycast({0, 0, 0}, {30, 0, 0}, hit, 4.6f)) << "any length of direction";
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_TRUE(Physics::raycast({0, 1000, 0}, {0, -1, 0}, hit)) << "down, unlimited";
    EXPECT_EQ(hit.collider, colliderOf("Floor"));
    EXPECT_NEAR(hit.point.y, -5.0f, 1e-3f);
    // A direction of zero length is a quiet miss. The check on errors() below holds it apart from
    // input that is not a number, which is reported.
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 0}, hit)) << "no direction, no hit";
    EXPECT_TRUE(errors().empty());
}

TEST_F(Queries, RaysThatAreNotNumbersAreRefusedWithAnError) {
    RaycastHit hit;
    EXPECT_FALSE(Physics::raycast({NAN, 0, 0}, {1, 0, 0}, hit));
    EXPECT_FALSE(Physics::sphereCast({0, 0, 0}, -1.0f, {1, 0, 0}, hit, 10.0f));
    // Exactly these two errors in this order: each refused call reports once, and the message
    // names the query that refused it.
    EXPECT_THAT(errors(), testing::ElementsAre(testing::HasSubstr("Physics.raycast"),
                                               testing::HasSubstr("Physics.sphereCast: radius")));
}

TEST_F(Queries, RaycastAllListsEveryHitNearestFirst) {
    // Both boxes are expected although the crate hides the deer from a single ray. The floor is
    // not on the line.
    const std::vector<RaycastHit> hits = Physics::raycastAll({0, 0, 0}, {1, 0, 0}, 100.0f);
    ASSERT_EQ(hits.size(), 2u) << "the trigger is not hit";
    EXPECT_EQ(hits[0].collider, colliderOf("Crate"));
    EXPECT_EQ(hits[1].collider, colliderOf("Deer"));
    EXPECT_TRUE(Physics::raycastAll({0, 0, 0}, {1, 0, 0}, 100.0f, 1 << 3).empty());
}

TEST_F(Queries, QueriesSeeCollidersWhereTheirTransformsAreNow) {
    // No frame runs in this test, so both the move and the switching off must reach the query
    // without a physics step. The crate's near face is then at 3 - 0.5 = 2.5.
    object("Crate").transform().setPosition({3, 0, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    object("Crate").setActive(false);
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider, colliderOf("Deer")) << "an inactive collider takes no part";
}

// What a ray from a point would pass out of: the solid shapes holding it.
TEST_F(Queries, CollidersAtAPointAreThoseHoldingIt) {
    using Found = std::vector<eng::Collider*>;
    // The point on the deer's face, at exactly x = 9, shows that the surface counts as inside. No
    // case has more than one collider, so the order of several is not settled here.
    const struct {
        const char* name;
        Vec3 point;
        int mask;
        Found found;
    } cases[] = {
        {"inside the crate", {5.2f, 0.3f, -0.4f}, Physics::allLayers, {colliderOf("Crate")}},
        {"on the deer's face", {9, 0, 0}, Physics::allLayers, {colliderOf("Deer")}},
        {"the deer, by its layer", {10, 0.5f, 0}, creatureMask, {colliderOf("Deer")}},
        {"the deer, on another layer", {10, 0.5f, 0}, 1, {}},
        {"inside the trigger only", {2, 0, 0}, Physics::allLayers, {}},
        {"in the open", {7, 0, 0}, Physics::allLayers, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Physics::collidersAt(c.point, c.mask), c.found);
    }

    // Moves the crate to the point that the last case found open, without a step.
    object("Crate").transform().setPosition({7, 0, 0});
    EXPECT_EQ(Physics::collidersAt({7, 0, 0}), Found{colliderOf("Crate")}) << "where it is now";
    EXPECT_TRUE(Physics::collidersAt({NAN, 0, 0}).empty());
    EXPECT_THAT(errors(), testing::ElementsAre(testing::HasSubstr("Physics.collidersAt")));

    // A dynamic body's parts are told apart.
    SetUp();
    // A new scene takes the place of the fixture's. The cart fills z -0.5 to 0.5 and its load z
    // 2.5 to 3.5, both under one body, so the point at z = 1.5 lies inside the body's overall box
    // but in neither part.
    loadStepping([](eng::Scene& s) {
        eng::GameObject& cart = boxAt(s, "Cart", {0, 20, 0});
        bodyOn(cart, false, false);
        boxAt(s, "Load", {0, 20, 3}, {1, 1, 1}, false, &cart);
    });
    EXPECT_EQ(Physics::collidersAt({0, 20.2f, 3}), Found{colliderOf("Cart/Load")});
    EXPECT_EQ(Physics::collidersAt({0, 19.8f, 0}), Found{colliderOf("Cart")});
    EXPECT_TRUE(Physics::collidersAt({0, 20, 1.5f}).empty()) << "between the parts";
}

TEST_F(Queries, ASphereCastFindsWhatARayWouldPassBy) {
    RaycastHit hit;
    // 0.9 above the crate's centre: a ray passes over it, a sphere of 0.5 does not.
    EXPECT_TRUE(Physics::raycast({0, 0.9f, 0}, {1, 0, 0}, hit));
    // The crate's top is at 0.5 and the deer's at 1, so a ray at 0.9 clears the first and strikes
    // the second.
    EXPECT_EQ(hit.collider, colliderOf("Deer")) << "the ray passes over the crate";
    // The sphere's lowest point is at 0.4, below the crate's top, so it catches the upper edge.
    // The edge is 0.4 below the centre, hence sqrt(0.5² - 0.4²) = 0.3 ahead of it at the touch,
    // and the centre has travelled 4.5 - 0.3 = 4.2.
    ASSERT_TRUE(Physics::sphereCast({0, 0.9f, 0}, 0.5f, {1, 0, 0}, hit, 750.0f));
    EXPECT_EQ(hit.collider, colliderOf("Crate"));
    EXPECT_GT(hit.distance, 4.0f);
    EXPECT_LT(hit.distance, 4.5f);
    EXPECT_NEAR(hit.point.x, 4.5f, 0.05f) << "where the sphere touches the crate";

    ASSERT_TRUE(Physics::sphereCast({0, 0.9f, 0}, 0.2f, {1, 0, 0}, hit, 750.0f, creatureMask));
    EXPECT_EQ(hit.collider, colliderOf("Deer"));
    EXPECT_EQ(hit.rigidbody, object("Deer").getComponent<eng::RigidBody>());
    // The limit is on the centre's travel. The touch comes at 4.2, so a cast of 3 ends before it.
    EXPECT_FALSE(Physics::sphereCast({0, 0.9f, 0}, 0.5f, {1, 0, 0}, hit, 3.0f)) << "too short";
}

TEST_F(Queries, ASphereCastSkipsWhatItStartsIn) {
    RaycastHit hit;
    // The centre, at y = 0.8, is above the crate, but the sphere reaches down to 0.3 and so
    // overlaps it. Overlap at the start is enough for the crate to be skipped, even though the
    // centre is outside.
    ASSERT_TRUE(Physics::sphereCast({5, 0.8f, 0}, 0.5f, {1, 0, 0}, hit, 100.0f));
    EXPECT_EQ(hit.collider, colliderOf("Deer"));
}

TEST_F(Queries, PartsOfADynamicBodyAreHitOneByOne) {
    // Starts again with a fresh scene, so that only the cart and its load are there to be hit.
    SetUp();
    loadStepping([](eng::Scene& s) {
        eng::GameObject& cart = boxAt(s, "Cart", {0, 20, 0});
        bodyOn(cart, false, false);
        boxAt(s, "Load", {0, 20, 3}, {1, 1, 1}, false, &cart);
    });
    RaycastHit hit;
    // Coming from +z the ray meets the load first, at z = 3.5, which is 10 - 3.5 = 6.5 m away.
    // From the other side it meets the cart, so one body gives a different collider for each part.
    ASSERT_TRUE(Physics::raycast({0, 20, 10}, {0, 0, -1}, hit));
    EXPECT_EQ(hit.collider, colliderOf("Cart/Load"));
    EXPECT_EQ(hit.rigidbody, object("Cart").getComponent<eng::RigidBody>());
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
    ASSERT_TRUE(Physics::raycast({0, 20, -10}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, colliderOf("Cart"));
}

TEST_F(Queries, BadShapesAndLayersAreReportedAndStillTakePart) {
    SetUp();
    loadStepping([](eng::Scene& s) {
        // The width is negative, the height is not a number, and the layer set next is past the
        // last bit of a mask. The object must still end up as something a ray can hit.
        eng::GameObject& o = boxAt(s, "Odd", {5, 0, 0}, {-1, NAN, 1});
        o.layer = 40;
    });
    // One error for the layer and one for the size, in that order; both faults of the size are
    // told in the same message.
    EXPECT_THAT(errors(),
                testing::ElementsAre(
                    testing::HasSubstr("BoxCollider on 'Odd': layer 40 is outside 0..31"),
                    testing::AllOf(testing::HasSubstr("BoxCollider on 'Odd': size.x is negative"),
                                   testing::HasSubstr("size.y is not a number"))));
    RaycastHit hit;
    // Mask 1 admits layer 0 only, so the object with the refused layer is found there. The hit at
    // 5 - 0.5 = 4.5 shows that a width of -1 is taken as 1.
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {1, 0, 0}, hit, 100.0f, 1));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
}

} // namespace
} // namespace engine_tests
