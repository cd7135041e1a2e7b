#pragma once
// Where each screen's retained UI sits, read from ui_layout.json when a
// scene is built. Under "scenes", each scene's entry names its canvases (the
// roots its UI is laid out on, given a Canvas), the shared groups it uses
// (under "groups": the level flow's dialogs, the privacy policy, ...) and its
// own objects; every object entry, keyed by the object's path, gives its
// RectTransform: "anchor" [x, y] (or "anchorMin" and "anchorMax" to
// stretch), "pivot", "position" and "size", in canvas units of a 1920 x 1080
// screen, y down. A path the scene lacks or a bad value fails the build
// (BadData naming the file and the field).
#include <string_view>

namespace eng {
class Scene;
}

namespace content {

inline constexpr std::string_view uiLayoutFile = "ui_layout.json";

void placeUi(eng::Scene& scene, std::string_view sceneName);

} // namespace content
