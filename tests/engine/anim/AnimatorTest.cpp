// The animator records the states played and the parameters set, and takes
// no calls while disabled.
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "tests/engine/support/SceneTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace engine_tests {
namespace {

using eng::Animator;
using testing::ElementsAre;
using testing::IsEmpty;

class AnimatorScene : public SceneTest {
protected:
    Animator& animator() {
        load([](eng::Scene& s) { s.createObject("Excavator").addComponent<Animator>(); });
        return *object("Excavator").getComponent<Animator>();
    }
};

TEST_F(AnimatorScene, RecordsStatesInOrderAndTheCurrentOne) {
    Animator& a = animator();
    EXPECT_EQ(a.currentState(), "");
    a.play("Idle");
    a.play("Dig");
    a.play("Dig");
    EXPECT_EQ(a.currentState(), "Dig");
    EXPECT_THAT(a.playedStates(), ElementsAre("Idle", "Dig", "Dig"));
}

TEST_F(AnimatorScene, KeepsParametersByNameAndRecordsEachCall) {
    Animator& a = animator();
    EXPECT_FLOAT_EQ(a.getFloat("Speed"), 0.0f) << "never set";
    EXPECT_FALSE(a.getBool("Open"));
    a.setFloat("Speed", 0.5f);
    a.setBool("Open", true);
    a.setFloat("Speed", 2.0f);
    EXPECT_FLOAT_EQ(a.getFloat("Speed"), 2.0f);
    EXPECT_TRUE(a.getBool("Open"));
    EXPECT_FLOAT_EQ(a.getFloat("Open"), 1.0f);
    a.setBool("Open", false);
    EXPECT_FALSE(a.getBool("Open"));

    ASSERT_EQ(a.parameterCalls().size(), 4u);
    EXPECT_EQ(a.parameterCalls()[0].name, "Speed");
    EXPECT_FLOAT_EQ(a.parameterCalls()[0].value, 0.5f);
    EXPECT_FALSE(a.parameterCalls()[0].isBool);
    EXPECT_EQ(a.parameterCalls()[3].name, "Open");
    EXPECT_TRUE(a.parameterCalls()[3].isBool);
}

TEST_F(AnimatorScene, WhileDisabledOrInactiveItTakesNoCallsAndLogsNothing) {
    Animator& a = animator();
    a.play("Idle");
    a.setFloat("Speed", 1.0f);
    for (int off = 0; off < 2; ++off) {
        SCOPED_TRACE(off == 0 ? "disabled" : "inactive");
        if (off == 0) {
            a.setEnabled(false);
        } else {
            object("Excavator").setActive(false);
        }
        a.play("Dig");
        a.play("");
        a.setFloat("Speed", 3.0f);
        a.setBool("Open", true);
        EXPECT_EQ(a.currentState(), "Idle");
        EXPECT_THAT(a.playedStates(), ElementsAre("Idle"));
        EXPECT_FLOAT_EQ(a.getFloat("Speed"), 1.0f);
        EXPECT_EQ(a.parameterCalls().size(), 1u);
        EXPECT_THAT(log().texts(), IsEmpty());
        a.setEnabled(true);
        object("Excavator").setActive(true);
    }
    a.play("Dig");
    EXPECT_EQ(a.currentState(), "Dig");
}

TEST_F(AnimatorScene, AnEmptyNameIsAnErrorNamingTheObject) {
    Animator& a = animator();
    a.play("");
    a.setFloat("", 1.0f);
    EXPECT_THAT(errors(), ElementsAre("Animator on 'Excavator': a name is needed, not \"\"",
                                      "Animator on 'Excavator': a name is needed, not \"\""));
    EXPECT_THAT(a.playedStates(), IsEmpty());
}

TEST_F(AnimatorScene, TheHistoryKeepsTheNewestStatesUpToItsLimit) {
    Animator& a = animator();
    const std::size_t plays = Animator::historyLimit + 10;
    for (std::size_t i = 0; i < plays; ++i) {
        a.play("State" + std::to_string(i));
    }
    ASSERT_EQ(a.playedStates().size(), Animator::historyLimit);
    EXPECT_EQ(a.playedStates().front(), "State10");
    EXPECT_EQ(a.playedStates().back(), "State" + std::to_string(plays - 1));
    EXPECT_EQ(a.currentState(), a.playedStates().back());
}

} // namespace
} // namespace engine_tests
