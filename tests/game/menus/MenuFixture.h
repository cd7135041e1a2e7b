#pragma once
// The menus' build order as small test scenes: "MainMenu_Snow",
// "ModeSelection", "GroupLevels", "LevelSelection", "Snow_GP", "GamePlay".
// The scene under test is made by the test's own builder, the others are
// empty, so every load a screen makes can be seen. Helpers step it the way a
// player would: wait, press buttons, read panels, sounds and saved keys.
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "kits/analytics_sdk/Analytics.h"
#include "tests/support/TestEngine.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace menu_tests {

inline const eng::AudioClip Click{"Click"};

// Notes how many clicks the screen had played each time its object was shown
// or hidden, so a test can tell that the click came first.
class ClickWitness : public eng::BehaviourOf<ClickWitness> {
public:
    eng::Ref<eng::AudioSource> source;
    std::vector<std::size_t> clicksSeen;

    void onEnable() override { note(); }
    void onDisable() override { note(); }

private:
    void note() {
        if (eng::AudioSource* s = source.get()) {
            clicksSeen.push_back(s->oneShots().size());
        }
    }
};

// Scene building: the tests' builders make their screens with these.

// A child of `parent`, active or not.
inline eng::GameObject& child(eng::Scene& s, eng::GameObject& parent, std::string name,
                              bool activeAtStart = true) {
    eng::GameObject& o = s.createObject(std::move(name), &parent);
    o.setActive(activeAtStart);
    return o;
}
// A button under `parent` wired to `Method` of `target`.
template <auto Method>
eng::GameObject& button(eng::Scene& s, eng::GameObject& parent, std::string name,
                        eng::Behaviour& target, std::vector<eng::Value> args = {}) {
    eng::GameObject& o = s.createObject(std::move(name), &parent);
    o.addComponent<eng::Button>().bind<Method>(target, std::move(args));
    return o;
}
// Watches `watched` for the clicks of the screen whose source is `source`.
inline ClickWitness& witness(eng::GameObject& watched, eng::AudioSource& source) {
    ClickWitness& w = watched.addComponent<ClickWitness>();
    w.source = &source;
    return w;
}

class MenuTest : public testing_support::EngineTest {
protected:
    using Build = std::function<void(eng::Scene&)>;
    static constexpr std::array<std::string_view, 6> SceneOrder{
        "MainMenu_Snow", "ModeSelection", "GroupLevels", "LevelSelection", "Snow_GP", "GamePlay"};

    struct SceneBuild {
        std::string_view name;
        Build build;
    };
    // Starts the build order at `name`, made by `build`, and lands it.
    // `beforeLanding` runs once the engine exists (templates, a frozen time scale).
    void open(std::string_view name, const Build& build,
              const std::function<void()>& beforeLanding = {}) {
        openAll(name, {{name, build}}, beforeLanding);
    }
    // The same with several scenes made by their builders.
    void openAll(std::string_view first, const std::vector<SceneBuild>& built,
                 const std::function<void()>& beforeLanding = {}) {
        start(menuScenes(built), std::string(first));
        if (beforeLanding) {
            beforeLanding();
        }
        engine().frame();
    }
    static eng::SceneRegistry menuScenes(const std::vector<SceneBuild>& built) {
        eng::SceneRegistry scenes;
        for (std::string_view name : SceneOrder) {
            Build build = [](eng::Scene&) {
            };
            for (const SceneBuild& b : built) {
                if (b.name == name) {
                    build = b.build;
                }
            }
            scenes.add(std::string(name), build);
        }
        return scenes;
    }

    std::string loadedScene() const { return eng::SceneManager::getActiveScene().name; }

    bool interactable(const std::string& path) {
        return object(path).getComponent<eng::Button>()->interactable;
    }

    // The clicks played on the audio source of `screen`.
    std::vector<std::string> sounds(const std::string& screen) {
        return object(screen).getComponent<eng::AudioSource>()->oneShots();
    }
    const std::vector<std::string>& events() const {
        return kits::analytics_sdk::Analytics::events();
    }
    std::vector<std::string> errors() const { return log().texts(eng::LogLevel::Error); }
    std::vector<std::string> lines() const { return log().texts(eng::LogLevel::Info); }

    ClickWitness& witnessOn(const std::string& path) {
        return *object(path).getComponent<ClickWitness>();
    }
};

} // namespace menu_tests
