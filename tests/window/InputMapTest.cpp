// The controls table: its shape refused field by field, a scene's table laid
// over the default one, and the game's own table against what its scenes
// read.
#include "engine/input/InputMap.h"
#include "app/SceneInputs.h"
#include "content/BuildOrder.h"
#include "content/DataFolder.h"
#include "content/StartupObjects.h"
#include "engine/window/Window.h"
#include "game/state/GlobalScripts.h"
#include "tests/support/TestEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using eng::InputMap;

// Checks the controls table at three levels: the parser's refusals, the laying of a scene's table
// over the default one, and the game's own controls.json against live scenes. The first two work
// on JSON text put together here, with the scenes part empty unless a case gives one, and need no
// engine. The last starts an engine for each scene in the table and compares the bindings with
// what the window reports and what the scene reads. `InputMap::Error` carries every expected
// refusal, its text beginning with the file's name.
std::string inputMapTable(const std::string& defaults, const std::string& scenes = "{}") {
    return R"({"default": )" + defaults + R"(, "scenes": )" + scenes + "}";
}

TEST(InputMap, RefusesATableNamingTheFileAndTheFieldAtFault) {
    struct Case {
        std::string text;
        std::string named;
    };
    // Cases about the outer object are written out whole, since the helper would always supply
    // both fields. The rest go through it, and the expected text gives the path to the fault: a
    // value of 2 on the first binding is named as default.bindings[0].value, with the allowed
    // range of -1 to 1. For a key bound twice, the second binding is at fault and the message also
    // points to the first.
    const std::vector<Case> cases{
        {"[]", "t.json: must hold one JSON object"},
        {R"({"scenes": {}})", "t.json: \"default\" must be an object"},
        {R"({"default": {}, "scenes": {}, "extra": 1})", "t.json: unknown field \"extra\""},
        {inputMapTable(R"({"bindings": {}})"), "default.bindings: must be an array"},
        {inputMapTable(R"({"bindings": [{"axis": "A"}]})"),
         "default.bindings[0]: needs exactly one of \"key\", \"mouse\", \"pad\" and \"pad axis\""},
        {inputMapTable(R"({"bindings": [{"key": "W", "pad": "a", "axis": "A"}]})"),
         "default.bindings[0]: needs exactly one of"},
        {inputMapTable(R"({"bindings": [{"key": "W"}]})"),
         "default.bindings[0]: needs exactly one of \"axis\", \"button\" and \"command\""},
        {inputMapTable(R"({"bindings": [{"key": "", "axis": "A"}]})"),
         "default.bindings[0].key: must be a text that is not empty"},
        {inputMapTable(R"({"bindings": [{"key": "W", "axis": "A", "value": 2}]})"),
         "default.bindings[0].value: must be a number from -1 to 1"},
        {inputMapTable(R"({"bindings": [{"key": "W", "button": "B", "value": 1}]})"),
         "default.bindings[0].value: only an \"axis\" binding takes a value"},
        {inputMapTable(R"({"bindings": [{"pad axis": "leftx", "button": "B"}]})"),
         "default.bindings[0]: a pad axis can only move an \"axis\""},
        {inputMapTable(R"({"bindings": [{"mouse": "left", "button": "B"}]})"),
         "default.bindings[0].mouse: must be \"right\" or \"middle\""},
        {inputMapTable(R"({"bindings": [{"key": "W", "command": "jump"}]})"),
         "default.bindings[0].command: must be \"pause\", \"back\", \"help\" or \"quit\""},
        {inputMapTable(R"({"bindings": [{"key": "W", "command": "help", "click": ["X"]}]})"),
         "default.bindings[0].click: only a pause or back command presses buttons"},
        {inputMapTable(R"({"bindings": [{"key": "W", "command": "back", "click": "X"}]})"),
         "default.bindings[0].click: must be an array of button names"},
        {inputMapTable(R"({"bindings": [{"key": "W", "axis": "A"}, {"key": "W", "axis": "B"}]})"),
         "default.bindings[1]: key W is bound already at default.bindings[0]"},
        {inputMapTable(R"({"bindings": [{"key": "W", "axis": "A", "repeat": true}]})"),
         "default.bindings[0]: unknown field \"repeat\""},
        {inputMapTable("{}", R"({"Snow_GP": {"drag": {"x": "Mouse X"}}})"),
         "scenes.Snow_GP.drag: needs \"y\""},
        {inputMapTable("{}", R"({"Snow_GP": {"drag": {"x": "X", "y": "Y", "pixels": 0}}})"),
         "scenes.Snow_GP.drag.pixels: must be a number from 1 to 10000"},
    };
    for (const Case& c : cases) {
        try {
            // The result is dropped on purpose; merely returning means the bad table was accepted,
            // which the next line records before the loop goes on to the other cases.
            InputMap::parse(c.text, "t.json");
            ADD_FAILURE() << "taken: " << c.text;
        } catch (const InputMap::Error& error) {
            // A substring is enough, so a case may leave out the end of a long message. Any other
            // exception type is not caught here and fails the test.
            EXPECT_THAT(error.what(), ::testing::HasSubstr(c.named)) << c.text;
            EXPECT_THAT(error.what(), ::testing::StartsWith("t.json")) << c.text;
        }
    }
}

TEST(InputMap, ASceneTableRebindsTheDefaultsControlsAndKeepsTheRest) {
    // The default table binds P and F1 and sets a drag; the scene "Air" binds P alone, to a
    // button.
    const InputMap map =
        InputMap::parse(inputMapTable(R"({"bindings": [{"key": "P", "command": "pause"},
                                       {"key": "F1", "command": "help"}],
                          "drag": {"x": "DX", "y": "DY"}})",
                                      R"({"Air": {"bindings": [{"key": "P", "button": "P"}]}})"),
                        "t.json");
    const eng::SceneControls& air = map.forScene("Air");
    // Two and not three: the scene's P takes the place of the default's P, as one key can do one
    // thing in a scene. This also guards the indexing below.
    ASSERT_EQ(air.bindings.size(), 2u);
    EXPECT_EQ(air.bindings[0].does, eng::Binding::Does::Button) << "P rebound";
    EXPECT_EQ(air.bindings[1].command, eng::ControlCommand::Help) << "F1 kept";
    // The scene's table says nothing about drag, so the default's must come through.
    ASSERT_TRUE(air.drag.has_value());
    EXPECT_EQ(air.drag->x, "DX");
    // Asking for a scene the table does not mention is allowed and must also be untouched by what
    // "Air" rebinds.
    EXPECT_EQ(map.forScene("Elsewhere").bindings[0].command, eng::ControlCommand::Pause)
        << "a scene without a table has the default one";
}

TEST(InputMap, AMissingFileIsNamed) {
    // Two checks in one: the inner catch compares the message, and the outer macro checks that an
    // `InputMap::Error` was thrown at all.
    EXPECT_THROW(
        {
            try {
                InputMap::load("/nonexistent/controls.json");
            } catch (const InputMap::Error& error) {
                EXPECT_STREQ(error.what(), "/nonexistent/controls.json: no such file");
                // Without the rethrow the outer macro would see no exception and fail, even with
                // the right message.
                throw;
            }
        },
        InputMap::Error);
}

// Adds nothing to the engine fixture; it gives the test below its own suite name, along with the
// reset statics and in-memory preferences.
class GameControlsTable : public testing_support::EngineTest {};

// Every control of the game's table is one the window reports under that
// name, and every axis and button it holds is one its scene reads, so no
// key of the table goes unheard.
TEST_F(GameControlsTable, NamesOnlyControlsTheWindowReportsAndInputsTheScenesRead) {
    // Loads the table from the default data folder, so a malformed file throws here and fails the
    // test before any scene starts.
    const InputMap map = InputMap::load(content::DataFolder::byDefault() / "controls.json");
    for (const auto& [scene, table] : map.scenes()) {
        // Assigned on each pass and before the engine starts, so that the 10 used for GamePlay is
        // not carried over to the scene after it.
        GlobalScripts::CurrLevelIndex = scene == "GamePlay" ? 10 : 0;
        // `start` destroys the previous pass's engine, so references into it must not be kept from
        // one scene to the next.
        eng::Engine& engine = start(content::buildOrder(), scene);
        // Has to come before the first frame, which is when the scene asked for in `start` is
        // loaded.
        engine.onStartup(content::buildStartupObjects);
        engine.frame();
        // If another scene were active, the inputs gathered next would belong to it and the checks
        // would mean nothing. A failure ends the whole test, leaving later scenes unchecked.
        ASSERT_EQ(engine.activeScene()->name(), scene);
        const app::SceneInputs reads = app::SceneInputs::of(*engine.activeScene());
        for (const eng::Binding& binding : table.bindings) {
            // The name must come back from the window unchanged; a spelling it reports differently
            // would never match at run time.
            EXPECT_EQ(eng::window::Window::reportedName(binding.control), binding.control.name)
                << binding.where;
            // A binding that is neither an axis nor a button has no scene input to look up, so the
            // name check above is its whole test.
            if (binding.does == eng::Binding::Does::Axis) {
                EXPECT_TRUE(reads.readsAxis(binding.target)) << scene << " " << binding.where;
            } else if (binding.does == eng::Binding::Does::Button) {
                EXPECT_TRUE(reads.readsButton(binding.target)) << scene << " " << binding.where;
            }
        }
        // A drag is optional, but one that is present moves two axes, and the scene must read
        // both.
        if (table.drag) {
            EXPECT_TRUE(reads.readsAxis(table.drag->x)) << scene;
            EXPECT_TRUE(reads.readsAxis(table.drag->y)) << scene;
        }
    }
}

} // namespace
