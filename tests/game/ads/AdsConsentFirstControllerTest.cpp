// The first scene: the consent panels on a first run, the splash on later
// runs, the buttons, the wait before the main menu, the pictures loaded
// from the game's folder and what happens when they cannot be.
#include "tests/game/ads/ConsentFixture.h"

#include "engine/audio/AudioSource.h"
#include "game/ads/AdsConsentFirstController.h"
#include "game/ads/GameId.h"
#include "game/ads/PelmoraAds.h"
#include "game/ads/StreamingFolder.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <ostream>

namespace consent_tests {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Paths of the three picture panels as consentScene builds them under Canvas. The tests pass them
// to active, expectPicture and expectNoPicture, so renaming a panel there means changing it here
// too.
constexpr const char* Splash = "Canvas/UserSplash";
constexpr const char* Untick = "Canvas/Untick";
constexpr const char* Tick = "Canvas/Tick";

// What a test may vary in the first scene. The defaults describe a working setup with the
// fixture's own folder; withGameId set to false leaves out the object that stores the name,
// whatever gameid holds.
struct ConsentScene {
    std::string gameid{Folder};
    bool withGameId = true;
    bool withFacade = true;
};

// "GameId", the facade "Ads", and "Canvas" with the controller, the splash,
// the two consent panels (each with its buttons) and the settings buttons.
eng::SceneRegistry::Builder consentScene(ConsentScene options = {}) {
    // Captured by value, because the returned builder runs after this function and its parameter
    // are gone.
    return [options](eng::Scene& s) {
        if (options.withGameId) {
            s.createObject("GameId").addComponent<GameId>().gameid = options.gameid;
        }
        if (options.withFacade) {
            s.createObject("Ads").addComponent<PelmoraAds>();
        }
        eng::GameObject& canvas = s.createObject("Canvas");
        canvas.addComponent<eng::AudioSource>();
        auto& controller = canvas.addComponent<AdsConsentFirstController>();
        controller.buttonSound = eng::AudioClip{"Click"};
        // The splash starts active and the consent panels inactive, so a first run has to hide the
        // one and reveal the other.
        eng::GameObject& splash = imagePanel(s, canvas, "UserSplash", true);
        eng::GameObject& untick = imagePanel(s, canvas, "Untick", false);
        eng::GameObject& tick = imagePanel(s, canvas, "Tick", false);
        controller.UserSplash = &splash;
        controller.consentad_untickpanel = &untick;
        controller.consenttad_tickpanel = &tick;
        using C = AdsConsentFirstController;
        // The box on the unticked panel calls the tick handler and the one on the ticked panel the
        // untick handler, so each box leads to the other panel. Both OK buttons share one handler.
        button<&C::On_tickbutton>(s, untick, "TickBox", controller);
        button<&C::On_consentokbutton>(s, untick, "OK", controller);
        button<&C::On_Untickbutton>(s, tick, "TickBox", controller);
        button<&C::On_consentokbutton>(s, tick, "OK", controller);
        // These two sit directly under Canvas, not inside a panel, so tests can click them while
        // both consent panels are hidden.
        button<&C::On_withdraw>(s, canvas, "Withdraw", controller);
        button<&C::On_consentokMainbutton>(s, canvas, "Agree", controller);
    };
}

class ConsentScreens : public ConsentTest {
protected:
    void openConsent(ConsentScene options = {}, Platform platform = {}) {
        open("Splash", consentScene(std::move(options)), {}, {}, std::move(platform));
    }
    // The image of `path` shows a picture of that size as the screens make them.
    void expectPicture(const std::string& path, int width, int height) {
        const eng::Image& shown = image(path);
        EXPECT_TRUE(shown.enabled()) << path;
        // Guards the dereferences below. A failed ASSERT leaves this helper only; the calling test
        // carries on.
        ASSERT_NE(shown.sprite, nullptr) << path;
        // The sprite must cover its whole texture, starting at the origin.
        EXPECT_EQ(shown.sprite->rect(),
                  (eng::Rect{0, 0, static_cast<float>(width), static_cast<float>(height)}))
            << path;
        EXPECT_EQ(shown.sprite->texture()->width(), width) << path;
        EXPECT_EQ(shown.sprite->texture()->height(), height) << path;
        EXPECT_FALSE(shown.sprite->texture()->mipChain()) << path;
        EXPECT_EQ(shown.sprite->pivot(), eng::Vec2(0.5f, 0.5f)) << path;
        EXPECT_EQ(shown.sprite->pixelsPerUnit(), 128.0f) << path;
    }
    void expectNoPicture(const std::string& path) {
        EXPECT_EQ(image(path).sprite, nullptr) << path;
        EXPECT_FALSE(image(path).enabled()) << path;
    }
    bool bannerAskedFor(int index) const {
        for (const std::string& r : adRequests()) {
            // Compares the whole request, so asking for index 1 does not match "showBanner 10".
            if (r == "showBanner " + std::to_string(index)) {
                return true;
            }
        }
        return false;
    }
    std::vector<std::string> clicks() {
        return object("Canvas").getComponent<eng::AudioSource>()->oneShots();
    }
};

TEST_F(ConsentScreens, FirstRunHidesTheSplashAndShowsTheConsentPanelOnceItsPictureLoaded) {
    openConsent();
    EXPECT_EQ(prefs().getString("GameId"), "snowbound");
    EXPECT_THAT(lines(), Contains("snowbound")) << "GameId logs its folder";
    EXPECT_FALSE(active(Splash));
    EXPECT_FALSE(active(Untick)) << "not before its picture has loaded";
    EXPECT_FALSE(active(Tick));

    // Nothing has run a frame until here. This one is enough for the pictures to load, and the
    // panel's appearance hangs on that.
    frames(1);
    EXPECT_TRUE(active(Untick));
    EXPECT_FALSE(active(Tick));
    EXPECT_FALSE(active(Splash));
    expectPicture(Untick, 512, 512);
    expectPicture(Tick, 512, 512);
    expectPicture(Splash, 640, 360);
    EXPECT_FALSE(bannerAskedFor(0));
    EXPECT_THAT(errors(), IsEmpty());
    EXPECT_EQ(pref("ConsentAd"), 0);

    // Ten seconds is well past the six-second wait of the splash, so a countdown started by
    // mistake would show up as a scene change.
    seconds(10);
    EXPECT_EQ(loadedScene(), "Splash") << "a first run waits for the player";
}

TEST_F(ConsentScreens, TickAndUntickSwapTheConsentPanels) {
    openConsent();
    frames(1);
    click("Canvas/Untick/TickBox");
    EXPECT_TRUE(active(Tick));
    EXPECT_FALSE(active(Untick));
    click("Canvas/Tick/TickBox");
    EXPECT_TRUE(active(Untick));
    EXPECT_FALSE(active(Tick));
    // One click sound for each of the two buttons pressed, read from the one-shots of the
    // AudioSource on Canvas.
    EXPECT_THAT(clicks(), ElementsAre("Click", "Click"));
    EXPECT_EQ(pref("ConsentAd"), 0) << "ticking is not agreeing";
}

TEST_F(ConsentScreens, OkRecordsConsentShowsTheSplashAndLoadsTheMainMenuSixSecondsLater) {
    openConsent();
    frames(1);
    click("Canvas/Untick/TickBox");
    EXPECT_FALSE(bannerAskedFor(0));
    click("Canvas/Tick/OK");
    EXPECT_EQ(pref("ConsentAd"), 1);
    EXPECT_TRUE(active(Splash));
    EXPECT_FALSE(active(Untick));
    EXPECT_FALSE(active(Tick));
    EXPECT_TRUE(bannerAskedFor(0));
    EXPECT_THAT(adRequests(), Not(Contains("showBanner 1")));

    // The two waits bracket the six seconds: still the first scene after 5.9, the main menu by
    // 6.1.
    seconds(5.9);
    EXPECT_EQ(loadedScene(), "Splash");
    seconds(0.2);
    EXPECT_EQ(loadedScene(), "MainMenu_Snow");
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(ConsentScreens, LaterRunsShowTheSplashAskForBannerZeroAndMoveOnWithoutTheConsentPanel) {
    // Stored before the scene opens, because the controller chooses between splash and consent
    // panel while opening: the checks below hold before any frame has run.
    setPref("ConsentAd", 1);
    openConsent();
    EXPECT_TRUE(active(Splash));
    EXPECT_FALSE(active(Untick));
    EXPECT_FALSE(active(Tick));
    EXPECT_TRUE(bannerAskedFor(0));
    frames(1);
    expectPicture(Splash, 640, 360);
    // With consent on record, the consent pictures are not put on their panels at all; the splash
    // gets its own.
    expectNoPicture(Untick);
    expectNoPicture(Tick);

    seconds(5.9);
    EXPECT_FALSE(active(Untick));
    EXPECT_EQ(loadedScene(), "Splash");
    seconds(0.2);
    EXPECT_EQ(loadedScene(), "MainMenu_Snow");
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(ConsentScreens, WithdrawingBringsTheConsentPanelsBackOnTheNextStart) {
    setPref("ConsentAd", 1);
    openConsent();
    click("Canvas/Withdraw");
    EXPECT_EQ(pref("ConsentAd"), 0);

    // The first opening asked for banner 0. Unless that is forgotten, the check after the second
    // opening would find the old request.
    kits::ads_sdk::AdsSdk::clearRequests();
    openConsent();
    frames(1);
    EXPECT_TRUE(active(Untick));
    EXPECT_FALSE(active(Splash));
    EXPECT_FALSE(bannerAskedFor(0));
    // Unlike the OK buttons, this one just records consent: the panel stays and the splash does
    // not come back.
    click("Canvas/Agree");
    EXPECT_EQ(pref("ConsentAd"), 1) << "the agree button of the settings records consent";
    EXPECT_TRUE(active(Untick)) << "and changes no panel";
}

TEST_F(ConsentScreens, ConsentGivenBeforeTheFirstPictureLoadsKeepsItsPanelHidden) {
    openConsent();
    // Clicked before the first frame, while the picture is still to come. The picture is put in
    // place afterwards all the same, but consent is looked at again before the panel is shown.
    click("Canvas/Agree");
    frames(1);
    EXPECT_FALSE(active(Untick));
    expectPicture(Untick, 512, 512);
}

TEST_F(ConsentScreens, AMissingConsentPicturePrintsFileNotFoundAndNeverShowsItsPanel) {
    removeGameFile("ConsentS1.jpg");
    openConsent();
    seconds(1);
    // The reason follows "filenotfound" with no space between them, and the whole line must match.
    EXPECT_THAT(lines(), Contains("filenotfoundCannot read " + gameFile("ConsentS1.jpg") +
                                  ": No such file or directory"));
    EXPECT_FALSE(active(Untick));
    expectNoPicture(Untick);
    // The pictures load independently, so one missing file does not hold back the other two.
    expectPicture(Tick, 512, 512);
    expectPicture(Splash, 640, 360);
}

TEST_F(ConsentScreens, APictureThatDoesNotDecodeIsAnErrorAndLeavesItsPanelAsItWas) {
    // The file exists and can be read, so this fails in decoding. That is reported as an error,
    // not as a "filenotfound" line.
    writeGameFile("ConsentS1.jpg", "<html>404</html>");
    openConsent();
    seconds(1);
    EXPECT_FALSE(active(Untick));
    expectNoPicture(Untick);
    EXPECT_THAT(errors(), ElementsAre(HasSubstr("file:///" + gameFile("ConsentS1.jpg") +
                                                " is no JPEG or PNG picture")));
    EXPECT_THAT(errors()[0], HasSubstr("AdsConsentFirstController on 'Canvas'"));
}

TEST_F(ConsentScreens, OnAMobilePlatformTheStreamingLocationIsTheAddressItself) {
    // There the location is a loadable address: a file address here.
    openConsent({}, mobileWith("file://" + streamingPath()));
    frames(1);
    EXPECT_TRUE(active(Untick));
    expectPicture(Splash, 640, 360);

    // A bare path is no address: the request names exactly what was asked for.
    eng::Debug::sink().clear();
    // The expected message holds the bare path with no scheme in front, which shows that on a
    // mobile platform nothing is added to the location.
    const std::string folder = gameFolder().string();
    openConsent({}, mobileWith(streamingPath()));
    frames(1);
    EXPECT_THAT(lines(),
                Contains("filenotfoundunsupported address: " + folder + "/UserSplash.jpg"));
    EXPECT_FALSE(active(Untick));
}

// value is what the GameId object would store, and stored says whether that object exists at all.
// problem is the part of the error message that varies between the cases.
struct BadGameId {
    std::string value;
    bool stored;
    std::string problem;
    // Where the name would lead, from the temporary folder ("area" is the
    // streaming-assets location); the pictures are put there, so only the
    // check keeps them from being loaded.
    std::string leadsTo;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter. Quoting
// keeps a NUL or a backslash in the name visible in the test output.
void PrintTo(const BadGameId& bad, std::ostream* out) {
    *out << StreamingFolder::quoted(bad.value) << (bad.stored ? "" : " (not stored)");
}

class BadGameIds : public ConsentScreens, public ::testing::WithParamInterface<BadGameId> {};

TEST_P(BadGameIds, LoadNothingAndNameTheKeyAndTheProblem) {
    const BadGameId& bad = GetParam();
    // The case with a NUL character leads to no folder, so there is nothing to prepare for it.
    if (!bad.leadsTo.empty()) {
        std::filesystem::create_directories(streaming.file(bad.leadsTo));
        for (const char* picture : {"UserSplash.jpg", "ConsentS1.jpg", "ConsentS2.jpg"}) {
            // skip_existing keeps the copy from failing where the target folder already holds a
            // picture of that name.
            std::filesystem::copy_file(gameFile(picture),
                                       streaming.file(bad.leadsTo + "/" + picture),
                                       std::filesystem::copy_options::skip_existing);
        }
    }
    ConsentScene options;
    options.gameid = bad.value;
    options.withGameId = bad.stored;
    openConsent(options);
    seconds(1);
    for (const char* panel : {Splash, Untick, Tick}) {
        expectNoPicture(panel);
    }
    EXPECT_FALSE(active(Untick));
    // Three pictures are wanted but exactly one error is allowed, so the name is checked once for
    // all of them.
    EXPECT_THAT(errors(),
                ElementsAre("AdsConsentFirstController on 'Canvas': the stored \"GameId\" " +
                            bad.problem + "; nothing is read from the game's folder"));
    // A "filenotfound" line would mean that a picture was requested despite the bad name.
    EXPECT_FALSE(logHolds("filenotfound"));
}
// Expected names are in quoted form: a single backslash in the value shows as two. The NUL case
// passes the length 10 (4 + 1 + 5), since a string built from the bare literal would end at
// "snow". For "../x", going up from "area" lands in "x" beside it.
INSTANTIATE_TEST_SUITE_P(
    Values, BadGameIds,
    ::testing::Values(
        BadGameId{"../x", true, "holds a path separator (\"../x\")", "x"},
        BadGameId{"a/b", true, "holds a path separator (\"a/b\")", "area/a/b"},
        BadGameId{"a\\b", true, "holds a path separator (\"a\\\\b\")", "area/a\\b"},
        BadGameId{"", true, "is empty (\"\")", "area"},
        BadGameId{"", false, "is empty (\"\")", "area"},
        BadGameId{"..", true, "names a relative folder, not a folder of its own (\"..\")", "."},
        BadGameId{".", true, "names a relative folder, not a folder of its own (\".\")", "area"},
        BadGameId{std::string("snow\0bound", 10), true,
                  "holds a NUL character (\"snow\\x00bound\")", ""}));

TEST_F(ConsentScreens, ABadGameIdStillLeavesForTheMainMenuOnLaterRuns) {
    setPref("ConsentAd", 1);
    ConsentScene options;
    options.gameid = "a/b";
    openConsent(options);
    // Just past the six-second wait: the splash moves on although no picture was loaded, and the
    // bad name is reported once.
    seconds(6.1);
    EXPECT_EQ(loadedScene(), "MainMenu_Snow");
    EXPECT_EQ(errors().size(), 1u);
}

TEST_F(ConsentScreens, WithoutAnAdFacadeTheSplashStillMovesOn) {
    setPref("ConsentAd", 1);
    ConsentScene options;
    options.withFacade = false;
    openConsent(options);
    // Without the facade nobody asks for banner 0, and the countdown to the main menu must not
    // depend on it.
    EXPECT_FALSE(bannerAskedFor(0));
    seconds(6.1);
    EXPECT_EQ(loadedScene(), "MainMenu_Snow");
}

TEST(StreamingFolderNames, AreQuotedSoTheLogShowsExactlyWhatWasStored) {
    EXPECT_EQ(StreamingFolder::quoted("snowbound"), "\"snowbound\"");
    EXPECT_EQ(StreamingFolder::quoted("a\"b\\c"), "\"a\\\"b\\\\c\"");
    // A quote or a backslash gets a backslash before it; the other bytes here become \x and two
    // hex digits. The last character is two bytes in UTF-8, so it shows as \xc3\xa9.
    EXPECT_EQ(StreamingFolder::quoted("line\nbreak\x7f\xc3\xa9"),
              "\"line\\x0abreak\\x7f\\xc3\\xa9\"");
    EXPECT_EQ(StreamingFolder::folderNameProblem("Snow Bound-2"), "");
    // Only "." and ".." are refused as relative folders; three dots are an ordinary name.
    EXPECT_EQ(StreamingFolder::folderNameProblem("..."), "") << "a name, if an odd one";
}

} // namespace
} // namespace consent_tests
