// The icon slot: shown as it appears, replaced every 8.5 s of scaled time
// (hidden for the last 0.5 s), hidden when it goes, and cycling on even with
// no facade to ask.
#include "tests/game/ads/AdsSceneFixture.h"

#include "engine/time/Time.h"
#include "game/ads/PelmoraIconAd.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ads_tests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The 2 is the sceneIndex given to the slot in openIcon(), and the path is that of the object
// built there.
constexpr const char* Show = "showIconAd 2 Canvas/Icon";
constexpr const char* Hide = "destroyIconAd 2 Canvas/Icon";

struct Timed {
    std::string request;
    double at; // scaled seconds since the icon appeared
};

class PelmoraIconAdTest : public AdsTest {
protected:
    void openIcon(bool withFacade = true) {
        open([withFacade](eng::Scene& s) {
            if (withFacade) {
                facade(s);
            }
            eng::GameObject& canvas = s.createObject("Canvas");
            eng::GameObject& icon = s.createObject("Icon", &canvas);
            // Inactive until showIcon(), so the cycle's time zero is the moment the test chooses
            // and not the scene's start.
            icon.setActive(false);
            icon.addComponent<PelmoraIconAd>().sceneIndex = 2;
        });
        forget();
    }
    eng::GameObject& icon() { return object("Canvas/Icon"); }
    void showIcon() {
        // Read before activation, because activating the object already makes the first show
        // request, which is expected at 0.0.
        shownAt_ = eng::Time::timeAsDouble();
        icon().setActive(true);
    }
    // The icon requests, with their times.
    std::vector<Timed> iconRequests() const {
        std::vector<Timed> out;
        for (const AdRequest& r : AdsSdk::requests()) {
            if (r.operation == "showIconAd" || r.operation == "destroyIconAd") {
                out.push_back({describe(r), r.time - shownAt_});
            }
        }
        return out;
    }
    std::vector<std::string> iconTexts() const {
        std::vector<std::string> out;
        for (const Timed& t : iconRequests()) {
            out.push_back(t.request);
        }
        return out;
    }

private:
    double shownAt_ = 0.0;
};

// Each round is 8 s shown plus a 0.5 s gap, so shows fall at 0, 8.5 and 17 s. The next hide would
// be due at 25 s, outside the 20 s run.
TEST_F(PelmoraIconAdTest, TwentySecondsShownReplaceTheIconTwiceWithHalfASecondGap) {
    openIcon();
    showIcon();
    seconds(20.0);
    const std::vector<Timed> expected = {
        {Show, 0.0}, {Hide, 8.0}, {Show, 8.5}, {Hide, 16.5}, {Show, 17.0}};
    const std::vector<Timed> got = iconRequests();
    ASSERT_EQ(got.size(), expected.size()) << ::testing::PrintToString(iconTexts());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].request, expected[i].request);
        // Each wait ends at the first frame past it: at most a frame late each.
        EXPECT_GE(got[i].at, expected[i].at - 1e-6);
        // Lateness adds up over the waits at 60 frames a second: the fifth request, due at 17.0 s,
        // may come up to 5/60 s late, at about 17.083 s.
        EXPECT_LE(got[i].at, expected[i].at + static_cast<double>(i + 1) / 60.0 + 1e-6);
    }
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(PelmoraIconAdTest, HiddenDuringTheGapItHidesOnceMoreAndNeverShowsAgain) {
    openIcon();
    showIcon();
    // Inside the gap from 8.0 to 8.5 s: the cycle has already hidden the icon, and deactivation
    // adds the second hide. The 12 s that follow would reveal a show from a cycle still running.
    seconds(8.2);
    icon().setActive(false);
    seconds(12.0);
    EXPECT_THAT(iconTexts(), ElementsAre(Show, Hide, Hide));
}

TEST_F(PelmoraIconAdTest, HiddenThenDestroyedItHidesTwice) {
    openIcon();
    showIcon();
    seconds(3.0);
    icon().setActive(false);
    // Destroying an already hidden slot asks for the hide again, so the SDK must expect repeated
    // hides.
    eng::destroy(icon());
    seconds(10.0);
    EXPECT_THAT(iconTexts(), ElementsAre(Show, Hide, Hide));
}

TEST_F(PelmoraIconAdTest, DisablingTheSlotAloneEndsTheCycleAndEnablingStartsOneCycle) {
    openIcon();
    showIcon();
    seconds(3.0);
    icon().getComponent<PelmoraIconAd>()->setEnabled(false);
    // Runs beyond 8 s, when the old cycle would have hidden the icon a second time.
    seconds(10.0);
    EXPECT_THAT(iconTexts(), ElementsAre(Show, Hide));
    icon().getComponent<PelmoraIconAd>()->setEnabled(true);
    seconds(8.2);
    EXPECT_THAT(iconTexts(), ElementsAre(Show, Hide, Show, Hide)) << "one cycle, not two";
}

TEST_F(PelmoraIconAdTest, TheCycleStandsStillWhileTimeIsFrozen) {
    openIcon();
    showIcon();
    seconds(4.0);
    eng::Time::setTimeScale(0.0f);
    seconds(10.0);
    EXPECT_THAT(iconTexts(), ElementsAre(Show));
    eng::Time::setTimeScale(1.0f);
    // 4.0 s before the freeze plus 4.1 s after it make 8.1 s of scaled time: past the hide at 8.0
    // and before the show at 8.5.
    seconds(4.1);
    EXPECT_THAT(iconTexts(), ElementsAre(Show, Hide));
}

TEST_F(PelmoraIconAdTest, WithoutAFacadeItAsksNothingYetKeepsCycling) {
    openIcon(false);
    showIcon();
    seconds(8.2);
    EXPECT_THAT(AdsSdk::requests(), IsEmpty());
    EXPECT_THAT(log().entries(), IsEmpty());
    // A facade arriving during the gap gets the show that ends it.
    facade(scene());
    // The facade arrives at 8.2 s, and 0.5 s more passes the show due at 8.5 s. The slot looks for
    // a facade at each request, so it needs no restart.
    seconds(0.5);
    EXPECT_THAT(iconTexts(), ElementsAre(Show));
    EXPECT_THAT(errors(), IsEmpty());
}

} // namespace
} // namespace ads_tests
