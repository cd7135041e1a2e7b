// The ad SDK stand-in records each request, in order, with its index, the
// path of its panel or icon object and the scaled time; a failure set for one
// operation makes exactly that request throw, after it was recorded.
#include "kits/ads_sdk/AdsSdk.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneRegistry.h"
#include "tests/support/TestEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using kits::ads_sdk::AdRequest;
using kits::ads_sdk::AdsConfig;
using kits::ads_sdk::AdsSdk;
using ::testing::DoubleNear;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class AdsSdkTest : public testing_support::EngineTest {
protected:
    // The base set-up has to come first because start() belongs to it. One frame is run so that
    // the icon can be looked up by its path.
    void SetUp() override {
        EngineTest::SetUp();
        start(eng::SceneRegistry().add("Menu", [](eng::Scene& s) {
            eng::GameObject& canvas = s.createObject("Canvas");
            s.createObject("Icon", &canvas);
        })).frame();
    }
    eng::GameObject& icon() { return object("Canvas/Icon"); }
    // Reduces the record to operation names, so that order and number can be compared without the
    // other fields.
    std::vector<std::string> operations() const {
        std::vector<std::string> out;
        for (const AdRequest& r : AdsSdk::requests()) {
            out.push_back(r.operation);
        }
        return out;
    }
};

// The defaults describe a request with no index, object or consent, so a table row spells out just
// what differs. Time is 0.0 to match the value the test writes into its copy before comparing.
AdRequest asked(std::string operation, int index = -1, std::string object = {},
                bool consent = false) {
    return AdRequest{std::move(operation), index, std::move(object), consent, 0.0};
}

struct RequestCase {
    const char* operation;
    // The icon is passed in when the request is made, not captured, because the table outlives the
    // engine of a single test.
    std::function<void(eng::GameObject& icon)> request;
    AdRequest expected; // time left out: checked on its own
};

const std::vector<RequestCase>& requestCases() {
    // Built once and shared by the tests below. That works because the lambdas capture nothing and
    // the expected objects are held as path strings, not references into a scene.
    static const std::vector<RequestCase> cases = {
        {"initialise", [](eng::GameObject&) { AdsSdk::initialise(true); },
         asked("initialise", -1, "", true)},
        {"hideBanner", [](eng::GameObject&) { AdsSdk::hideBanner(); }, asked("hideBanner")},
        {"showBanner", [](eng::GameObject&) { AdsSdk::showBanner(3); }, asked("showBanner", 3)},
        {"showInterstitial", [](eng::GameObject&) { AdsSdk::showInterstitial(4); },
         asked("showInterstitial", 4)},
        {"showRewardedVideo", [](eng::GameObject&) { AdsSdk::showRewardedVideo(5); },
         asked("showRewardedVideo", 5)},
        {"loadRewarded", [](eng::GameObject&) { AdsSdk::loadRewarded(6); },
         asked("loadRewarded", 6)},
        {"isRewardedVideoAvailable", [](eng::GameObject&) { AdsSdk::isRewardedVideoAvailable(7); },
         asked("isRewardedVideoAvailable", 7)},
        {"showNativeAd", [](eng::GameObject& o) { AdsSdk::showNativeAd(o, 8); },
         asked("showNativeAd", 8, "Canvas/Icon")},
        {"hideNative", [](eng::GameObject&) { AdsSdk::hideNative(9); }, asked("hideNative", 9)},
        {"showIconAd", [](eng::GameObject& o) { AdsSdk::showIconAd(o, 10); },
         asked("showIconAd", 10, "Canvas/Icon")},
        {"destroyIconAd", [](eng::GameObject& o) { AdsSdk::destroyIconAd(o, 11); },
         asked("destroyIconAd", 11, "Canvas/Icon")},
        {"rateUsAddress", [](eng::GameObject&) { AdsSdk::rateUsAddress(); },
         asked("rateUsAddress")},
        {"moreAppsAddress", [](eng::GameObject&) { AdsSdk::moreAppsAddress(); },
         asked("moreAppsAddress")},
    };
    return cases;
}

TEST_F(AdsSdkTest, EachRequestIsRecordedWithItsIndexObjectAndScaledTime) {
    // Moves the clock well away from zero, so that a request recorded with a time of 0 could not
    // pass.
    seconds(1.0);
    const double now = eng::Time::timeAsDouble();
    ASSERT_GT(now, 0.9);
    for (const RequestCase& c : requestCases()) {
        SCOPED_TRACE(c.operation);
        // Leaves exactly one request to look at for this row, whatever the rows before it
        // recorded.
        AdsSdk::clearRequests();
        c.request(icon());
        ASSERT_EQ(AdsSdk::requests().size(), 1u);
        // A copy, because its time is overwritten below. Time is compared with a tolerance first,
        // then zeroed so the remaining fields can be compared in one go.
        AdRequest got = AdsSdk::requests().front();
        EXPECT_THAT(got.time, DoubleNear(now, 1e-9));
        got.time = 0.0;
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(AdsSdkTest, AFailingOperationIsRecordedThenThrowsItsMessageAndOnlyIt) {
    for (const RequestCase& c : requestCases()) {
        SCOPED_TRACE(c.operation);
        // Drops the failure set for the previous row as well as its requests. Otherwise the
        // previous operation would still throw when the inner loop reaches it.
        AdsSdk::reset();
        AdsSdk::setFailure(c.operation, "no fill for " + std::string(c.operation));
        try {
            c.request(icon());
            // Notes the failure and carries on, so the remaining operations are still tried;
            // FAIL() would return from the whole test.
            ADD_FAILURE() << "did not throw";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "no fill for " + std::string(c.operation));
        }
        // Has to be checked before the inner loop, which adds requests of its own.
        EXPECT_THAT(operations(), ElementsAre(c.operation)) << "recorded before it failed";
        for (const RequestCase& other : requestCases()) {
            // The string_view makes this compare text. Two plain const char pointers would be
            // compared by address, which need not agree for equal names.
            if (std::string_view(other.operation) != c.operation) {
                // The failure for c is still set here, so the twelve other operations have to go
                // through while it is active.
                EXPECT_NO_THROW(other.request(icon())) << other.operation;
            }
        }
    }
}

TEST_F(AdsSdkTest, AClearedFailureLetsTheRequestThroughAgain) {
    AdsSdk::setFailure("showInterstitial", "not loaded");
    EXPECT_THROW(AdsSdk::showInterstitial(1), std::runtime_error);
    AdsSdk::setFailure("showInterstitial", std::nullopt);
    EXPECT_NO_THROW(AdsSdk::showInterstitial(1));
    // Two entries, because the attempt that threw was recorded as well as the one that succeeded.
    EXPECT_THAT(operations(), ElementsAre("showInterstitial", "showInterstitial"));
}

TEST_F(AdsSdkTest, AFailureForAnOperationItDoesNotHaveIsRefusedByName) {
    try {
        // A misspelt name has to be refused here. If it were accepted, the failure would never
        // fire and a test relying on it would pass without testing anything.
        AdsSdk::setFailure("showBaner", "typo");
        ADD_FAILURE() << "did not throw";
    } catch (const std::invalid_argument& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("'showBaner'"));
    }
    EXPECT_NO_THROW(AdsSdk::showBanner(1));
}

TEST_F(AdsSdkTest, InitialisedOnlyOnceAnInitialiseSucceeded) {
    EXPECT_FALSE(AdsSdk::initialised());
    AdsSdk::setFailure("initialise", "no network");
    // An attempt that throws must leave the flag off. Consent is false in both calls, so the flag
    // follows success and not consent.
    EXPECT_THROW(AdsSdk::initialise(false), std::runtime_error);
    EXPECT_FALSE(AdsSdk::initialised());
    AdsSdk::setFailure("initialise", std::nullopt);
    AdsSdk::initialise(false);
    EXPECT_TRUE(AdsSdk::initialised());
}

TEST_F(AdsSdkTest, AddressesAndReadyVideosComeFromTheConfiguration) {
    // Before any configuration both addresses are empty strings and no video is ready.
    EXPECT_EQ(AdsSdk::rateUsAddress(), "");
    EXPECT_EQ(AdsSdk::moreAppsAddress(), "");
    EXPECT_FALSE(AdsSdk::isRewardedVideoAvailable(2));

    // The list holds the indexes with a ready video, so 2 and 5 answer true while 3, which lies
    // between them, answers false.
    AdsSdk::configure(AdsConfig{"https://rate.example/snow", "https://apps.example/dev", {2, 5}});
    EXPECT_EQ(AdsSdk::rateUsAddress(), "https://rate.example/snow");
    EXPECT_EQ(AdsSdk::moreAppsAddress(), "https://apps.example/dev");
    EXPECT_TRUE(AdsSdk::isRewardedVideoAvailable(2));
    EXPECT_TRUE(AdsSdk::isRewardedVideoAvailable(5));
    EXPECT_FALSE(AdsSdk::isRewardedVideoAvailable(3));
}

TEST_F(AdsSdkTest, RequestsAreKeptAcrossSceneLoads) {
    AdsSdk::showBanner(1);
    // Loads the scene afresh between two requests; the first must still be there, ahead of the
    // second.
    engine().loadScene("Menu");
    frames(1);
    AdsSdk::hideBanner();
    EXPECT_THAT(operations(), ElementsAre("showBanner", "hideBanner"));
}

TEST_F(AdsSdkTest, ResetStaticsForgetsEverything) {
    // Sets each kind of state the reset has to forget: configuration, failure, requests and the
    // initialised flag. The failure is for hideBanner, so initialise still succeeds.
    AdsSdk::configure(AdsConfig{"r", "m", {1}});
    AdsSdk::setFailure("hideBanner", "broken");
    AdsSdk::initialise(true);
    eng::resetStatics();
    EXPECT_THAT(AdsSdk::requests(), IsEmpty());
    EXPECT_FALSE(AdsSdk::initialised());
    EXPECT_EQ(AdsSdk::config().rateUsAddress, "");
    // Comes after the check for an empty record because this call adds a request. It throws if the
    // failure survived the reset.
    EXPECT_NO_THROW(AdsSdk::hideBanner());
}

} // namespace
