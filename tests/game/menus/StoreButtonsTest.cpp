// The rate-us and more-games buttons: each press asks the ad facade found at
// that moment for one store page; with no facade a press asks for nothing,
// and a helper on an object without a button names that object.
#include "tests/game/menus/ScreenHelperFixture.h"

#include "game/ads/PelmoraAds.h"
#include "game/menus/MoreGames.h"
#include "game/menus/RateUS.h"
#include "kits/ads_sdk/AdsSdk.h"

#include <gmock/gmock.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace menu_tests {
namespace {

using kits::ads_sdk::AdRequest;
using kits::ads_sdk::AdsSdk;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The two pages differ, so a helper that opens the other one's page fails.
constexpr const char* RatePage = "https://store.example/rate/snowbound";
constexpr const char* MorePage = "https://store.example/developer/snowbound-games";

// One helper and the chain its press sets off: the facade call, the request the SDK records for it
// and the page that opens in the end.
struct StoreButton {
    const char* helper;
    std::function<void(eng::GameObject&)> add;
    const char* call;    // what the facade is asked for
    const char* request; // what the SDK is asked for
    const char* page;    // what opens
    friend void PrintTo(const StoreButton& b, std::ostream* os) { *os << b.helper; }
};

class StoreButtons : public ScreenHelperTest, public ::testing::WithParamInterface<StoreButton> {
protected:
    void SetUp() override {
        ScreenHelperTest::SetUp();
        AdsSdk::configure({RatePage, MorePage, {}});
    }
    // "Canvas/Store" with a button and the helper; the facade on "Ads" when
    // `withFacade`, shown from the start when `facadeShown`.
    void openMenu(bool withFacade, bool facadeShown = true) {
        const StoreButton& b = GetParam();
        openTimed([&b, withFacade, facadeShown](eng::Scene& s) {
            if (withFacade) {
                eng::GameObject& ads = s.createObject("Ads");
                // Done before the component is added, so a facade meant to start hidden is not
                // active when it joins the object.
                ads.setActive(facadeShown);
                ads.addComponent<PelmoraAds>();
            }
            eng::GameObject& store = child(s, s.createObject("Canvas"), "Store");
            store.addComponent<eng::Button>();
            b.add(store);
        });
        // Drops whatever was requested while the menu started, so the tests count only what
        // presses cause.
        AdsSdk::clearRequests();
    }
    static std::vector<std::string> requests() {
        std::vector<std::string> out;
        for (const AdRequest& r : AdsSdk::requests()) {
            out.push_back(r.operation);
        }
        return out;
    }
    // Belongs to the running application and is not emptied by clearRequests(), so it covers the
    // whole run of the menu.
    const std::vector<std::string>& opened() { return engine().application().openedUrls; }
};

TEST_P(StoreButtons, EachPressAsksForOnePage) {
    const StoreButton& b = GetParam();
    openMenu(true);
    for (std::size_t press = 1; press <= 3; ++press) {
        click("Canvas/Store");
        // After press n there must be exactly n equal entries. A press that asks twice, or only
        // the first time, fails by the second round.
        EXPECT_EQ(requests(), std::vector<std::string>(press, b.request)) << press;
        EXPECT_EQ(opened(), std::vector<std::string>(press, b.page)) << press;
    }
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_P(StoreButtons, WithoutAFacadeAPressAsksForNothing) {
    openMenu(false);
    click("Canvas/Store");
    // One more frame, so a request made late would still be seen.
    frames(1);
    EXPECT_THAT(requests(), IsEmpty());
    EXPECT_THAT(opened(), IsEmpty());
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_P(StoreButtons, TheFacadeIsLookedUpAtEachPress) {
    const StoreButton& b = GetParam();
    openMenu(true, false);
    click("Canvas/Store");
    EXPECT_THAT(requests(), IsEmpty()) << "no facade is shown yet";
    // The same helper that found nothing before must find the facade now, so the failed search may
    // not be remembered.
    object("Ads").setActive(true);
    frames(1);
    // Forgets requests made by the facade as it starts.
    AdsSdk::clearRequests();
    click("Canvas/Store");
    EXPECT_THAT(requests(), ElementsAre(b.request));
    // A single page in the whole run also shows that the first press opened nothing.
    EXPECT_THAT(opened(), ElementsAre(b.page));
}

TEST_P(StoreButtons, AnObjectWithoutAButtonIsNamed) {
    const StoreButton& b = GetParam();
    // Builds the object without openMenu(), which would give it a button.
    openTimed([&b](eng::Scene& s) { b.add(child(s, s.createObject("Canvas"), "Store")); });
    frames(1);
    EXPECT_THAT(errors(),
                ElementsAre(std::string(b.helper) +
                            " on 'Canvas/Store': no button on its object to call " + b.call));
}

// The helper's name doubles as the test's name, so it must be unique among the rows.
INSTANTIATE_TEST_SUITE_P(
    Helpers, StoreButtons,
    ::testing::Values(StoreButton{"RateUS", [](eng::GameObject& o) { o.addComponent<RateUS>(); },
                                  "RateUs", "rateUsAddress", RatePage},
                      StoreButton{"MoreGames",
                                  [](eng::GameObject& o) { o.addComponent<MoreGames>(); },
                                  "MoreApps", "moreAppsAddress", MorePage}),
    [](const ::testing::TestParamInfo<StoreButton>& info) { return info.param.helper; });

} // namespace
} // namespace menu_tests
