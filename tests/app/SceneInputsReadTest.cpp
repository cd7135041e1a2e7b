// What SceneInputs lists for a scene is what the scene really reads: each
// listed axis is read while the scene is played in the modes that use it, and
// every axis of the touch and hunting controls that was read is listed, as is
// every device axis some reader declares (so a reader SceneInputs overlooks
// in a scene shows). Buttons leave no read count; the end-to-end tests press
// each one.
#include "app/SceneInputs.h"
#include "app/Script.h"
#include "app/ScriptPlayer.h"

#include "content/BuildOrder.h"
#include "game/aircombat/DAVUVA_PLANE_SCRIPT.h"
#include "game/state/GlobalScripts.h"
#include "kits/controls/HuntingControls.h"
#include "kits/controls/OnScreenControls.h"
#include "kits/vehicle/VehicleController.h"
#include "tests/support/TestEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using app::SceneInputs;
using kits::controls::HuntingControls;
using kits::controls::OnScreenControls;
using Source = SceneInputs::Source;

// One playing of a scene at a level: Play, then the steps given.
struct Playing {
    std::string scene;
    int level = 0;
    std::string steps; // JSON steps after Play, without the brackets
};

std::string inputKey(Source source, std::string_view name) {
    return std::string(SceneInputs::describe(source)) + ":" + std::string(name);
}

// The read count of every axis of the two kits, by inputKey.
std::map<std::string, std::uint64_t> kitAxisReads() {
    std::map<std::string, std::uint64_t> reads;
    for (std::string_view axis : OnScreenControls::axisNames) {
        reads[inputKey(Source::TouchControls, axis)] = OnScreenControls::axisReads(axis);
    }
    for (std::string_view axis : HuntingControls::axisNames) {
        reads[inputKey(Source::HuntingControls, axis)] = HuntingControls::axisReads(axis);
    }
    return reads;
}

// The device axes the readers of named input declare, in every scene.
std::vector<std::string_view> declaredDeviceAxes() {
    using kits::vehicle::VehicleController;
    std::vector<std::string_view> axes{VehicleController::throttleAxis,
                                       VehicleController::steerAxis, VehicleController::brakeAxis};
    axes.insert(axes.end(), DAVUVA_PLANE_SCRIPT::axesRead.begin(),
                DAVUVA_PLANE_SCRIPT::axesRead.end());
    return axes;
}

class SceneInputsReadTest : public testing_support::EngineTest {
protected:
    // Plays for three seconds and notes the axes read meanwhile, as inputKey:
    // the device's from its engine, the kits' by their counts' growth.
    void play(const Playing& playing) {
        GlobalScripts::CurrLevelIndex = playing.level;
        const std::map<std::string, std::uint64_t> before = kitAxisReads();
        start(content::buildOrder(), playing.scene);
        const std::string text = R"([{"at": 1, "click": "Canvas/PlayButton"})" +
                                 (playing.steps.empty() ? "" : ", " + playing.steps) + "]";
        std::ostringstream warnings;
        app::ScriptPlayer player(app::Script::parse(text, "test").steps(), engine(), warnings);
        while (engine().time().unscaledTime < 3.0) {
            if (engine().frameCount() > 0) {
                player.applyDue(engine().time().unscaledTime);
            }
            engine().frame();
        }
        for (const auto& [axis, reads] : kitAxisReads()) {
            if (reads > before.at(axis)) {
                read.insert(axis);
            }
        }
        for (std::string_view axis : declaredDeviceAxes()) {
            if (engine().input().axisReads(axis) > 0) {
                read.insert(inputKey(Source::Device, axis));
            }
        }
        listed = SceneInputs::of(scene());
    }

    std::set<std::string> listedAxes() const {
        std::set<std::string> axes;
        for (const SceneInputs::Name& name : listed.names()) {
            if (name.kind == SceneInputs::Kind::Axis) {
                axes.insert(inputKey(name.source, name.name));
            }
        }
        return axes;
    }

    std::set<std::string> read;
    SceneInputs listed;
};

struct ScenePlayed {
    std::string name;
    std::vector<Playing> playings;
};

// Each scene in the modes that read its axes: the snow missions driving (the
// truck) and operating the excavator (level 2 starts at its arm), the hunt,
// and the air battle flying (its throttle held).
TEST_F(SceneInputsReadTest, EveryListedAxisIsReadAndEveryAxisReadIsListed) {
    const std::vector<ScenePlayed> scenes{
        {"the snow missions",
         {{"Snow_GP", 0, R"({"at": 2, "axis": "Drive Throttle", "value": 1})"},
          {"Snow_GP", 2, ""}}},
        {"the hunt", {{"GamePlay", 10, ""}}},
        {"the air battle",
         {{"AirCombat", 0, R"({"at": 1.5, "button": "xbox y button", "down": true})"}}},
    };
    for (const ScenePlayed& played : scenes) {
        SCOPED_TRACE(played.name);
        read.clear();
        for (const Playing& playing : played.playings) {
            play(playing);
        }
        EXPECT_EQ(read, listedAxes());
    }
}

} // namespace
