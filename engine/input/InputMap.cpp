/*
 * Turns the JSON text of a control table into an InputMap and answers lookups on it. load() checks
 * and reads the file, then hands its text to parse(), which walks the JSON with a Reader. The
 * Reader fills a SceneControls for the default table first and then one for each scene, and
 * laidOver() copies into a scene what it leaves unset. The merging is done while parsing, so
 * forScene() is a plain lookup. A broken shape rule is thrown as InputMap::Error with the place in
 * the file, and no map is returned.
 */
#include "engine/input/InputMap.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

namespace eng {
namespace {

using Json = nlohmann::json;

// Pairs a JSON field with the kind of control it names. binding() refuses unknown fields before it
// walks this table, so a new entry must also be added to its allowed list.
struct Source {
    std::string_view field;
    ControlKind kind;
};
constexpr std::array<Source, 4> sources{{{"key", ControlKind::Key},
                                         {"mouse", ControlKind::MouseButton},
                                         {"pad", ControlKind::PadButton},
                                         {"pad axis", ControlKind::PadAxis}}};

struct CommandName {
    std::string_view name;
    ControlCommand command;
};
constexpr std::array<CommandName, 4> commands{{{"pause", ControlCommand::Pause},
                                               {"back", ControlCommand::Back},
                                               {"help", ControlCommand::Help},
                                               {"quit", ControlCommand::Quit}}};

// The primary button is the pointer itself: it clicks and drags.
constexpr std::array<std::string_view, 2> mouseButtons{"right", "middle"};

// Checks and converts one document. It holds nothing but the file name for messages, so its
// methods can run in any order; the place inside the document travels along as `where`, growing
// from "default" to "default.bindings[0].key".
class Reader {
public:
    explicit Reader(std::string_view file) : file_(file) {}

    // An empty `where` stands for the document as a whole and leaves its part of the message out.
    // Callers rely on this not returning: they use the checked value straight after it.
    [[noreturn]] void fail(const std::string& where, const std::string& problem) const {
        throw InputMap::Error(file_ + ": " + (where.empty() ? "" : where + ": ") + problem);
    }

    // Turns a misspelt optional field into an error; otherwise "pixel" for "pixels" would silently
    // leave the default in place. `object` must already be known to be an object.
    void onlyFields(const Json& object, const std::string& where,
                    std::initializer_list<std::string_view> allowed) const {
        for (const auto& [key, value] : object.items()) {
            if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
                fail(where, "unknown field \"" + key + "\"");
            }
        }
    }

    // Returns a reference into `parent`, so the parsed document must outlive its use. The field is
    // required: a missing one fails just like one of the wrong type.
    const Json& objectAt(const Json& parent, std::string_view field,
                         const std::string& where) const {
        const auto found = parent.find(field);
        if (found == parent.end() || !found->is_object()) {
            fail(where, "\"" + std::string(field) + "\" must be an object");
        }
        return *found;
    }

    std::string text(const Json& value, const std::string& where) const {
        // The type is tested first because get<std::string>() throws the JSON library's own
        // exception on anything but a string.
        if (!value.is_string() || value.get<std::string>().empty()) {
            fail(where, "must be a text that is not empty");
        }
        return value.get<std::string>();
    }

    SceneControls table(const Json& json, const std::string& where) const {
        if (!json.is_object()) {
            fail(where, "must be an object");
        }
        onlyFields(json, where, {"bindings", "drag"});
        SceneControls controls;
        // Both fields are optional: an empty object gives a table with no bindings and no drag.
        if (const auto bindings = json.find("bindings"); bindings != json.end()) {
            if (!bindings->is_array()) {
                fail(where + ".bindings", "must be an array");
            }
            for (std::size_t i = 0; i < bindings->size(); ++i) {
                const std::string at = where + ".bindings[" + std::to_string(i) + "]";
                // The new local hides the method of the same name, hence `this->`.
                Binding binding = this->binding((*bindings)[i], at);
                // A control may appear once in a table. With "W" as the key of entries 0 and 1 of
                // the default table, entry 1 fails with "key W is bound already at
                // default.bindings[0]". Binding it again in a scene's table is no clash, as that
                // is a separate call.
                for (const Binding& earlier : controls.bindings) {
                    if (earlier.control == binding.control) {
                        fail(at, InputMap::describe(binding.control) + " is bound already at " +
                                     earlier.where);
                    }
                }
                controls.bindings.push_back(std::move(binding));
            }
        }
        if (const auto drag = json.find("drag"); drag != json.end()) {
            controls.drag = this->drag(*drag, where + ".drag");
        }
        return controls;
    }

private:
    Binding binding(const Json& json, const std::string& where) const {
        if (!json.is_object()) {
            fail(where, "must be an object");
        }
        onlyFields(
            json, where,
            {"key", "mouse", "pad", "pad axis", "axis", "button", "command", "value", "click"});
        Binding binding;
        binding.where = where;
        int given = 0;
        // Goes through all the sources without stopping at the first hit, so that `given` also
        // reveals a second one. The control kept from the last hit counts only once `given` is
        // known to be 1.
        for (const Source& source : sources) {
            if (const auto found = json.find(source.field); found != json.end()) {
                ++given;
                binding.control = {source.kind,
                                   text(*found, where + "." + std::string(source.field))};
            }
        }
        if (given != 1) {
            fail(where, "needs exactly one of \"key\", \"mouse\", \"pad\" and \"pad axis\"");
        }
        if (binding.control.kind == ControlKind::MouseButton &&
            std::find(mouseButtons.begin(), mouseButtons.end(), binding.control.name) ==
                mouseButtons.end()) {
            fail(where + ".mouse", "must be \"right\" or \"middle\" (the left button clicks and "
                                   "drags), not \"" +
                                       binding.control.name + "\"");
        }
        // Comes after the control is set, since which actions are allowed depends on its kind.
        readAction(json, where, binding);
        return binding;
    }

    void readAction(const Json& json, const std::string& where, Binding& binding) const {
        const bool axis = json.contains("axis");
        const bool button = json.contains("button");
        const bool command = json.contains("command");
        // Sums the three flags, so that both none (0) and several (2 or 3) are refused.
        if (int(axis) + int(button) + int(command) != 1) {
            fail(where, "needs exactly one of \"axis\", \"button\" and \"command\"");
        }
        if (binding.control.kind == ControlKind::PadAxis && !axis) {
            fail(where, "a pad axis can only move an \"axis\"");
        }
        if (json.contains("value") && !axis) {
            fail(where + ".value", "only an \"axis\" binding takes a value");
        }
        // The axis and button branches below don't look at "click", so it has to be refused here.
        // readCommand() narrows it further, to pause and back.
        if (json.contains("click") && !command) {
            fail(where + ".click", "only a pause or back command presses buttons");
        }
        if (axis) {
            binding.does = Binding::Does::Axis;
            // Indexing a const JSON object requires that the field exists; the flag tested above
            // guarantees it.
            binding.target = text(json["axis"], where + ".axis");
            if (const auto value = json.find("value"); value != json.end()) {
                // Both ends are allowed: -1 and 1 pass, 1.5 fails. Without a "value" the binding
                // keeps its initial 1.
                if (!value->is_number() || !std::isfinite(value->get<double>()) ||
                    std::abs(value->get<double>()) > 1.0) {
                    fail(where + ".value", "must be a number from -1 to 1");
                }
                binding.value = value->get<float>();
            }
        } else if (button) {
            binding.does = Binding::Does::Button;
            binding.target = text(json["button"], where + ".button");
        } else {
            binding.does = Binding::Does::Command;
            readCommand(json, where, binding);
        }
    }

    void readCommand(const Json& json, const std::string& where, Binding& binding) const {
        const std::string name = text(json["command"], where + ".command");
        const auto found = std::find_if(commands.begin(), commands.end(),
                                        [&](const CommandName& c) { return c.name == name; });
        if (found == commands.end()) {
            fail(where + ".command",
                 "must be \"pause\", \"back\", \"help\" or \"quit\", not \"" + name + "\"");
        }
        binding.command = found->command;
        // The command's word is kept as the target so that describe() can return it without a
        // table from command back to name.
        binding.target = name;
        const auto click = json.find("click");
        // Without this field the click list stays empty.
        if (click == json.end()) {
            return;
        }
        if (binding.command != ControlCommand::Pause && binding.command != ControlCommand::Back) {
            fail(where + ".click", "only a pause or back command presses buttons");
        }
        if (!click->is_array()) {
            fail(where + ".click", "must be an array of button names");
        }
        // An empty array is accepted. Each name is checked as text under its own index, so an
        // error points at the exact entry.
        for (std::size_t i = 0; i < click->size(); ++i) {
            binding.click.push_back(text((*click)[i], where + ".click[" + std::to_string(i) + "]"));
        }
    }

    // Both axis names are required and only "pixels" may be left out, which keeps the 40 set in
    // DragAxes.
    DragAxes drag(const Json& json, const std::string& where) const {
        if (!json.is_object()) {
            fail(where, "must be an object");
        }
        onlyFields(json, where, {"x", "y", "pixels"});
        DragAxes drag;
        const auto axisName = [&](std::string_view field) {
            const auto found = json.find(field);
            if (found == json.end()) {
                fail(where, "needs \"" + std::string(field) + "\"");
            }
            return text(*found, where + "." + std::string(field));
        };
        drag.x = axisName("x");
        drag.y = axisName("y");
        if (const auto pixels = json.find("pixels"); pixels != json.end()) {
            // Written as negated comparisons so that a value that is not a number, for which both
            // comparisons are false, would be refused too. The lower bound keeps `pixels` away
            // from zero.
            if (!pixels->is_number() || !(pixels->get<double>() >= 1.0) ||
                !(pixels->get<double>() <= 10000.0)) {
                fail(where + ".pixels", "must be a number from 1 to 10000");
            }
            drag.pixels = pixels->get<float>();
        }
        return drag;
    }

    std::string file_;
};

// The scene's own bindings first, then each default one it does not rebind.
SceneControls laidOver(SceneControls own, const SceneControls& defaults) {
    // Controls are equal when kind and name both match, so a scene's key "a" leaves the default's
    // pad "a" in place. `where` plays no part, and a copied binding goes on naming its place in
    // the default table.
    for (const Binding& binding : defaults.bindings) {
        const bool rebound =
            std::any_of(own.bindings.begin(), own.bindings.end(),
                        [&](const Binding& mine) { return mine.control == binding.control; });
        if (!rebound) {
            own.bindings.push_back(binding);
        }
    }
    // The drag is taken whole or not at all: a scene that gives only "x" and "y" gets 40 pixels,
    // even if the default table sets another number.
    if (!own.drag) {
        own.drag = defaults.drag;
    }
    return own;
}

} // namespace

InputMap InputMap::parse(std::string_view text, std::string_view file) {
    const Reader reader(file);
    Json json;
    try {
        json = Json::parse(text);
    } catch (const Json::parse_error& error) {
        reader.fail("", std::string("not JSON (") + error.what() + ")");
    }
    if (!json.is_object()) {
        reader.fail("", "must hold one JSON object");
    }
    reader.onlyFields(json, "", {"default", "scenes"});
    InputMap map;
    // Must be read before the scenes, as each of them is laid over it. "default" and "scenes" must
    // both be present, though either may be an empty object.
    map.defaults_ = reader.table(reader.objectAt(json, "default", ""), "default");
    for (const auto& [scene, table] : reader.objectAt(json, "scenes", "").items()) {
        map.scenes_.emplace(scene, laidOver(reader.table(table, "scenes." + scene), map.defaults_));
    }
    return map;
}

InputMap InputMap::load(const std::filesystem::path& file) {
    const std::string name = file.string();
    std::error_code error;
    // With the error code passed in, a failed query gives false instead of throwing, so a
    // directory or a missing path ends here as an Error.
    if (!std::filesystem::is_regular_file(file, error)) {
        throw Error(name + ": no such file");
    }
    // Checked before reading, so an oversized file is never pulled into memory. A file of exactly
    // 1048576 bytes still passes.
    if (std::filesystem::file_size(file, error) > largestFile || error) {
        throw Error(name + ": larger than " + std::to_string(largestFile) + " bytes");
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Catches a file that passed the checks above but could not be opened.
    if (!in) {
        throw Error(name + ": cannot be read");
    }
    return parse(text.str(), name);
}

// A listed scene already contains the defaults, and an unlisted one gets them directly. The
// reference points into this map and is good only as long as the map is.
const SceneControls& InputMap::forScene(std::string_view scene) const {
    const auto found = scenes_.find(scene);
    return found != scenes_.end() ? found->second : defaults_;
}

std::string InputMap::describe(const Control& control) {
    switch (control.kind) {
    case ControlKind::Key:
        return "key " + control.name;
    case ControlKind::MouseButton:
        return "mouse " + control.name;
    case ControlKind::PadButton:
        return "pad " + control.name;
    case ControlKind::PadAxis:
        return "pad axis " + control.name;
    }
    // Reached only by a kind outside the enumeration, since each named one returns above.
    return control.name;
}

std::string InputMap::describe(const Binding& binding) {
    switch (binding.does) {
    case Binding::Does::Axis: {
        // A stream prints the value without trailing zeros: 1 and 0.5, where std::to_string would
        // give 1.000000 and 0.500000.
        std::ostringstream value;
        value << binding.value;
        return "\"" + binding.target + "\" " + value.str();
    }
    case Binding::Does::Button:
        return "\"" + binding.target + "\"";
    case Binding::Does::Command:
        return binding.target;
    }
    return binding.target;
}

} // namespace eng
