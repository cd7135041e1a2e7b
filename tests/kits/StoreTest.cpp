// The app store stand-in opens the game's details page and the maker's page
// once configured, refuses identifiers that are not plain package identifiers,
// and says so when a page is not configured.
#include "kits/store/Store.h"

#include "engine/app/Application.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneRegistry.h"
#include "tests/support/TestEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kits::store::Store;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Configures the static Store, asks it to open pages, and checks the addresses that reach the
// application's openedUrls along with the errors logged. The list of opened addresses stands in
// for a browser, so the tests can compare whole addresses and their order. Store keeps its two
// addresses in static state, which is why the outcome of a refused configure() depends on whether
// an accepted one came before it.
constexpr std::string_view DeveloperPage = "https://play.google.com/store/apps/dev?id=42";

class StoreTest : public testing_support::EngineTest {
protected:
    // An empty scene and one frame are enough: the tests need the engine's application to receive
    // the addresses, not any object. Store is left unconfigured here, so each test chooses its own
    // starting state.
    void SetUp() override {
        EngineTest::SetUp();
        start(eng::SceneRegistry().add("Empty", [](eng::Scene&) {})).frame();
    }
    // A reference to the application's own list, so each call shows what has been opened up to
    // that moment.
    const std::vector<std::string>& opened() { return engine().application().openedUrls; }
    std::vector<std::string> errors() const { return log().texts(eng::LogLevel::Error); }
};

TEST_F(StoreTest, OpensTheDetailsPageOfTheIdentifierAndTheDeveloperPage) {
    ASSERT_TRUE(Store::configure("com.example.snow_plough2", DeveloperPage));
    Store::openGamePage();
    Store::openDeveloperPage();
    // The details address is built from the identifier, while the developer address is passed on
    // unchanged.
    EXPECT_THAT(
        opened(),
        ElementsAre("https://play.google.com/store/apps/details?id=com.example.snow_plough2",
                    DeveloperPage));
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(StoreTest, UnconfiguredItOpensNothingAndSaysSo) {
    Store::openGamePage();
    Store::openDeveloperPage();
    EXPECT_THAT(opened(), IsEmpty());
    // One error for each request, in the order of the calls, each naming the page it concerns.
    EXPECT_THAT(errors(),
                ElementsAre("Store: the store address of the game's page is not configured; "
                            "nothing opened",
                            "Store: the store address of the developer page is not configured; "
                            "nothing opened"));
}

TEST_F(StoreTest, AnEmptyDeveloperAddressLeavesOnlyThatPageUnconfigured) {
    // configure() still returns true, so a missing developer page is not a refusal; the one error
    // comes later, when that page is asked for.
    ASSERT_TRUE(Store::configure("com.example.snow", ""));
    Store::openDeveloperPage();
    Store::openGamePage();
    EXPECT_THAT(opened(),
                ElementsAre("https://play.google.com/store/apps/details?id=com.example.snow"));
    EXPECT_EQ(errors().size(), 1u);
}

// Adds a string parameter to the fixture, so each identifier below runs as a test of its own with
// a fresh SetUp().
class RefusedIdentifier : public StoreTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(RefusedIdentifier, IsNamedAndLeavesTheStoreAsItWas) {
    ASSERT_TRUE(Store::configure("com.example.snow", DeveloperPage));
    // The second call brings a new developer address as well. Neither value may be taken over: a
    // refusal applies to the call as a whole, so both pages opened below still come from the first
    // call.
    EXPECT_FALSE(Store::configure(GetParam(), "https://example.com/other"));
    Store::openGamePage();
    Store::openDeveloperPage();
    EXPECT_THAT(opened(),
                ElementsAre("https://play.google.com/store/apps/details?id=com.example.snow",
                            DeveloperPage));
    // Stops the test if there is no single error, since the next line indexes the list.
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_THAT(errors()[0], HasSubstr("is not a package identifier"));
}
// Several of these would change the meaning of the address the identifier is put into: & starts
// another query parameter and # a fragment.
INSTANTIATE_TEST_SUITE_P(Identifiers, RefusedIdentifier,
                         ::testing::Values("", "com.example.snow&referrer=x", "com example",
                                           "com.example/../evil", "com.example#top", "com.exämple",
                                           "com.example\nforged line"));

TEST_F(StoreTest, ARefusedIdentifierCannotForgeLogLines) {
    Store::configure("bad\nStore: all is well", DeveloperPage);
    // The identifier is quoted with its line break written as the four characters \x0a, so the
    // report stays a single entry on one line.
    EXPECT_THAT(errors(), ElementsAre(HasSubstr("\"bad\\x0aStore: all is well\"")));
    Store::openGamePage();
    EXPECT_THAT(opened(), IsEmpty()) << "a first configuration refused leaves it unconfigured";
}

TEST_F(StoreTest, ResetStaticsForgetsTheConfiguration) {
    Store::configure("com.example.snow", DeveloperPage);
    eng::resetStatics();
    EXPECT_EQ(Store::gamePageAddress(), "");
    EXPECT_EQ(Store::developerPageAddress(), "");
}

} // namespace
