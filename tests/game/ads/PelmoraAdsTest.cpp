// The ad facade: its start, each request's debug line and SDK calls in order,
// the guard that turns an SDK failure into one error line, registration (the
// first facade wins while it lives), the lookup across scene loads and when
// the search fails, and the operations buttons and timed calls reach.
#include "tests/game/ads/AdsSceneFixture.h"

#include "engine/app/Application.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "game/ads/PelmoraAds.h"
#include "game/ads/SelectionSceneAds.h"
#include "game/ads/ShowSmartBanner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// Lets a test make the facade's scene search fail.
struct PelmoraAdsTestAccess {
    // The replaced hook is a static of the class, so each lookup that has to search afterwards
    // throws, whichever scene is loaded. A lookup that finds a registered facade never reaches it.
    static void failSearch() {
        PelmoraAds::search_ = []() -> PelmoraAds* {
            throw std::runtime_error("the scene list is being rebuilt");
        };
    }
};

namespace ads_tests {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

using Strings = std::vector<std::string>;

constexpr const char* RatePage = "https://ads.example/rate/snowbound";
constexpr const char* MoreAppsPage = "https://ads.example/more/snowbound";

// One facade ("Ads") with a native panel and an icon to hand it.
void menuWithFacade(eng::Scene& s) {
    // The defaults of facade() matter to the tests: the object is called "Ads", the name in the
    // expected error lines, and consent is false, hence "initialise no consent".
    facade(s);
    // Panel and Icon are children of Canvas because the SDK requests carry the object's path, as
    // in "showIconAd 6 Canvas/Icon".
    eng::GameObject& canvas = s.createObject("Canvas");
    s.createObject("Panel", &canvas);
    s.createObject("Icon", &canvas);
}

class PelmoraAdsTest : public AdsTest {
protected:
    // Landing the scene already runs the facade's start, which writes two lines and makes two SDK
    // requests. They are dropped here so that a test sees only what it causes itself.
    void openMenu() {
        open(menuWithFacade);
        forget();
    }
    // Goes by the object's path and not through PelmoraAds::Instance(), so comparing the two
    // checks the lookup against an independent route. It needs an "Ads" object that carries the
    // component.
    PelmoraAds& ads() { return *object("Ads").getComponent<PelmoraAds>(); }
    // Refers to the application's live list. forget() leaves that list alone, so a test running
    // several requests has to empty it itself.
    const Strings& opened() { return engine().application().openedUrls; }
};

// Runs the start once for each consent value. The consent given to the SDK must be the facade's
// own field, and hiding the banner must follow the initialisation.
TEST_F(PelmoraAdsTest, StartsByInitialisingWithTheConsentThenHidingTheBanner) {
    for (bool consent : {false, true}) {
        SCOPED_TRACE(consent);
        // Forgets the facade registered by the previous pass, so that the second pass begins with
        // none, as the first did.
        eng::resetStatics();
        eng::Debug::sink().clear();
        open([consent](eng::Scene& s) { facade(s, "Ads", consent); });
        EXPECT_THAT(lines(), ElementsAre("initialized Ravelin", "HideBanner"));
        EXPECT_THAT(
            requests(),
            ElementsAre(consent ? "initialise consent" : "initialise no consent", "hideBanner"));
        EXPECT_THAT(errors(), IsEmpty());
        EXPECT_EQ(PelmoraAds::Instance(), &ads());
    }
}

// The failure is set before the scene opens because the start hook itself makes the call. The
// "initialized Ravelin" line still appears, since it is written ahead of the SDK call, and the
// failed request is still recorded. The banner hiding that would come next is skipped.
TEST_F(PelmoraAdsTest, AFailingInitialisationIsOneErrorLineAndSkipsTheBannerHiding) {
    AdsSdk::setFailure("initialise", "ad network unreachable");
    open(menuWithFacade);
    EXPECT_THAT(lines(), ElementsAre("initialized Ravelin"));
    EXPECT_THAT(requests(), ElementsAre("initialise no consent"));
    EXPECT_THAT(errors(), ElementsAre("PelmoraAds on 'Ads': initializeAds failed: "
                                      "ad network unreachable"));
}

using Request = std::function<void(PelmoraAds&, eng::GameObject& panel, eng::GameObject& icon)>;

// One row of the table that both request tests walk through: what a request does when the SDK
// works, and what remains of it when one SDK call fails.
struct RequestCase {
    // Must be the exact operation name the facade puts in its error line, because the failure test
    // builds the expected text from it: "PelmoraAds on 'Ads': RateUs failed: no fill".
    const char* label;
    // Receives the facade and both objects as arguments, since the table is static and outlives
    // each test's scene. A row must not hold on to objects of a scene.
    Request request;
    Strings lines;
    Strings requests;
    // Pages opened when the SDK works. There is no counterpart for the failing run, where no row
    // may open a page.
    Strings opened;
    // With the SDK failing on `failOn`: the lines written and requests made
    // before the failure ended the request.
    const char* failOn;
    // Shows on which side of the SDK call the line is written. HideBanner writes first, so its
    // line survives the failure; RateUs writes last, so its list is empty.
    Strings linesWhenFailing;
    // The failing call itself is included, because the SDK records a request before failing it.
    // Calls that would have followed are absent: initializeAds stops at "initialise no consent"
    // and never reaches "hideBanner".
    Strings requestsWhenFailing;
};

// A new facade request needs a row here to be covered by both the working and the failing test.
// The values passed in differ from row to row where possible, so that a wrong index shows up in
// the request text.
const std::vector<RequestCase>& requestCases() {
    using G = eng::GameObject;
    // Built on the first call and shared by both tests, so rows must stay unchanged.
    static const std::vector<RequestCase> cases = {
        {"initializeAds",
         [](PelmoraAds& a, G&, G&) { a.initializeAds(); },
         {"HideBanner"},
         {"initialise no consent", "hideBanner"},
         {},
         "initialise",
         {},
         {"initialise no consent"}},
        {"HideBanner",
         [](PelmoraAds& a, G&, G&) { a.HideBanner(); },
         {"HideBanner"},
         {"hideBanner"},
         {},
         "hideBanner",
         {"HideBanner"},
         {"hideBanner"}},
        // The old banner goes first, so a failing hide asks for no new one.
        {"ShowSmartBanner",
         [](PelmoraAds& a, G&, G&) { a.ShowSmartBanner(3); },
         {"ShowSmartBanner"},
         {"hideBanner", "showBanner 3"},
         {},
         "hideBanner",
         {},
         {"hideBanner"}},
        {"ShowInterstitial",
         [](PelmoraAds& a, G&, G&) { a.ShowInterstitial(4); },
         {"ShowInterstitial"},
         {"showInterstitial 4"},
         {},
         "showInterstitial",
         {"ShowInterstitial"},
         {"showInterstitial 4"}},
        {"ShowNativeAd",
         [](PelmoraAds& a, G& panel, G&) { a.ShowNativeAd(panel, 5); },
         {"ShowNativeAd"},
         {"showNativeAd 5 Canvas/Panel"},
         {},
         "showNativeAd",
         {"ShowNativeAd"},
         {"showNativeAd 5 Canvas/Panel"}},
        {"HideNativeAd",
         [](PelmoraAds& a, G&, G&) { a.HideNativeAd(5); },
         {"HideNativeAd"},
         {"hideNative 5"},
         {},
         "hideNative",
         {"HideNativeAd"},
         {"hideNative 5"}},
        {"ShowAdIcon",
         [](PelmoraAds& a, G&, G& icon) { a.ShowAdIcon(icon, 6); },
         {"ShowAdIcon"},
         {"showIconAd 6 Canvas/Icon"},
         {},
         "showIconAd",
         {"ShowAdIcon"},
         {"showIconAd 6 Canvas/Icon"}},
        {"HideAdIcon",
         [](PelmoraAds& a, G&, G& icon) { a.HideAdIcon(icon, 6); },
         {"HideAdIcon"},
         {"destroyIconAd 6 Canvas/Icon"},
         {},
         "destroyIconAd",
         {"HideAdIcon"},
         {"destroyIconAd 6 Canvas/Icon"}},
        {"MoreAppsShowAdIcon",
         [](PelmoraAds& a, G&, G& icon) { a.MoreAppsShowAdIcon(icon, 7); },
         {"MoreAppsShowAdIcon"},
         {"showIconAd 7 Canvas/Icon"},
         {},
         "showIconAd",
         {"MoreAppsShowAdIcon"},
         {"showIconAd 7 Canvas/Icon"}},
        {"MoreAppsHideAdIcon",
         [](PelmoraAds& a, G&, G& icon) { a.MoreAppsHideAdIcon(icon, 7); },
         {"MoreAppsHideAdIcon"},
         {"destroyIconAd 7 Canvas/Icon"},
         {},
         "destroyIconAd",
         {"MoreAppsHideAdIcon"},
         {"destroyIconAd 7 Canvas/Icon"}},
        {"ShowRewardedVideo",
         [](PelmoraAds& a, G&, G&) { a.ShowRewardedVideo(8); },
         {"ShowRewardedVideo"},
         {"showRewardedVideo 8"},
         {},
         "showRewardedVideo",
         {"ShowRewardedVideo"},
         {"showRewardedVideo 8"}},
        // Loading writes the showing's line.
        {"LoadRewardedVideo",
         [](PelmoraAds& a, G&, G&) { a.LoadRewardedVideo(9); },
         {"ShowRewardedVideo"},
         {"loadRewarded 9"},
         {},
         "loadRewarded",
         {"ShowRewardedVideo"},
         {"loadRewarded 9"}},
        // The page opens before the line is written.
        {"RateUs",
         [](PelmoraAds& a, G&, G&) { a.RateUs(); },
         {"RateUs"},
         {"rateUsAddress"},
         {RatePage},
         "rateUsAddress",
         {},
         {"rateUsAddress"}},
        {"MoreApps",
         [](PelmoraAds& a, G&, G&) { a.MoreApps(); },
         {"MoreApps"},
         {"moreAppsAddress"},
         {MoreAppsPage},
         "moreAppsAddress",
         {"MoreApps"},
         {"moreAppsAddress"}},
    };
    return cases;
}

// Each row runs on the same facade in the same scene, so whatever the previous row left behind has
// to be cleared before the next one.
TEST_F(PelmoraAdsTest, EachRequestWritesItsLineAndAsksTheSdkInOrder) {
    // The order is rate-us page, more-apps page, then the indexes of the rewarded videos that are
    // ready. Without the two addresses the RateUs and MoreApps rows would end in errors.
    AdsSdk::configure({RatePage, MoreAppsPage, {}});
    openMenu();
    for (const RequestCase& c : requestCases()) {
        SCOPED_TRACE(c.label);
        forget();
        // forget() covers SDK requests and log lines only; without this the page opened by RateUs
        // would still be listed when MoreApps is checked.
        engine().application().openedUrls.clear();
        c.request(ads(), object("Canvas/Panel"), object("Canvas/Icon"));
        EXPECT_THAT(lines(), ElementsAreArray(c.lines));
        EXPECT_THAT(requests(), ElementsAreArray(c.requests));
        EXPECT_THAT(opened(), ElementsAreArray(c.opened));
        EXPECT_THAT(errors(), IsEmpty());
    }
}

// Each row fails at its own SDK call, and the outcome must be the same throughout: no exception
// for the caller, one error line with the SDK's message, and no further requests.
TEST_F(PelmoraAdsTest, AFailingSdkIsOneErrorLineWithItsMessageAndEndsTheRequest) {
    AdsSdk::configure({RatePage, MoreAppsPage, {}});
    openMenu();
    for (const RequestCase& c : requestCases()) {
        SCOPED_TRACE(c.label);
        // Drops the failure set for the previous row, so that only this row's failOn can fail. The
        // configuration is given again after the reset, never before it, so the addresses are in
        // place for the two page requests.
        AdsSdk::reset();
        AdsSdk::configure({RatePage, MoreAppsPage, {}});
        forget();
        engine().application().openedUrls.clear();
        AdsSdk::setFailure(c.failOn, "no fill");
        // Callers are button clicks, timed calls and other components that carry on with their own
        // work, so the SDK's exception must end inside the facade.
        EXPECT_NO_THROW(c.request(ads(), object("Canvas/Panel"), object("Canvas/Icon")));
        EXPECT_THAT(lines(), ElementsAreArray(c.linesWhenFailing));
        EXPECT_THAT(requests(), ElementsAreArray(c.requestsWhenFailing));
        EXPECT_THAT(opened(), IsEmpty());
        // A single element: the failure is reported once, also where a request makes several SDK
        // calls.
        EXPECT_THAT(errors(), ElementsAre("PelmoraAds on 'Ads': " + std::string(c.label) +
                                          " failed: no fill"));
    }
}

// No configure() call here, so the SDK has no page addresses. Both requests must end in an error
// line instead of opening an empty address.
TEST_F(PelmoraAdsTest, AnUnconfiguredStorePageOpensNothingAndSaysSo) {
    openMenu();
    ads().RateUs();
    ads().MoreApps();
    EXPECT_THAT(opened(), IsEmpty());
    EXPECT_THAT(lines(), ElementsAre("MoreApps")) << "RateUs writes its line after opening";
    EXPECT_THAT(errors(),
                ElementsAre(HasSubstr("RateUs failed: the SDK has no rate-us page address"),
                            HasSubstr("MoreApps failed: the SDK has no more-apps page address")));
}

// The query is recorded by the SDK like other requests, but writes no debug line, unlike the
// requests in the table.
TEST_F(PelmoraAdsTest, RewardedVideoAvailabilityIsTheSdksAnswerWithoutALine) {
    AdsSdk::configure({"", "", {2}});
    openMenu();
    EXPECT_TRUE(ads().IsRewardedVideoAvailable(2));
    EXPECT_FALSE(ads().IsRewardedVideoAvailable(3));
    EXPECT_THAT(lines(), IsEmpty());
    EXPECT_THAT(requests(),
                ElementsAre("isRewardedVideoAvailable 2", "isRewardedVideoAvailable 3"));
}

TEST_F(PelmoraAdsTest, AnSdkThatCannotTellWhetherAVideoIsReadyAnswersNo) {
    // Video 2 is marked as ready on purpose: the "no" below can then come only from the failing
    // query, not from the configuration.
    AdsSdk::configure({"", "", {2}});
    openMenu();
    AdsSdk::setFailure("isRewardedVideoAvailable", "SDK not ready");
    EXPECT_FALSE(ads().IsRewardedVideoAvailable(2));
    EXPECT_THAT(errors(), ElementsAre("PelmoraAds on 'Ads': IsRewardedVideoAvailable failed: "
                                      "SDK not ready"));
}

// SelectionSceneAds asks for an interstitial and then a banner as its screen appears. The failure
// of the first must not keep it from the second.
TEST_F(PelmoraAdsTest, ACallerGoesOnAfterAFailedInterstitial) {
    open([](eng::Scene& s) {
        facade(s);
        eng::GameObject& screen = s.createObject("Selection");
        screen.addComponent<SelectionSceneAds>().sceneIndex = 2;
        // Kept inactive while the scene lands, so that its requests come after the failure has
        // been set.
        screen.setActive(false);
    });
    forget();
    AdsSdk::setFailure("showInterstitial", "interstitial not loaded");
    object("Selection").setActive(true);
    EXPECT_THAT(errors(), ElementsAre("PelmoraAds on 'Ads': ShowInterstitial failed: "
                                      "interstitial not loaded"));
    // "hideBanner" and "showBanner 2" are together one ShowSmartBanner(2), which removes the old
    // banner before asking for the new one.
    EXPECT_THAT(requests(), ElementsAre("showInterstitial 2", "hideBanner", "showBanner 2"))
        << "the banner after the interstitial is still asked for";
}

// The surplus facade takes its object and that object's children with it, not just its component.
// Anything placed under a second facade is therefore lost, as the "Label" child shows.
TEST_F(PelmoraAdsTest, ASecondFacadeDestroysItsWholeObjectAndTheFirstServes) {
    open([](eng::Scene& s) {
        facade(s, "Ads");
        PelmoraAds& second = facade(s, "MoreAds");
        s.createObject("Label", &second.gameObject());
    });
    EXPECT_EQ(scene().findByPath("MoreAds"), nullptr);
    EXPECT_EQ(scene().findByPath("MoreAds/Label"), nullptr);
    EXPECT_EQ(log().count("initialized Ravelin"), 1u) << "the second one never started";
    // An assertion, not an expectation, because the pointer is dereferenced below.
    ASSERT_EQ(PelmoraAds::Instance(), &ads());

    forget();
    PelmoraAds::Instance()->ShowInterstitial(1);
    EXPECT_THAT(requests(), ElementsAre("showInterstitial 1"));
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(PelmoraAdsTest, AfterASceneChangeTheNewScenesFacadeIsFound) {
    // The banner's screen comes before the facade: it looks the facade up
    // before the facade registered itself.
    open(menuWithFacade, [](eng::Scene& s) {
        s.createObject("Banner").addComponent<ShowSmartBanner>().sceneIndex = 2;
        facade(s, "NextAds");
    });
    // Used for comparison only. Its object belongs to "Menu" and goes with that scene, so it must
    // not be dereferenced after loadNext().
    PelmoraAds* first = PelmoraAds::Instance();
    forget();
    loadNext();
    PelmoraAds* found = PelmoraAds::Instance();
    ASSERT_NE(found, nullptr);
    EXPECT_NE(found, first);
    EXPECT_EQ(&found->gameObject(), &object("NextAds"));
    // The order proves the early lookup: the banner's two requests precede the facade's own
    // "initialise no consent" and "hideBanner", so the facade served before its start had run.
    EXPECT_THAT(requests(),
                ElementsAre("hideBanner", "showBanner 2", "initialise no consent", "hideBanner"));
    EXPECT_NE(scene().findByPath("NextAds"), nullptr) << "it was not taken for a second one";
}

// The reverse of a plain scene change: the facade that survives the load stays registered, so the
// one in "Next" counts as the second and is destroyed.
TEST_F(PelmoraAdsTest, AKeptFacadeOutlivesTheLoadAndTheNextScenesOneGoes) {
    open(menuWithFacade, [](eng::Scene& s) { facade(s, "NextAds"); });
    PelmoraAds& kept = ads();
    // Has to come before the load, which would otherwise take the facade away with "Menu".
    eng::dontDestroyOnLoad(kept.gameObject());
    forget();
    loadNext();
    EXPECT_EQ(PelmoraAds::Instance(), &kept);
    EXPECT_EQ(scene().findByPath("NextAds"), nullptr);
    // Neither facade initialises the SDK here: the kept one does not start again, and the surplus
    // one goes before its start.
    EXPECT_THAT(requests(), IsEmpty());
}

TEST_F(PelmoraAdsTest, WithoutAFacadeTheLookupFindsNothingAndSaysNothing) {
    EXPECT_EQ(PelmoraAds::Instance(), nullptr) << "no engine at all";
    open([](eng::Scene& s) { s.createObject("Empty"); });
    EXPECT_EQ(PelmoraAds::Instance(), nullptr);
    // Looks at log entries of all levels: a missing facade is an ordinary state, not an error or
    // even a debug line.
    EXPECT_THAT(log().entries(), IsEmpty());
}

TEST_F(PelmoraAdsTest, AFacadeOnAnInactiveObjectIsNotFound) {
    open([](eng::Scene& s) {
        eng::GameObject& holder = s.createObject("Holder");
        // Deactivated before the component is added, so the facade gets no chance to register
        // itself and only the search could find it.
        holder.setActive(false);
        holder.addComponent<PelmoraAds>();
    });
    EXPECT_EQ(PelmoraAds::Instance(), nullptr);
}

// When the search throws, the lookup logs it and makes a facade on an inactive object in the
// loaded scene, so that callers still get something to ask.
TEST_F(PelmoraAdsTest, AFailingSearchIsADebugLineAndAHiddenFacadeServes) {
    open([](eng::Scene& s) { s.createObject("Empty"); }, menuWithFacade);
    PelmoraAdsTestAccess::failSearch();
    PelmoraAds* hidden = PelmoraAds::Instance();
    ASSERT_NE(hidden, nullptr);
    EXPECT_THAT(lines(), ElementsAre("PelmoraAds: the search for the ad facade failed: "
                                     "the scene list is being rebuilt"));
    EXPECT_FALSE(hidden->gameObject().activeInHierarchy());
    EXPECT_EQ(PelmoraAds::Instance(), hidden) << "registered: no second search";

    forget();
    hidden->ShowInterstitial(4);
    // Gives the hooks two frames in which they could run. Had the start run, "initialized Ravelin"
    // and the initialisation request would appear below.
    frames(2);
    EXPECT_THAT(lines(), ElementsAre("ShowInterstitial")) << "its hooks never run";
    EXPECT_THAT(requests(), ElementsAre("showInterstitial 4"));

    // The hidden facade goes with its scene; the next scene's own registers.
    loadNext();
    // The search still throws at this point, so the next scene's facade is found because it
    // registered itself, not because it was looked for.
    ASSERT_NE(PelmoraAds::Instance(), nullptr);
    EXPECT_EQ(&PelmoraAds::Instance()->gameObject(), &object("Ads"));
}

TEST_F(PelmoraAdsTest, AFailingSearchWithNoSceneLoadedGivesNoFacade) {
    PelmoraAdsTestAccess::failSearch();
    EXPECT_EQ(PelmoraAds::Instance(), nullptr) << "no engine at all";
    start(eng::SceneRegistry().add("Menu", menuWithFacade)); // lands at the first frame
    ASSERT_EQ(engine().activeScene(), nullptr);
    EXPECT_EQ(PelmoraAds::Instance(), nullptr);
    // One line for each of the two lookups: as nothing was registered by the first, the second had
    // to search again.
    EXPECT_THAT(lines(), SizeIs(2));
}

// Covers the three ways in: a button bound by operation name with an argument, a button bound by
// method pointer, and a delayed call by name. The named ones depend on the operation names, so
// renaming a method breaks them only at run time.
TEST_F(PelmoraAdsTest, ButtonsAndTimedCallsReachTheRequests) {
    open([](eng::Scene& s) {
        PelmoraAds& ads = facade(s);
        s.createObject("BannerButton")
            .addComponent<eng::Button>()
            .bind(ads, "ShowSmartBanner", {3});
        s.createObject("RateButton").addComponent<eng::Button>().bind<&PelmoraAds::RateUs>(ads);
    });
    AdsSdk::configure({RatePage, "", {}});
    forget();
    click("BannerButton");
    click("RateButton");
    ads().invoke("HideBanner", 1.0f);
    // Just past the 1.0 s delay, so the timed call has run. It accounts for the last "hideBanner";
    // the first belongs to the banner button.
    seconds(1.1);
    EXPECT_THAT(requests(),
                ElementsAre("hideBanner", "showBanner 3", "rateUsAddress", "hideBanner"));
    EXPECT_THAT(opened(), ElementsAre(RatePage));
}

TEST_F(PelmoraAdsTest, ResetStaticsForgetsTheRegisteredFacade) {
    openMenu();
    // Reads the stored reference directly, because Instance() would search and register again and
    // so hide whether the reset had forgotten anything.
    ASSERT_NE(PelmoraAds::_instance.get(), nullptr);
    eng::resetStatics();
    EXPECT_EQ(PelmoraAds::_instance.get(), nullptr);
    EXPECT_EQ(PelmoraAds::Instance(), &ads()) << "found again by the search";
}

} // namespace
} // namespace ads_tests
