/*
 * Stands in for an ad service by recording each request in memory and answering queries from a
 * supplied configuration. Every request passes through receive(), which stores it and then throws
 * if a failure was set for that operation, so callers' error paths can be exercised. Requests,
 * failures, configuration and the initialised flag share one State, which reset() replaces as a
 * whole.
 */
#include "kits/ads_sdk/AdsSdk.h"

#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <array>
#include <map>
#include <stdexcept>
#include <utility>

namespace kits::ads_sdk {
namespace {

// The operations a failure can be set for: the names requests are recorded by.
constexpr std::array<std::string_view, 13> operationNames = {
    "initialise",
    "hideBanner",
    "showBanner",
    "showInterstitial",
    "showRewardedVideo",
    "loadRewarded",
    "isRewardedVideoAvailable",
    "showNativeAd",
    "hideNative",
    "showIconAd",
    "destroyIconAd",
    "rateUsAddress",
    "moreAppsAddress",
};

struct State {
    std::vector<AdRequest> requests;
    // The transparent comparator lets find() take a string_view without building a string.
    std::map<std::string, std::string, std::less<>> failures;
    AdsConfig config;
    bool initialised = false;
};

State& state() {
    // Built on first use, so it is ready even when called during static initialisation.
    static State instance;
    return instance;
}

// The variable exists so that its initialiser registers the reset at program start.
const bool registered = eng::Statics::registerReset([] { AdsSdk::reset(); });

// Records the request, then fails it if a failure is set for its operation.
void receive(std::string_view operation, int index = -1, const eng::GameObject* object = nullptr,
             bool consent = false) {
    State& s = state();
    // Stored before the failure check, so a request that throws is still recorded. Index -1 marks
    // a request without one, and the object's path is copied as text, so the record does not
    // depend on the object's lifetime.
    s.requests.push_back(AdRequest{std::string(operation), index,
                                   object != nullptr ? object->path() : std::string(), consent,
                                   eng::Time::timeAsDouble()});
    if (auto failure = s.failures.find(operation); failure != s.failures.end()) {
        throw std::runtime_error(failure->second);
    }
}

bool knownOperation(std::string_view operation) {
    return std::find(operationNames.begin(), operationNames.end(), operation) !=
           operationNames.end();
}

} // namespace

void AdsSdk::initialise(bool consent) {
    receive("initialise", -1, nullptr, consent);
    // Reached only if receive() did not throw, so a failed first attempt leaves the flag false.
    state().initialised = true;
}

void AdsSdk::hideBanner() {
    receive("hideBanner");
}

void AdsSdk::showBanner(int index) {
    receive("showBanner", index);
}

void AdsSdk::showInterstitial(int index) {
    receive("showInterstitial", index);
}

void AdsSdk::showRewardedVideo(int index) {
    receive("showRewardedVideo", index);
}

void AdsSdk::loadRewarded(int index) {
    receive("loadRewarded", index);
}

bool AdsSdk::isRewardedVideoAvailable(int index) {
    // Asking is itself a request: it is recorded and can be made to fail.
    receive("isRewardedVideoAvailable", index);
    const std::vector<int>& ready = state().config.rewardedReady;
    return std::find(ready.begin(), ready.end(), index) != ready.end();
}

void AdsSdk::showNativeAd(eng::GameObject& panel, int index) {
    receive("showNativeAd", index, &panel);
}

void AdsSdk::hideNative(int index) {
    receive("hideNative", index);
}

void AdsSdk::showIconAd(eng::GameObject& icon, int index) {
    receive("showIconAd", index, &icon);
}

void AdsSdk::destroyIconAd(eng::GameObject& icon, int index) {
    receive("destroyIconAd", index, &icon);
}

std::string AdsSdk::rateUsAddress() {
    receive("rateUsAddress");
    return state().config.rateUsAddress;
}

std::string AdsSdk::moreAppsAddress() {
    receive("moreAppsAddress");
    return state().config.moreAppsAddress;
}

void AdsSdk::configure(AdsConfig config) {
    state().config = std::move(config);
}

const AdsConfig& AdsSdk::config() {
    // The reference stays valid across configure() and reset(), which assign into the same object,
    // and it then shows the new values.
    return state().config;
}

bool AdsSdk::initialised() {
    return state().initialised;
}

const std::vector<AdRequest>& AdsSdk::requests() {
    // This is the live list, not a snapshot: a later request may reallocate it and invalidate
    // references to its elements.
    return state().requests;
}

void AdsSdk::clearRequests() {
    state().requests.clear();
}

void AdsSdk::setFailure(std::string_view operation, std::optional<std::string> message) {
    // A misspelt name is refused at once instead of waiting for a request that never comes. An
    // operation newly passed to receive() must also be added to operationNames.
    if (!knownOperation(operation)) {
        throw std::invalid_argument("AdsSdk::setFailure: no request is called '" +
                                    std::string(operation) + "'");
    }
    State& s = state();
    // A message replaces any earlier one and stays until cleared, so every later request of that
    // name throws. No message clears it, and clearing an unset failure does nothing.
    if (message) {
        s.failures.insert_or_assign(std::string(operation), std::move(*message));
    } else if (auto failure = s.failures.find(operation); failure != s.failures.end()) {
        s.failures.erase(failure);
    }
}

void AdsSdk::reset() {
    state() = State{};
}

} // namespace kits::ads_sdk
