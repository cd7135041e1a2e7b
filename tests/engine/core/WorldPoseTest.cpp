// World poses kept between reads: whatever order writes and reads come in,
// a read gives what working the pose out afresh from the local poses gives,
// bit for bit; and a transform's pose version moves on exactly when its world
// pose may have changed.
#include "tests/engine/support/SceneTest.h"

#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace engine_tests {
namespace {

// The world pose worked out from the local poses, level by level, with no
// kept values (the parent's point transform walks up on its own).
eng::Vec3 worldPoseFreshPosition(const eng::Transform& t) {
    const eng::Transform* p = t.parent();
    // Without a parent, the local position already is the world position.
    return p != nullptr ? p->transformPoint(t.localPosition()) : t.localPosition();
}

// Recurses to the top and multiplies parent by local on the way back. It normalizes at each level
// below the top because the results are compared exactly, and rounding in a different place would
// change the last bits.
eng::Quat worldPoseFreshRotation(const eng::Transform& t) {
    const eng::Transform* p = t.parent();
    return p != nullptr ? glm::normalize(worldPoseFreshRotation(*p) * t.localRotation())
                        : t.localRotation();
}

// Root/Arm/Hand/Finger, and Other beside Root.
class WorldPose : public SceneTest {
protected:
    void SetUp() override {
        load([](eng::Scene& s) {
            eng::GameObject& root = s.createObject("Root");
            root.transform().setPosition({1, 2, 3});
            eng::GameObject& arm = s.createObject("Arm", &root);
            arm.transform().setLocalPosition({0, 1, 0});
            arm.transform().setLocalEulerAngles({0, 30, 0});
            eng::GameObject& hand = s.createObject("Hand", &arm);
            hand.transform().setLocalPosition({0.5f, 0, 2});
            // The uneven scale matters for Finger: its local {0, 0.25, 1} becomes {0, 0.25, 0.5}
            // before Hand's rotation and offset apply. Scale has no part in the rotations.
            hand.transform().setLocalScale({2, 1, 0.5f});
            s.createObject("Finger", &hand).transform().setLocalPosition({0, 0.25f, 1});
            s.createObject("Other").transform().setPosition({-5, 0, 0});
        });
        // Runs one frame first, so the writes in the tests meet a scene that is already running.
        frames(1);
    }

public:
    // Public because the lambdas in the table below are not members of the fixture. The path is
    // looked up on each call, so after a change of parent the new path has to be used.
    eng::Transform& at(const std::string& path) { return object(path).transform(); }
    using SceneTest::frames;
};

struct WorldPoseSteps {
    std::string name;
    // Writes and reads in turn; every pose is checked afterwards.
    std::function<void(WorldPose&)> run;
};

class WorldPoseOrder : public WorldPose, public ::testing::WithParamInterface<WorldPoseSteps> {};

// The steps run first, then every object in the scene is checked, including those the steps did
// not touch.
TEST_P(WorldPoseOrder, LeavesEveryReadAsWorkedOutAfresh) {
    GetParam().run(*this);
    for (const eng::GameObject* o : engine().activeScene()->objectsInOrder()) {
        const eng::Transform& t = o->transform();
        // Equality is exact on purpose: a tolerance could hide a kept value that is slightly out
        // of date.
        EXPECT_EQ(t.position(), worldPoseFreshPosition(t)) << o->path();
        EXPECT_EQ(t.rotation(), worldPoseFreshRotation(t)) << o->path();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Writes, WorldPoseOrder,
    ::testing::Values(
        WorldPoseSteps{"TheTopMovesTwiceAfterTheBottomWasRead",
                       [](WorldPose& w) {
                           (void)w.at("Root/Arm/Hand/Finger").position();
                           // Nothing is read between the two writes, so the second arrives while
                           // the poses below are still waiting to be worked out. A value kept from
                           // the first would leave y short by 1.
                           w.at("Root").setPosition({4, 0, 0});
                           w.at("Root").setPosition({4, 1, 0});
                       }},
        WorldPoseSteps{"AMiddleLevelIsReadBetweenTwoWritesAboveIt",
                       [](WorldPose& w) {
                           w.at("Root").rotate({0, 45, 0});
                           (void)w.at("Root/Arm").rotation();
                           // Arm was read after the first turn but Hand and Finger were not, so
                           // the levels below Root differ in how current they are when this turn
                           // arrives.
                           w.at("Root").rotate({10, 0, 0});
                           (void)w.at("Root/Arm/Hand/Finger").rotation();
                           // Changes no rotation, but it still moves what hangs below Arm.
                           w.at("Root/Arm").setLocalScale({1, 3, 1});
                       }},
        WorldPoseSteps{"TheBottomIsWrittenInWorldSpaceUnderAMovedTop",
                       [](WorldPose& w) {
                           w.at("Root").setPosition({0, 0, 9});
                           // A world position has to be converted to a local one through the
                           // parents, so Root's move just before must already count here.
                           w.at("Root/Arm/Hand/Finger").setPosition({1, 1, 1});
                           w.at("Root/Arm/Hand").setRotation(eng::math::fromEuler({0, 0, 90}));
                       }},
        WorldPoseSteps{"AReadBranchIsMovedUnderAnotherParent",
                       [](WorldPose& w) {
                           (void)w.at("Root/Arm/Hand/Finger").position();
                           // With false the local pose is kept and the branch jumps. Once Other
                           // has moved to {-5, 2, 0}, Hand's local {0.5, 0, 2} puts it at {-4.5,
                           // 2, 2}.
                           w.at("Root/Arm/Hand").setParent(&w.at("Other"), false);
                           w.at("Other").translate({0, 2, 0});
                       }},
        WorldPoseSteps{"ABranchKeepsItsWorldPoseWhenItsParentChanges",
                       [](WorldPose& w) {
                           const eng::Vec3 before = w.at("Root/Arm/Hand").position();
                           w.at("Root/Arm/Hand").setParent(&w.at("Other"));
                           // Here the default keeps the world pose by working out a new local one,
                           // which rounds, so this check needs a tolerance.
                           EXPECT_LT(glm::length(w.at("Other/Hand").position() - before), 1e-5f);
                           // Hand now hangs from Other, so Root's move must no longer carry it
                           // along.
                           w.at("Root").setPosition({7, 7, 7});
                       }},
        WorldPoseSteps{"TheTopLooksAtAPointAfterAFrame",
                       [](WorldPose& w) {
                           w.at("Root").lookAt({10, 3, -2});
                           w.frames(1);
                           // A turn in world space depends on the rotation above Arm, which lookAt
                           // has just changed.
                           w.at("Root/Arm").rotate({0, 0, 15}, eng::Space::World);
                       }}),
    [](const auto& info) { return info.param.name; });

TEST_F(WorldPose, AnInstantiatedCopyStandsWhereItIsPlaced) {
    (void)at("Root/Arm/Hand/Finger").position();
    // Finger was read just before, so the source holds a worked-out pose. The copy stands
    // elsewhere and must not answer with the source's values.
    eng::GameObject& copy = engine().activeScene()->instantiate(object("Root"), eng::Vec3(0, 5, 0),
                                                                eng::math::fromEuler({0, 90, 0}));
    EXPECT_EQ(copy.transform().position(), eng::Vec3(0, 5, 0));
    // Steps down through Arm, Hand and Finger, each the only child at its level.
    const eng::Transform& finger = copy.transform().getChild(0).getChild(0).getChild(0);
    EXPECT_EQ(finger.position(), worldPoseFreshPosition(finger));
    EXPECT_EQ(finger.rotation(), worldPoseFreshRotation(finger));
}

TEST_F(WorldPose, TheVersionMovesOnForWritesAboveAndNotForReadsOrOthers) {
    eng::Transform& hand = at("Root/Arm/Hand");
    (void)hand.position();
    // Taken after a read, so the comparison starts from a pose that is up to date.
    const std::uint32_t read = hand.poseVersion();
    (void)hand.rotation();
    at("Other").setPosition({0, 9, 0});
    // Finger is below Hand, and writes only affect the object itself and what is below it.
    at("Root/Arm/Hand/Finger").setLocalPosition({0, 0, 0});
    EXPECT_EQ(hand.poseVersion(), read) << "reads, a stranger's and a child's writes";

    // Root's scale shifts Hand's position without turning it, and that alone must change the
    // version.
    at("Root").setLocalScale({2, 2, 2});
    const std::uint32_t scaled = hand.poseVersion();
    EXPECT_NE(scaled, read) << "the top's scale";
    (void)hand.position();
    // The new parent is given to Arm, one level above, so the change has to reach Hand although
    // Hand's own parent stays the same.
    at("Root/Arm").setParent(&at("Other"));
    EXPECT_NE(hand.poseVersion(), scaled) << "a new parent above";
}

} // namespace
} // namespace engine_tests
