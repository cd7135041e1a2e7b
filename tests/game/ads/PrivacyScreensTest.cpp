// The privacy-policy screens: the enciphered policy read from the game's
// folder and deciphered into every text, kept for later screens, the pass
// phrase taken from its settings, and what a missing pass phrase, a bad
// configuration or a corrupt file leave on screen.
#include "tests/game/ads/ConsentFixture.h"

#include "engine/ui/Text.h"
#include "game/ads/GameId.h"
#include "game/ads/PolicyLoad.h"
#include "game/ads/PrivacyTextGetter.h"
#include "game/ads/Privacy_PolicyUIText.h"
#include "tests/game/ads/CipherFixtures.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace consent_tests {
namespace {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Both texts start with this, so a test can tell a screen that wrote nothing from one that wrote
// the policy or a notice.
constexpr const char* Placeholder = "Loading...";

// "GameId" and "Privacy": the policy screen over two texts, and its close button.
eng::SceneRegistry::Builder policyScene(std::string gameid = std::string(Folder)) {
    // The builder runs later, when the scene is loaded, so it holds its own copy of the game id
    // rather than a reference to the argument.
    return [gameid](eng::Scene& s) {
        s.createObject("GameId").addComponent<GameId>().gameid = gameid;
        eng::GameObject& screen = s.createObject("Privacy");
        auto& policy = screen.addComponent<Privacy_PolicyUIText>();
        for (const char* name : {"Title", "Body"}) {
            auto& text = s.createObject(name, &screen).addComponent<eng::Text>();
            text.text = Placeholder;
            // The screen writes through these pointers. The texts are children of the screen in
            // the same scene, and the order Title, Body is the one texts() reads back.
            policy.privacyUI.emplace_back(&text);
        }
        button<&Privacy_PolicyUIText::PrivacyEnd>(s, screen, "Close", policy);
    };
}

// "GameId" and "Loading": the policy getter, its loading splash and its load button.
eng::SceneRegistry::Builder getterScene() {
    // Nothing is loaded by building this scene: the getter starts work when the "Load" button
    // calls onloadprivacycontent, so a test can look at the state before and after the click.
    return [](eng::Scene& s) {
        s.createObject("GameId").addComponent<GameId>().gameid = std::string(Folder);
        eng::GameObject& loading = s.createObject("Loading");
        auto& getter = loading.addComponent<PrivacyTextGetter>();
        getter.G_loadingsplash = &imagePanel(s, loading, "Splash", true);
        button<&PrivacyTextGetter::onloadprivacycontent>(s, loading, "Load", getter);
    };
}

// Every test runs the real screens in a scene and compares what they show with the plain text
// fixture. The outcome is read from three places: the texts, the static members that outlast a
// scene, and the log.
class PrivacyScreens : public ConsentTest {
protected:
    void SetUp() override {
        ConsentTest::SetUp();
        // The base set-up comes first. The plain text must not be empty: an empty one would equal
        // the untouched static result, and a policy that was not deciphered would pass. A failed
        // assertion here also keeps the test body from running.
        plain = cipher_fixtures::readFixture("UserContent.plain.txt");
        ASSERT_FALSE(plain.empty());
    }
    // The policy screen in the main menu (build position 1).
    void openPolicy(Platform platform = {}) {
        // The first scene is left empty so that the policy screen takes position 1. It is given
        // twice so that a test can go on from the menu to a second policy screen.
        open("MainMenu_Snow", {}, policyScene(), policyScene(), std::move(platform));
    }
    std::vector<std::string> texts() {
        return {object("Privacy/Title").getComponent<eng::Text>()->text,
                object("Privacy/Body").getComponent<eng::Text>()->text};
    }
    void expectTexts(const std::string& shown) { EXPECT_THAT(texts(), ElementsAre(shown, shown)); }
    std::string configFile(const std::string& content) {
        return streaming.write("snowbound.json", content);
    }
    Platform withConfig(const std::string& content) {
        Platform p;
        // The file is written before the platform is handed to open(), so it is already there when
        // the screen looks for its pass phrase.
        p.configPath = configFile(content);
        return p;
    }
    // No line of the log shows the pass phrase.
    void expectSecretKept() { EXPECT_FALSE(logHolds(FixturePassPhrase)); }

    std::string plain;
};

TEST_F(PrivacyScreens, ShowTheDecipheredPolicyInEveryTextWithThePassPhraseFromTheEnvironment) {
    setPassPhrase(FixturePassPhrase);
    openPolicy();
    expectTexts(plain);
    EXPECT_EQ(Privacy_PolicyUIText::result, plain);
    EXPECT_TRUE(Privacy_PolicyUIText::check);
    EXPECT_THAT(errors(), IsEmpty());
    expectSecretKept();
}

TEST_F(PrivacyScreens, TakeThePassPhraseFromTheConfigurationFileWhenTheEnvironmentHasNone) {
    // The unrelated "other" key shows that further settings in the same file do no harm.
    openPolicy(withConfig(R"({"other": 1, "policyPassphrase": "Sn0wPolicy!2026x"})"));
    expectTexts(plain);
    EXPECT_THAT(errors(), IsEmpty());
    expectSecretKept();
}

TEST_F(PrivacyScreens, PreferTheEnvironmentAndThenNeverReadTheConfigurationFile) {
    setPassPhrase(FixturePassPhrase);
    Platform broken;
    // This file does not exist, and trying to read such a file logs an error, as the "missing" row
    // of BadConfigs shows. An empty error list therefore proves that it was not tried.
    broken.configPath = streaming.file("missing.json");
    openPolicy(broken);
    expectTexts(plain);
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(PrivacyScreens, ASecondScreenShowsTheKeptTextWithoutReadingTheFileAgain) {
    setPassPhrase(FixturePassPhrase);
    openPolicy();
    // With the file gone, a second read would log "Cannot read" and leave the placeholder. The
    // texts of the next scene can then come only from the static result kept by the first.
    removeGameFile("UserContent.txt");
    engine().loadScene("Policy");
    frames(1);
    // The new scene has texts with the same paths as the old, so this must hold before they are
    // compared; otherwise the first screen could pass for the second.
    ASSERT_EQ(loadedScene(), "Policy");
    expectTexts(plain);
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(PrivacyScreens, InTheConsentSceneLoadOnlyWhileConsentIsNotGiven) {
    setPassPhrase(FixturePassPhrase);
    // The three openings share their static state and their order matters. With consent given,
    // nothing is loaded and check stays false. With consent withdrawn, the policy is loaded and
    // check becomes true. The third opening finds check true and leaves its new texts alone,
    // unlike a menu screen, which shows the kept policy.
    setPref("ConsentAd", 1);
    open("Splash", policyScene());
    expectTexts(Placeholder);
    EXPECT_FALSE(Privacy_PolicyUIText::check);
    EXPECT_EQ(Privacy_PolicyUIText::result, "");

    setPref("ConsentAd", 0);
    open("Splash", policyScene());
    expectTexts(plain);
    EXPECT_TRUE(Privacy_PolicyUIText::check);

    // Loaded once: the consent scene does not show it again by itself.
    open("Splash", policyScene());
    expectTexts(Placeholder);
}

TEST_F(PrivacyScreens, WithoutAPassPhraseSayTheyAreUnavailableAndNameBothSettings) {
    openPolicy();
    expectTexts("The privacy policy is unavailable.");
    EXPECT_THAT(errors(), IsEmpty()) << "a missing setting is no fault of the game";
    // ElementsAre with one matcher demands exactly one warning, and that single line must name the
    // component, its object and both places where a pass phrase can be set.
    EXPECT_THAT(warnings(), ElementsAre(AllOf(HasSubstr("Privacy_PolicyUIText on 'Privacy'"),
                                              HasSubstr("pass phrase is not set"),
                                              HasSubstr("SNOWBOUND_POLICY_PASSPHRASE"),
                                              HasSubstr("\"policyPassphrase\""),
                                              HasSubstr("none is configured"))));
}

struct BadConfig {
    // Also the name of the test case once its spaces are gone, so it must stay unique and
    // otherwise consist of letters and digits.
    const char* what;
    const char* content; // nullptr: no file there
    const char* fault;   // "": no fault of the file itself, only a missing pass phrase
};

class BadConfigs : public PrivacyScreens, public ::testing::WithParamInterface<BadConfig> {};

TEST_P(BadConfigs, NameTheFileButNeverItsContent) {
    const BadConfig& bad = GetParam();
    Platform platform;
    // Without content only the path is set and no file is written, which gives the "missing" row
    // its fault.
    platform.configPath =
        bad.content != nullptr ? configFile(bad.content) : streaming.file("snowbound.json");
    openPolicy(platform);
    expectTexts("The privacy policy is unavailable.");
    std::vector<::testing::Matcher<std::string>> expected;
    // A fault of the file adds one expected error. With an empty fault the list stays empty, and
    // ElementsAreArray then accepts nothing but an empty error log. The warning below is expected
    // in both cases, since the pass phrase is missing either way.
    if (*bad.fault != '\0') {
        expected.push_back(AllOf(HasSubstr("the configuration file"),
                                 HasSubstr(platform.configPath), HasSubstr(bad.fault)));
    }
    EXPECT_THAT(errors(), ::testing::ElementsAreArray(expected)) << bad.what;
    EXPECT_THAT(warnings(), ElementsAre(AllOf(HasSubstr("pass phrase is not set"),
                                              HasSubstr(platform.configPath))))
        << bad.what;
    expectSecretKept();
}
// The rows go from a file that cannot be opened, through bad syntax and wrong types, to
// well-formed files. In the last two the JSON is in order, and an empty pass phrase counts the
// same as an absent one: a warning and no error.
INSTANTIATE_TEST_SUITE_P(
    Files, BadConfigs,
    ::testing::Values(
        BadConfig{"missing", nullptr, "No such file or directory"},
        BadConfig{"not JSON", R"({"policyPassphrase": "Sn0wPolicy!2026x")", "is not valid JSON"},
        BadConfig{"no object", R"(["policyPassphrase", "Sn0wPolicy!2026x"])",
                  "holds no JSON object"},
        BadConfig{"not a text", R"({"policyPassphrase": 16})",
                  "\"policyPassphrase\" is not a text"},
        BadConfig{"key twice",
                  R"({"policyPassphrase": "Sn0wPolicy!2026x", "policyPassphrase": "x"})",
                  "key \"policyPassphrase\" appears twice in one object"},
        BadConfig{"without the key", R"({"passphrase": "Sn0wPolicy!2026x"})", ""},
        BadConfig{"empty", R"({"policyPassphrase": ""})", ""}),
    [](const auto& info) {
        // GoogleTest takes no spaces in the names of parameterized tests, so "not a text" becomes
        // "notatext".
        std::string name = info.param.what;
        std::erase(name, ' ');
        return name;
    });

TEST_F(PrivacyScreens, ACorruptPolicyIsAContentFaultAndKeepsWhatWasShown) {
    setPassPhrase(FixturePassPhrase);
    const std::string policy = cipher_fixtures::readFixture("UserContent.txt");
    struct Corrupt {
        const char* what;
        std::string content;
    };
    for (const Corrupt& c :
         {Corrupt{"not Base64", "this is not Base64 at all!"}, Corrupt{"too short", "c2hvcnQ="},
          Corrupt{"cut short", policy.substr(0, 200)}}) {
        // The reset must come before the marker text is stored, so that it cannot undo it. It also
        // leaves check false, so the screen tries to load instead of showing what is kept.
        eng::resetStatics();
        Privacy_PolicyUIText::result = "the policy shown before";
        writeGameFile("UserContent.txt", c.content);
        // Each round counts its own errors; without this the second round would find two.
        eng::Debug::sink().clear();
        openPolicy();
        expectTexts(Placeholder);
        EXPECT_EQ(Privacy_PolicyUIText::result, "the policy shown before") << c.what;
        // Fatal, because the next check reads errors()[0].
        ASSERT_EQ(errors().size(), 1u) << c.what;
        EXPECT_THAT(errors()[0],
                    HasSubstr("content fault in " + gameFile("UserContent.txt") + ": "))
            << c.what;
    }
}

TEST_F(PrivacyScreens, AWrongPassPhraseIsAContentFaultToo) {
    // Deciphering with the wrong phrase must end in an error, not in garbled text on screen. The
    // tried phrase is looked for in the log by itself, as expectSecretKept() knows only the
    // fixture's.
    setPassPhrase("not-the-phrase16");
    openPolicy();
    expectTexts(Placeholder);
    EXPECT_THAT(errors(), ElementsAre(HasSubstr("content fault in ")));
    EXPECT_FALSE(logHolds("not-the-phrase16"));
}

TEST_F(PrivacyScreens, AMissingPolicyFileIsAnErrorNamingIt) {
    setPassPhrase(FixturePassPhrase);
    removeGameFile("UserContent.txt");
    openPolicy();
    expectTexts(Placeholder);
    EXPECT_THAT(errors(), ElementsAre(HasSubstr("Cannot read " + gameFile("UserContent.txt") +
                                                ": No such file or directory")));
}

TEST_F(PrivacyScreens, ABadGameIdReadsNoPolicy) {
    setPassPhrase(FixturePassPhrase);
    // The game id names the folder the policy is read from, so one that holds a separator is
    // refused before a path is built. The single error is about the id and none is about a file.
    open("MainMenu_Snow", {}, policyScene("../snowbound"));
    expectTexts(Placeholder);
    EXPECT_THAT(errors(), ElementsAre(HasSubstr("the stored \"GameId\" holds a path separator")));
}

TEST_F(PrivacyScreens, OnAMobilePlatformThePolicyIsRequestedAndShownWhenItArrives) {
    setPassPhrase(FixturePassPhrase);
    openPolicy(mobileWith("file://" + streamingPath()));
    // The request has been sent but not answered when the scene opens, so the placeholder still
    // stands; one frame later the answer has been handled.
    expectTexts(Placeholder);
    frames(1);
    expectTexts(plain);

    // A request that fails prints "filenotfound" and leaves the texts.
    eng::resetStatics();
    removeGameFile("UserContent.txt");
    eng::Debug::sink().clear();
    openPolicy(mobileWith("file://" + streamingPath()));
    frames(1);
    expectTexts(Placeholder);
    EXPECT_THAT(lines(), Contains("filenotfound"));
    EXPECT_THAT(errors(), ElementsAre(HasSubstr("Cannot read " + gameFile("UserContent.txt"))));
}

TEST_F(PrivacyScreens, TheCloseButtonPrintsPrivacyEnd) {
    setPassPhrase(FixturePassPhrase);
    openPolicy();
    click("Privacy/Close");
    EXPECT_THAT(lines(), Contains("PrivacyEnd"));
}

TEST_F(PrivacyScreens, TheGetterLoadsThePolicyAndTheSplashPicture) {
    setPassPhrase(FixturePassPhrase);
    open("MainMenu_Snow", {}, getterScene());
    EXPECT_EQ(PrivacyTextGetter::privacy_Content, "") << "nothing before it is asked";
    click("Loading/Load");
    // The text is there as soon as the click returns, whereas the picture is checked after a
    // frame.
    EXPECT_EQ(PrivacyTextGetter::privacy_Content, plain);
    frames(1);
    const eng::Image& splash = image("Loading/Splash");
    EXPECT_TRUE(splash.enabled());
    ASSERT_NE(splash.sprite, nullptr);
    // The sprite covers the whole 640 by 360 picture about its centre. At 128 pixels per unit that
    // makes it 5 by 2.8125 units.
    EXPECT_EQ(splash.sprite->rect(), (eng::Rect{0, 0, 640, 360}));
    EXPECT_EQ(splash.sprite->pivot(), eng::Vec2(0.5f, 0.5f));
    EXPECT_EQ(splash.sprite->pixelsPerUnit(), 128.0f);
    EXPECT_THAT(errors(), IsEmpty());

    // Asked again over a corrupt file and without the splash: both keep what they had.
    writeGameFile("UserContent.txt", "corrupt");
    removeGameFile("UserSplash.jpg");
    click("Loading/Load");
    frames(1);
    EXPECT_EQ(PrivacyTextGetter::privacy_Content, plain);
    EXPECT_EQ(image("Loading/Splash").sprite, splash.sprite);
    // The corrupt policy is the only error. The missing picture is reported as an ordinary line
    // that starts with "filenotfound", so it must not turn up in this list.
    EXPECT_THAT(errors(), ElementsAre(HasSubstr("content fault in ")));
    EXPECT_THAT(lines(), Contains("filenotfoundCannot read " + gameFile("UserSplash.jpg") +
                                  ": No such file or directory"));
}

TEST_F(PrivacyScreens, TheGetterWithoutAPassPhraseKeepsTheUnavailableNotice) {
    open("MainMenu_Snow", {}, getterScene());
    click("Loading/Load");
    // The literal pins the wording the player sees, and the constant pins that the getter uses the
    // notice shared through PolicyLoad.h.
    EXPECT_EQ(PrivacyTextGetter::privacy_Content, "The privacy policy is unavailable.");
    EXPECT_EQ(PrivacyTextGetter::privacy_Content, PolicyUnavailable);
}

} // namespace
} // namespace consent_tests
