#pragma once
// Stand-in for the ad-mediation SDK: no network. It is one process-wide
// object that outlives scene loads (the SDK keeps its own object alive), and
// records every request in order with the scaled time it was made, so a run
// can show which ads were asked for. A test can make one kind of request
// fail with a message, to check that callers survive it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class GameObject;
}

namespace kits::ads_sdk {

// One request as the SDK received it.
struct AdRequest {
    std::string operation; // "initialise", "hideBanner", "showBanner", "showInterstitial",
                           // "showRewardedVideo", "loadRewarded", "isRewardedVideoAvailable",
                           // "showNativeAd", "hideNative", "showIconAd", "destroyIconAd",
                           // "rateUsAddress", "moreAppsAddress"
    int index = -1;        // the scene index, -1 for requests without one
    std::string object;    // path of the panel or icon object, empty when none
    bool consent = false;  // initialise only
    double time = 0.0;     // scaled time when it was made
    friend bool operator==(const AdRequest&, const AdRequest&) = default;
};

// The addresses behind the rate-us and more-apps buttons, and the rewarded
// placements that have a video ready.
struct AdsConfig {
    std::string rateUsAddress;
    std::string moreAppsAddress;
    std::vector<int> rewardedReady;
};

class AdsSdk {
public:
    // Each request is recorded first; then, if a failure is set for its
    // operation, it throws std::runtime_error with that message.
    static void initialise(bool consent);
    static void hideBanner();
    static void showBanner(int index);
    static void showInterstitial(int index);
    static void showRewardedVideo(int index);
    static void loadRewarded(int index);
    static bool isRewardedVideoAvailable(int index);
    static void showNativeAd(eng::GameObject& panel, int index);
    static void hideNative(int index);
    static void showIconAd(eng::GameObject& icon, int index);
    static void destroyIconAd(eng::GameObject& icon, int index);
    static std::string rateUsAddress();
    static std::string moreAppsAddress();

    static void configure(AdsConfig config);
    static const AdsConfig& config();
    static bool initialised();

    static const std::vector<AdRequest>& requests();
    // Forgets the requests made so far; failures and configuration stay.
    static void clearRequests();
    // Every following request of `operation` throws `message`; nullopt clears it.
    // An operation the SDK does not have (see AdRequest::operation) throws
    // std::invalid_argument naming it.
    static void setFailure(std::string_view operation, std::optional<std::string> message);
    // Forgets requests, failures, configuration and initialisation. Also run
    // by eng::resetStatics().
    static void reset();
};

} // namespace kits::ads_sdk
