// The README's controls table is the game's controls table, row for row.
#include "app/ControlsHelp.h"
#include "engine/input/InputMap.h"
#include "tests/app/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Renders controls.json as Markdown and looks for that exact text in the README, so any change to
// the table needs the README updated too; a failure prints the text to paste in.
TEST(ReadmeControls, TheReadmeShowsTheControlsTableAsTheGameHasIt) {
    const eng::InputMap map =
        eng::InputMap::load(SNOWBOUND_SOURCE_DIR "/content/data/controls.json");
    const std::string table = app::controlsMarkdown(map);
    const std::string readme = app_testing::TempDir::read(SNOWBOUND_SOURCE_DIR "/README.md");
    EXPECT_NE(readme.find(table), std::string::npos)
        << "README.md's controls table differs from content/data/controls.json; it should "
           "read:\n"
        << table;
}

} // namespace
