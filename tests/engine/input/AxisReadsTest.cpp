// The device's axes count how often behaviours read them, so a driver of the
// input (the runner) can tell whether a value it set was taken.
#include "engine/input/Input.h"

#include <gtest/gtest.h>

namespace engine_tests {
namespace {

class AxisReads : public ::testing::Test {
protected:
    void SetUp() override { eng::Input::bind(&state_); }
    void TearDown() override { eng::Input::bind(nullptr); }
    eng::InputState state_;
};

// A behaviour's read (getAxis or getAxisRaw) counts, each name on its own,
// set or not; looking at the held value does not. Clearing the input keeps
// the counts, so they only grow.
TEST_F(AxisReads, EveryReadThroughInputCountsPerNameAndOutlivesAClear) {
    state_.setAxis("Vertical", 0.5f);
    EXPECT_EQ(state_.axisReads("Vertical"), 0u);
    EXPECT_EQ(eng::Input::getAxis("Vertical"), 0.5f);
    EXPECT_EQ(eng::Input::getAxisRaw("Vertical"), 0.5f);
    EXPECT_EQ(eng::Input::getAxisRaw("Never set"), 0.0f);
    EXPECT_EQ(state_.axis("Vertical"), 0.5f);
    EXPECT_EQ(state_.axisReads("Vertical"), 2u);
    EXPECT_EQ(state_.axisReads("Never set"), 1u);
    EXPECT_EQ(state_.axisReads("Horizontal"), 0u);

    state_.clear();
    EXPECT_EQ(eng::Input::getAxis("Vertical"), 0.0f);
    EXPECT_EQ(state_.axisReads("Vertical"), 3u);
}

} // namespace
} // namespace engine_tests
