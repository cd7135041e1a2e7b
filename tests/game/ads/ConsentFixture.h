#pragma once
// The consent, splash and privacy screens on a small build order: "Splash"
// (build position 0, the consent scene), "MainMenu_Snow" (1) and "Policy"
// (2), each made by the test's own builder. The streaming-assets area is the
// folder "area" of a temporary folder, holding a copy of the game's folder,
// "snowbound", as the repository ships it; the test may break or remove its
// files.
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ads/PolicyPassPhrase.h"
#include "kits/ads_sdk/AdsSdk.h"
#include "tests/app/TempDir.h"
#include "tests/engine/render/StreamingFixtures.h"
#include "tests/support/TestEngine.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace consent_tests {

// The pass phrase the shipped policy was enciphered with.
inline constexpr std::string_view FixturePassPhrase = "Sn0wPolicy!2026x";
inline constexpr std::string_view Folder = "snowbound";

// A panel under `parent` whose image starts disabled and without a sprite.
inline eng::GameObject& imagePanel(eng::Scene& s, eng::GameObject& parent, std::string name,
                                   bool shown) {
    eng::GameObject& panel = s.createObject(std::move(name), &parent);
    panel.addComponent<eng::Image>().setEnabled(false);
    panel.setActive(shown);
    return panel;
}

template <auto Method>
eng::GameObject& button(eng::Scene& s, eng::GameObject& parent, std::string name,
                        eng::Behaviour& target) {
    eng::GameObject& o = s.createObject(std::move(name), &parent);
    o.addComponent<eng::Button>().bind<Method>(target);
    return o;
}

// The platform a start runs on.
struct Platform {
    bool mobile = false;
    std::optional<std::string> streamingAssets; // default: the test's temporary folder
    std::string configPath;
};
// A phone whose streaming-assets location is `location`.
inline Platform mobileWith(std::string location) {
    Platform p;
    p.mobile = true;
    p.streamingAssets = std::move(location);
    return p;
}

class ConsentTest : public testing_support::EngineTest {
protected:
    using Build = std::function<void(eng::Scene&)>;

    void SetUp() override {
        EngineTest::SetUp();
        if (const char* value = std::getenv(envName().c_str())) {
            savedPassPhrase_ = value;
        }
        ::unsetenv(envName().c_str());
        std::filesystem::create_directories(gameFolder());
        for (const auto& entry :
             std::filesystem::directory_iterator(streaming_fixtures::gameFolder())) {
            std::filesystem::copy_file(entry.path(), gameFolder() / entry.path().filename());
        }
    }
    void TearDown() override {
        if (savedPassPhrase_) {
            ::setenv(envName().c_str(), savedPassPhrase_->c_str(), 1);
        } else {
            ::unsetenv(envName().c_str());
        }
        EngineTest::TearDown();
    }

    static std::string envName() { return std::string(PolicyPassPhrase::EnvironmentVariable); }
    static void setPassPhrase(std::string_view value) {
        ::setenv(envName().c_str(), std::string(value).c_str(), 1);
    }

    // Starts the build order at `first` and lands its first frame. A scene
    // without a builder is empty.
    void open(
        std::string_view first, Build splash, Build mainMenu = [](eng::Scene&) {},
        Build policy = [](eng::Scene&) {}, Platform platform = {}) {
        for (Build* build : {&splash, &mainMenu, &policy}) {
            if (!*build) {
                *build = [](eng::Scene&) {
                };
            }
        }
        eng::SceneRegistry scenes;
        scenes.add("Splash", std::move(splash))
            .add("MainMenu_Snow", std::move(mainMenu))
            .add("Policy", std::move(policy));
        start(std::move(scenes), std::string(first));
        eng::ApplicationState& app = engine().application();
        app.mobilePlatform = platform.mobile;
        app.streamingAssetsPath = platform.streamingAssets.value_or(streamingPath());
        app.configPath = platform.configPath;
        engine().frame();
    }

    // The streaming-assets location the tests run with.
    std::string streamingPath() const { return streaming.file("area"); }
    std::filesystem::path gameFolder() const {
        return std::filesystem::path(streamingPath()) / Folder;
    }
    std::string gameFile(std::string_view name) const { return (gameFolder() / name).string(); }
    void removeGameFile(std::string_view name) { std::filesystem::remove(gameFile(name)); }
    void writeGameFile(std::string_view name, const std::string& content) {
        streaming.write("area/" + std::string(Folder) + "/" + std::string(name), content);
    }

    std::string loadedScene() const { return eng::SceneManager::getActiveScene().name; }
    const eng::Image& image(const std::string& path) {
        return *object(path).getComponent<eng::Image>();
    }
    std::vector<std::string> lines() const { return log().texts(eng::LogLevel::Info); }
    std::vector<std::string> errors() const { return log().texts(eng::LogLevel::Error); }
    std::vector<std::string> warnings() const { return log().texts(eng::LogLevel::Warning); }
    // Whether any log line, of any level, holds `part`.
    bool logHolds(std::string_view part) const {
        for (const std::string& text : log().texts()) {
            if (text.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    // The ad requests so far: "showBanner 0", "hideBanner", ...
    static std::vector<std::string> adRequests() {
        std::vector<std::string> out;
        for (const kits::ads_sdk::AdRequest& r : kits::ads_sdk::AdsSdk::requests()) {
            out.push_back(r.operation + (r.index >= 0 ? " " + std::to_string(r.index) : ""));
        }
        return out;
    }

    app_testing::TempDir streaming;

private:
    std::optional<std::string> savedPassPhrase_;
};

} // namespace consent_tests
