// The placement behaviours: what each asks the facade for as its screen is
// shown, hidden and destroyed, the main menu's interstitial on coming back,
// the privacy screen's missing index, and that without a facade nothing is
// asked and nothing fails.
#include "tests/game/ads/AdsSceneFixture.h"

#include "game/ads/BackToMainMenuAd.h"
#include "game/ads/LoadingAd.h"
#include "game/ads/PanelAds.h"
#include "game/ads/PelmoraNativeAd.h"
#include "game/ads/PrivacyPolicyAd.h"
#include "game/ads/SelectionSceneAds.h"
#include "game/ads/ShowSmartBanner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ads_tests {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

using Strings = std::vector<std::string>;

// Puts a placement on the screen object "Canvas/Screen".
using Place = std::function<void(eng::GameObject& screen)>;

// One row of the table the looping tests share: place adds and configures the behaviour, and the
// three lists hold the exact requests, in order, for one step each. An empty list means that step
// must ask for nothing. A new placement needs only a new row to pass through all four loops.
struct PlacementCase {
    const char* label;
    Place place;
    Strings whenShown;
    Strings whenHidden;
    Strings whenDestroyed; // destroyed while hidden
};

// The table is built on the first call and returned by reference, so the loops share one copy. The
// scene indices differ from row to row, which lets a request such as "showBanner 7" be traced to
// the field that supplied it.
const std::vector<PlacementCase>& placementCases() {
    static const std::vector<PlacementCase> cases = {
        {"BackToMainMenuAd, first showing",
         [](eng::GameObject& o) { o.addComponent<BackToMainMenuAd>().sceneIndex = 1; },
         {"hideBanner", "showBanner 1"},
         {},
         {}},
        {"LoadingAd",
         [](eng::GameObject& o) { o.addComponent<LoadingAd>().sceneIndex = 2; },
         {"hideBanner", "showBanner 2"},
         {"hideBanner"},
         {"hideBanner"}},
        {"PanelAds",
         [](eng::GameObject& o) {
             // Two different indices tell the two moments apart: 5 must appear in the requests for
             // opening the panel, 3 in the banner asked for when it closes.
             PanelAds& ads = o.addComponent<PanelAds>();
             ads.PanelAdsIndex = 5;
             ads.SmartBannerIndex = 3;
         },
         {"hideBanner", "showBanner 5", "showInterstitial 5"},
         {"hideBanner", "showBanner 3"},
         {}},
        {"PrivacyPolicyAd",
         [](eng::GameObject& o) { o.addComponent<PrivacyPolicyAd>().sceneIndex = 4; },
         {"hideBanner"},
         {"hideBanner", "showBanner 4"},
         {}},
        {"SelectionSceneAds",
         [](eng::GameObject& o) { o.addComponent<SelectionSceneAds>().sceneIndex = 6; },
         {"showInterstitial 6", "hideBanner", "showBanner 6"},
         {},
         {}},
        {"ShowSmartBanner",
         [](eng::GameObject& o) { o.addComponent<ShowSmartBanner>().sceneIndex = 7; },
         {"hideBanner", "showBanner 7"},
         {},
         {}},
        {"PelmoraNativeAd",
         [](eng::GameObject& o) { o.addComponent<PelmoraNativeAd>().sceneIndex = 8; },
         {"showNativeAd 8 Canvas/Screen"},
         {"hideNative 8"},
         {}},
    };
    return cases;
}

// A test calls openScreen first, then show and destroyScreen as needed. Those two clear the
// recorded requests before acting, so each returns the requests of its own step and not a running
// total.
class AdPlacementsTest : public AdsTest {
protected:
    // The facade (unless left out) and a hidden screen carrying `place`.
    void openScreen(const Place& place, bool withFacade = true) {
        // The builder holds place by reference, so the Place must outlive every build of this
        // scene. That is why a test which loads the scene again keeps its Place in a named local.
        open([&place, withFacade](eng::Scene& s) {
            if (withFacade) {
                facade(s);
            }
            eng::GameObject& canvas = s.createObject("Canvas");
            eng::GameObject& screen = s.createObject("Screen", &canvas);
            // Hidden before the placement is added, so the placement's first showing is the one
            // the test triggers with show(true).
            screen.setActive(false);
            place(screen);
        });
        forget();
    }
    eng::GameObject& screen() { return object("Canvas/Screen"); }
    // What the screen asks for as it is shown or hidden.
    Strings show(bool shown) {
        AdsSdk::clearRequests();
        screen().setActive(shown);
        return requests();
    }
    Strings destroyScreen() {
        AdsSdk::clearRequests();
        eng::destroy(screen());
        // The requests are read after a frame has run, so that those made by the destruction are
        // included.
        frames(1);
        return requests();
    }
};

TEST_F(AdPlacementsTest, EachPlacementAsksForItsAdsAsItsScreenComesAndGoes) {
    for (const PlacementCase& c : placementCases()) {
        SCOPED_TRACE(c.label);
        // BackToMainMenuAd::isBack is static and outlives a scene load. Without this reset, a menu
        // shown earlier would make the "first showing" row start with an interstitial.
        eng::resetStatics();
        openScreen(c.place);
        EXPECT_THAT(show(true), ElementsAreArray(c.whenShown));
        EXPECT_THAT(show(false), ElementsAreArray(c.whenHidden));
        // The screen was hidden just before, so this checks the destroyed step by itself.
        // LoadingAd, for example, asks for "hideBanner" a second time here.
        EXPECT_THAT(destroyScreen(), ElementsAreArray(c.whenDestroyed));
        EXPECT_THAT(errors(), IsEmpty());
    }
}

// A screen destroyed while shown runs its disabled hook, then its destroyed one.
TEST_F(AdPlacementsTest, DestroyedWhileShownEachAsksAsIfHiddenThenDestroyed) {
    for (const PlacementCase& c : placementCases()) {
        SCOPED_TRACE(c.label);
        eng::resetStatics();
        openScreen(c.place);
        show(true);
        // Joins the hidden and the destroyed lists. For LoadingAd that gives "hideBanner" twice;
        // for PanelAds it gives "hideBanner", "showBanner 3" and nothing more.
        Strings expected = c.whenHidden;
        expected.insert(expected.end(), c.whenDestroyed.begin(), c.whenDestroyed.end());
        EXPECT_THAT(destroyScreen(), ElementsAreArray(expected));
    }
}

// The screen and the facade go down together: whichever way the teardown
// order falls, nothing fails.
TEST_F(AdPlacementsTest, AShownScreenUnloadedWithItsFacadeFailsNothing) {
    for (const PlacementCase& c : placementCases()) {
        SCOPED_TRACE(c.label);
        eng::resetStatics();
        openScreen(c.place);
        show(true);
        // The screen is still shown when the next scene replaces this one, so its disabled and
        // destroyed hooks run during the teardown itself.
        loadNext();
        frames(1);
        EXPECT_THAT(errors(), IsEmpty());
        EXPECT_EQ(PelmoraAds::Instance(), nullptr);
    }
}

TEST_F(AdPlacementsTest, WithoutAFacadeNoPlacementAsksAndNothingFails) {
    for (const PlacementCase& c : placementCases()) {
        SCOPED_TRACE(c.label);
        eng::resetStatics();
        openScreen(c.place, false);
        show(true);
        show(false);
        // The second showing takes the main menu through its coming-back path without a facade as
        // well, and leaves the screen shown when it is destroyed.
        show(true);
        destroyScreen();
        EXPECT_THAT(requests(), IsEmpty());
        EXPECT_THAT(errors(), IsEmpty());
        // Stricter than the check on errors: no log entry of any kind may appear. The
        // PrivacyPolicyAd row sets an index, so its missing-index message is not expected here.
        EXPECT_THAT(log().entries(), IsEmpty());
    }
}

TEST_F(AdPlacementsTest, TheMainMenuShowsAnInterstitialOnlyWhenThePlayerComesBack) {
    openScreen([](eng::GameObject& o) { o.addComponent<BackToMainMenuAd>().sceneIndex = 1; });
    EXPECT_FALSE(BackToMainMenuAd::isBack);
    EXPECT_THAT(show(true), ElementsAre("hideBanner", "showBanner 1"));
    show(false);
    // The first showing set isBack, so this one starts with the interstitial and then repeats the
    // two banner requests.
    EXPECT_THAT(show(true), ElementsAre("showInterstitial 1", "hideBanner", "showBanner 1"));
}

TEST_F(AdPlacementsTest, ComingBackOutlivesSceneLoadsAndEndsWithResetStatics) {
    const Place menu = [](eng::GameObject& o) {
        o.addComponent<BackToMainMenuAd>().sceneIndex = 1;
    };
    openScreen(menu);
    show(true);
    // Loading the scene by name replaces the screen and its behaviour, so the interstitial that
    // follows can only come from the static flag.
    engine().loadScene("Menu"); // built afresh, its screen hidden again
    frames(1);
    EXPECT_THAT(show(true), ElementsAre("showInterstitial 1", "hideBanner", "showBanner 1"));
    // With the flag reset, the same menu gives the first-showing list again.
    eng::resetStatics();
    openScreen(menu);
    EXPECT_THAT(show(true), ElementsAre("hideBanner", "showBanner 1"));
}

// With no facade to show it, the menu was still seen: the next showing is a return.
TEST_F(AdPlacementsTest, TheMainMenuCountsAsSeenEvenWithoutAFacade) {
    const Place menu = [](eng::GameObject& o) {
        o.addComponent<BackToMainMenuAd>().sceneIndex = 1;
    };
    openScreen(menu, false);
    show(true);
    EXPECT_TRUE(BackToMainMenuAd::isBack);
}

TEST_F(AdPlacementsTest, ClosingAPanelLeavesTheScreensBannerShowing) {
    openScreen([](eng::GameObject& o) {
        PanelAds& ads = o.addComponent<PanelAds>();
        ads.PanelAdsIndex = 5;
        ads.SmartBannerIndex = 3;
    });
    show(true);
    show(false);
    // show(false) cleared the list first, so this holds the requests of the closing alone. The
    // last one decides what stays on the screen: with hide and show swapped, the banner would end
    // up hidden.
    const std::vector<AdRequest>& asked = AdsSdk::requests();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(describe(asked.back()), "showBanner 3");
}

TEST_F(AdPlacementsTest, APrivacyScreenWithoutAnIndexSaysSoAndStillHidesTheBanner) {
    // sceneIndex is left at its default, which the behaviour reports as missing. The message goes
    // to the errors, and the request to hide the banner is made all the same.
    openScreen([](eng::GameObject& o) { o.addComponent<PrivacyPolicyAd>(); });
    EXPECT_THAT(show(true), ElementsAre("hideBanner"));
    EXPECT_THAT(errors(), ElementsAre("Add Scene Index in PrivacyPolicyAd"));
}

TEST_F(AdPlacementsTest, APrivacyScreenWithoutAnIndexSaysSoEvenWithoutAFacade) {
    openScreen([](eng::GameObject& o) { o.addComponent<PrivacyPolicyAd>(); }, false);
    // No facade means no request, yet the message still appears, so the index check does not
    // depend on the facade.
    EXPECT_THAT(show(true), IsEmpty());
    EXPECT_THAT(errors(), ElementsAre("Add Scene Index in PrivacyPolicyAd"));
}

TEST_F(AdPlacementsTest, ANativePanelShownAndHiddenTwiceAsksEachTime) {
    openScreen([](eng::GameObject& o) { o.addComponent<PelmoraNativeAd>().sceneIndex = 2; });
    // Switches the screen directly instead of through show, which would clear the list: the
    // requests of both rounds must add up to four.
    for (int i = 0; i < 2; ++i) {
        screen().setActive(true);
        screen().setActive(false);
    }
    EXPECT_THAT(requests(), ElementsAre("showNativeAd 2 Canvas/Screen", "hideNative 2",
                                        "showNativeAd 2 Canvas/Screen", "hideNative 2"));
}

TEST_F(AdPlacementsTest, APlacementDisabledOnAShownScreenAsksAsIfHidden) {
    openScreen([](eng::GameObject& o) { o.addComponent<LoadingAd>().sceneIndex = 2; });
    show(true);
    AdsSdk::clearRequests();
    // The screen object stays active; only the component is switched. Disabling gives the first
    // "hideBanner", and enabling gives the second together with "showBanner 2".
    screen().getComponent<LoadingAd>()->setEnabled(false);
    screen().getComponent<LoadingAd>()->setEnabled(true);
    EXPECT_THAT(requests(), ElementsAre("hideBanner", "hideBanner", "showBanner 2"));
}

} // namespace
} // namespace ads_tests
