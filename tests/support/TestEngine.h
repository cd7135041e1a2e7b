#pragma once
// A fresh engine for one test: statics reset, log cleared, preferences in
// memory, and the scenes the test builds.
#include "engine/app/Engine.h"
#include "engine/core/Statics.h"
#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

namespace testing_support {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::resetStatics();
        eng::Debug::sink().clear();
        prefs_ = std::make_unique<eng::Preferences>();
        eng::PlayerPrefs::install(prefs_.get());
    }
    void TearDown() override {
        engine_.reset();
        eng::PlayerPrefs::install(nullptr);
        prefs_.reset();
        eng::resetStatics();
        eng::Debug::sink().setListener({});
    }

    // Starts an engine over `scenes` and loads the first one (or `first`),
    // which lands on the first frame. The test's preferences store (the
    // "device") outlives engines, so values set before start are seen.
    eng::Engine& start(eng::SceneRegistry scenes, std::string first = {},
                       eng::EngineSettings settings = {}) {
        engine_.reset();
        engine_ = std::make_unique<eng::Engine>(std::move(scenes), settings, prefs_.get());
        if (first.empty()) {
            engine_->loadScene(0);
        } else {
            engine_->loadScene(first);
        }
        return *engine_;
    }
    eng::Engine& engine() { return *engine_; }
    eng::Scene& scene() { return *engine_->activeScene(); }
    eng::GameObject& object(const std::string& path) {
        eng::GameObject* o = scene().findByPath(path);
        if (o == nullptr) {
            throw std::runtime_error("no object at " + path);
        }
        return *o;
    }
    const eng::LogSink& log() const { return eng::Debug::sink(); }

    // Stepping a scene the way a player would.
    void seconds(double s) { engine().runFor(s); }
    void frames(int n) { engine().runFrames(n); }
    void click(const std::string& path) {
        ASSERT_TRUE(object(path).getComponent<eng::Button>()->click()) << path << " not clickable";
    }
    bool active(const std::string& path) { return object(path).activeInHierarchy(); }
    float timeScale() const { return eng::Time::timeScale(); }
    int pref(std::string_view key) const { return eng::PlayerPrefs::getInt(key); }
    void setPref(std::string_view key, int value) { eng::PlayerPrefs::setInt(key, value); }
    eng::Preferences& prefs() { return *prefs_; }

private:
    std::unique_ptr<eng::Preferences> prefs_;
    std::unique_ptr<eng::Engine> engine_;
};

} // namespace testing_support
