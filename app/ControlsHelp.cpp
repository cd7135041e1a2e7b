/*
 * Turns a table of input bindings into rows of text, grouped by effect, and lays those rows out as
 * plain lines or as a markdown table. Both layouts go through controlsRows, so they agree on
 * wording and order. The markdown path first cuts a scene's table down to what differs from the
 * default table.
 */
#include "app/ControlsHelp.h"

#include <algorithm>

namespace app {
namespace {

std::string dragDoes(const eng::DragAxes& drag) {
    return "\"" + drag.x + "\", \"" + drag.y + "\" by the drag";
}

// A change in value alone makes two bindings differ, so a scene that rebinds a key at another
// strength gets its own row.
bool sameBinding(const eng::Binding& a, const eng::Binding& b) {
    return a.control == b.control && a.does == b.does && a.target == b.target &&
           a.value == b.value && a.command == b.command && a.click == b.click;
}

} // namespace

// The description text is the grouping key. Keys W and Up with the same description become one
// row, "key W, key Up", placed where the first of them stood.
std::vector<ControlsRow> controlsRows(const eng::SceneControls& table) {
    std::vector<ControlsRow> rows;
    for (const eng::Binding& binding : table.bindings) {
        const std::string does = eng::InputMap::describe(binding);
        const auto row = std::find_if(rows.begin(), rows.end(),
                                      [&](const ControlsRow& r) { return r.does == does; });
        const std::string control = eng::InputMap::describe(binding.control);
        if (row == rows.end()) {
            rows.push_back({does, control});
        } else {
            row->controls += ", " + control;
        }
    }
    if (table.drag) {
        rows.push_back({dragDoes(*table.drag), "mouse left held and moved"});
    }
    return rows;
}

std::vector<std::string> helpLines(const eng::SceneControls& table, const std::string& scene) {
    std::vector<std::string> lines{"Controls: " + (scene.empty() ? std::string("loading") : scene),
                                   "mouse left: click a button, or touch and drag"};
    for (const ControlsRow& row : controlsRows(table)) {
        lines.push_back(row.does + ": " + row.controls);
    }
    return lines;
}

std::string controlsMarkdown(const eng::InputMap& map) {
    std::string text = "| Scene | Does | Controls |\n|---|---|---|\n";
    const auto addRows = [&](const std::string& scene, const eng::SceneControls& table) {
        for (const ControlsRow& row : controlsRows(table)) {
            text += "| " + scene + " | " + row.does + " | " + row.controls + " |\n";
        }
    };
    addRows("every scene", map.defaults());
    // A scene equal to the defaults leaves this table empty and adds no rows.
    for (const auto& [scene, table] : map.scenes()) {
        // Only what the scene adds to the default table or changes in it.
        eng::SceneControls own;
        for (const eng::Binding& binding : table.bindings) {
            const auto& defaults = map.defaults().bindings;
            if (std::none_of(defaults.begin(), defaults.end(),
                             [&](const eng::Binding& d) { return sameBinding(d, binding); })) {
                own.bindings.push_back(binding);
            }
        }
        // The missing default is tested first, which keeps the later dereferences of it valid.
        if (table.drag && (!map.defaults().drag || table.drag->x != map.defaults().drag->x ||
                           table.drag->y != map.defaults().drag->y)) {
            own.drag = table.drag;
        }
        addRows(scene, own);
    }
    return text;
}

} // namespace app
