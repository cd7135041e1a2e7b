/*
 * Repeats the manager's prompt decision and checks whether it schedules the rating prompt, judging
 * by the pending calls and the "rateShow" debug lines. The stored "Rated" and "RateSeen" values
 * steer the decision together with a count of earlier passes, so the order of passes and stored
 * changes matters. The last tests check what the panel's buttons store.
 */
#include "tests/game/flow/LevelFlowFixture.h"

#include <limits>

namespace {

using testing_support::LevelFlowTest;

class RatePrompt : public LevelFlowTest {
protected:
    // One pass of the prompt decision, then long enough for what it scheduled.
    void pass() {
        manager().ShowAltAddsAfter();
        seconds(5.05);
    }
    std::size_t prompts() { return log().count("rateShow"); }
};

TEST_F(RatePrompt, ShowsOnTheThirdPassAndKeepsShowingWhileChosen) {
    startPlaying();
    pass();
    pass();
    EXPECT_EQ(prompts(), 0u);
    pass();
    EXPECT_EQ(prompts(), 1u);
    EXPECT_FALSE(manager().isInvoking("OnSuccessRate")) << "the prompt call already ran";
    pass();
    EXPECT_EQ(prompts(), 2u) << "the prompt does not count the pass";
    EXPECT_FALSE(active("Canvas/PauseBtn"));
    EXPECT_FALSE(active("Canvas/mobileControls"));
}

TEST_F(RatePrompt, IsNeverScheduledOnceThePlayerHasRated) {
    setPref("Rated", 1);
    startPlaying();
    // Eight passes go beyond the third and the fifth, the ones at which an unrated player can be
    // prompted.
    for (int i = 0; i < 8; ++i) {
        manager().ShowAltAddsAfter();
        EXPECT_FALSE(manager().isInvoking("OnSuccessRate"));
        EXPECT_TRUE(manager().isInvoking("ShowAltAdds"));
        seconds(5.05);
    }
    EXPECT_EQ(prompts(), 0u);
}

TEST_F(RatePrompt, PutOffTwiceItIsNoLongerShown) {
    setPref("RateSeen", 2);
    startPlaying();
    for (int i = 0; i < 7; ++i) {
        pass();
    }
    EXPECT_EQ(prompts(), 0u);
}

TEST_F(RatePrompt, FifthPassShowsItAgainForAPlayerWhoPutItOffOnce) {
    startPlaying();
    pass();
    pass(); // two passes counted
    setPref("RateSeen", 2);
    pass(); // put off twice: the third pass is counted instead of prompting
    pass();
    pass(); // five passes counted
    // Back below two, the player can be prompted again; with five passes counted, the next
    // decision schedules the prompt.
    setPref("RateSeen", 1);
    manager().ShowAltAddsAfter();
    EXPECT_TRUE(manager().isInvoking("OnSuccessRate"));
    EXPECT_EQ(prompts(), 0u) << "the fifth pass writes no debug line";
}

TEST_F(RatePrompt, RateAndLaterButtonsStoreTheAnswer) {
    startPlaying();
    object("Canvas/RatePanel").setActive(true);
    click("Canvas/RatePanel/LaterBtn");
    EXPECT_EQ(pref("RateSeen"), 1);
    EXPECT_FALSE(active("Canvas/RatePanel"));
    object("Canvas/RatePanel").setActive(true);
    click("Canvas/RatePanel/RateBtn");
    EXPECT_EQ(pref("Rated"), 1);
    EXPECT_TRUE(GameDialogs::rateUsFlag);
}

TEST_F(RatePrompt, LaterAtTheLargestCountStaysThere) {
    startPlaying();
    // Adding one to the largest int would overflow, so the stored value has to stay as it is.
    setPref("RateSeen", std::numeric_limits<int>::max());
    object("Canvas/RatePanel").setActive(true);
    click("Canvas/RatePanel/LaterBtn");
    EXPECT_EQ(pref("RateSeen"), std::numeric_limits<int>::max());
}

} // namespace
