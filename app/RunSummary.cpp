#include "app/RunSummary.h"

#include "app/Printable.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace app {
namespace {

using Json = nlohmann::ordered_json;

// The items on one line, each made printable: a saved key, a value or an
// event name holding a control character cannot break the line or forge one.
std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) {
        out += (out.empty() ? "" : ", ") + printable(item);
    }
    return out.empty() ? "(none)" : out;
}

// A text element whose text is switched off shows nothing; a button with a
// text of its own still shows the button.
bool hiddenText(const Json& object) {
    return !object.value("textEnabled", true) && !object.contains("interactable");
}

// The screen's top-level elements: active objects directly under a root.
std::vector<std::string> onScreen(const Json& objects) {
    std::vector<std::string> shown;
    for (const Json& object : objects) {
        const std::string path = object.value("path", "");
        const auto slash = path.find('/');
        const bool topLevelElement =
            slash != std::string::npos && path.find('/', slash + 1) == std::string::npos;
        if (topLevelElement && object.value("activeInHierarchy", false) && !hiddenText(object)) {
            shown.push_back(path);
        }
    }
    return shown;
}

std::vector<std::string> savedKeys(const Json& prefs) {
    std::vector<std::string> saved;
    for (const auto& [key, value] : prefs.items()) {
        // Strings are taken without their JSON quotes; other values use their JSON form, so a key
        // coins holding 3 prints as "coins=3".
        saved.push_back(key + "=" + (value.is_string() ? value.get<std::string>() : value.dump()));
    }
    return saved;
}

} // namespace

void RunSummary::print(const Json& state, std::ostream& out) {
    const std::string scene =
        state["scene"].is_string() ? state["scene"].get<std::string>() : "none";
    // The game's clock stops at a pause and crawls in slow motion; the
    // unscaled one is the one script steps and --seconds count in.
    out << fmt::format(
        "-- end: scene {} at frame {}, time {:.3f}, unscaled time {:.3f}, time scale {}\n",
        printable(scene), state.value("frame", 0), state.value("time", 0.0),
        state.value("unscaledTime", 0.0), state.value("timeScale", 1.0f));
    out << "-- on screen: " << joined(onScreen(state.value("objects", Json::array()))) << '\n';
    out << "-- saved: " << joined(savedKeys(state.value("prefs", Json::object()))) << '\n';
    out << "-- analytics: " << joined(state.value("analytics", std::vector<std::string>{})) << '\n';
    if (const auto lost = state.value("eventsNotWritten", std::size_t{0}); lost > 0) {
        out << "-- events not written to the events file: " << lost << '\n';
    }
}

} // namespace app
