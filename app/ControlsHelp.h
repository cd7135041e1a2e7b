#pragma once
// The controls table told to a player: for each thing a scene's controls do
// ("Drive Throttle" 1, "Fire1", pause, ...), the controls that do it, in the
// table's order. The window's help overlay shows the loaded scene's; the
// README's controls table is the same rows for every scene.
#include "engine/input/InputMap.h"

#include <string>
#include <vector>

namespace app {

struct ControlsRow {
    std::string does;     // "\"Drive Throttle\" 1", "pause"
    std::string controls; // "key W, key Up, pad axis righttrigger"
};

std::vector<ControlsRow> controlsRows(const eng::SceneControls& table);

// The overlay's lines: a heading naming the scene, then one line a row.
std::vector<std::string> helpLines(const eng::SceneControls& table, const std::string& scene);

// The README's table: `| Scene | Does | Controls |`, the default table as
// "every scene", then each scene's own rows (those it adds or rebinds).
std::string controlsMarkdown(const eng::InputMap& map);

} // namespace app
