// Many agents on one crowd: they pass each other on their ways, and the
// crowd holds no more than it was built for.
#include "tests/engine/nav/NavScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine_tests {
namespace {

using eng::Navigation;
using eng::NavMeshAgent;
using eng::Vec3;
using ::testing::HasSubstr;

class Crowd : public NavScene {};

// Two files of agents south of the wall's end, each walking to the other
// file's place: they meet head on in the open.
TEST_F(Crowd, TwoFilesSwapPlacesWithoutWalkingThroughEachOther) {
    constexpr int perSide = 12;
    loadLevel([](eng::Scene& s) {
        for (int i = 0; i < perSide; ++i) {
            const float x = 8.0f + 2.0f * float(i);
            agentAt(s, "North" + std::to_string(i), {x, 0, 8});
            agentAt(s, "South" + std::to_string(i), {x, 0, 2});
        }
    });
    std::vector<NavMeshAgent*> agents;
    std::vector<Vec3> goals;
    for (int i = 0; i < perSide; ++i) {
        const float x = 8.0f + 2.0f * float(i);
        agents.push_back(&agent("North" + std::to_string(i)));
        goals.push_back({x, 0, 2});
        agents.push_back(&agent("South" + std::to_string(i)));
        goals.push_back({x, 0, 8});
    }
    EXPECT_EQ(Navigation::agentsOnNavMesh(), agents.size());
    for (std::size_t i = 0; i < agents.size(); ++i) {
        ASSERT_TRUE(agents[i]->setDestination(goals[i])) << i;
    }
    float closest = 100.0f;
    const bool allThere = runUntil(
        [&] {
            bool there = true;
            for (std::size_t i = 0; i < agents.size(); ++i) {
                const Vec3 p = agents[i]->transform().position();
                there = there && glm::distance(p, goals[i]) < 0.5f;
                for (std::size_t j = i + 1; j < agents.size(); ++j) {
                    closest =
                        std::min(closest, glm::distance(p, agents[j]->transform().position()));
                }
            }
            return there;
        },
        1200);
    EXPECT_TRUE(allThere);
    // Two radii apart is touching; the crowd keeps them nearly that far.
    EXPECT_GT(closest, 0.6f);
    EXPECT_TRUE(errors().empty());
}

TEST_F(Crowd, AFullCrowdLeavesTheNextAgentOffTheMesh) {
    eng::NavMeshBuildSettings settings;
    settings.maxAgents = 3;
    loadLevel(
        [](eng::Scene& s) {
            for (int i = 0; i < 4; ++i) {
                agentAt(s, "Deer" + std::to_string(i), {5.0f + 2.0f * float(i), 0, 5});
            }
        },
        settings);
    EXPECT_EQ(Navigation::agentCount(), 4u);
    EXPECT_EQ(Navigation::agentsOnNavMesh(), 3u);
    EXPECT_FALSE(agent("Deer3").isOnNavMesh());
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_THAT(errors()[0], HasSubstr("NavMeshAgent on 'Deer3' stays off the navigation mesh"));
    EXPECT_THAT(errors()[0], HasSubstr("the crowd is full (3 agents"));

    agent("Deer0").setEnabled(false);
    agent("Deer3").warp({12, 0, 12});
    EXPECT_TRUE(agent("Deer3").isOnNavMesh()) << "a place came free";
}

} // namespace
} // namespace engine_tests
