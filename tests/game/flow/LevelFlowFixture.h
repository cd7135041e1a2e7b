#pragma once
// The real build order, started in "Snow_GP", with helpers to step it the
// way a player would: wait, press buttons, read panels and saved keys.
#include "content/BuildOrder.h"
#include "engine/audio/AudioSource.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Button.h"
#include "game/flow/GameDialogs.h"
#include "game/flow/GameManager1.h"
#include "game/state/GlobalScripts.h"
#include "kits/analytics_sdk/Analytics.h"
#include "tests/support/TestEngine.h"

#include <algorithm>
#include <string>
#include <vector>

namespace testing_support {

class LevelFlowTest : public EngineTest {
protected:
    static constexpr int FramesPerSecond = 60;

    void SetUp() override {
        EngineTest::SetUp();
        kits::analytics_sdk::Analytics::reset();
    }

    // Loads "Snow_GP" (first frame) with level `level` chosen.
    void startLevel(int level = 8) {
        GlobalScripts::CurrLevelIndex = level;
        start(content::buildOrder(), "Snow_GP");
        engine().frame();
    }
    // Loads the level and waits until it froze for Play.
    void startFrozenLevel(int level = 8) {
        startLevel(level);
        seconds(0.5);
    }
    // Loads the level and presses Play.
    void startPlaying(int level = 8) {
        startFrozenLevel(level);
        click("Canvas/PlayButton");
    }



    GameManager1& manager() { return *GameManager1::instance; }
    GameDialogs& dialogs() { return *GameDialogs::instance; }
    std::vector<std::string> sounds() {
        return object("LevelController").getComponent<eng::AudioSource>()->oneShots();
    }
    const std::vector<std::string>& events() { return kits::analytics_sdk::Analytics::events(); }
    bool sent(const std::string& event) {
        return std::find(events().begin(), events().end(), event) != events().end();
    }
};

} // namespace testing_support
