/*
 * Applies the layout data of one scene to objects that the scene already holds. placeUi loads the
 * file on each call, gives each listed canvas root a Canvas, then sends the shared groups and last
 * the scene's own objects through placeObjects. When two entries name the same path, the later one
 * overwrites the fields it gives, so a scene can adjust a shared group. Objects are looked up by
 * path and not created here, so the scene's builder must make them before the call.
 */
#include "content/UiPlacement.h"

#include "content/DataFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string>

namespace content {
namespace {

// Far past any screen: a bigger offset or size is a slip of the keyboard.
constexpr float canvasLimit = 10000.0f;

// The size is checked first so that both elements exist when they are read. One range serves both
// numbers.
eng::Vec2 pair(const DataField& field, float min, float max) {
    if (field.size() != 2) {
        field.fail("expected two numbers [x, y]");
    }
    return {field[0].number(min, max), field[1].number(min, max)};
}

// Relies on fail() not returning: the pointer is dereferenced right after the null check.
eng::GameObject& objectAt(eng::Scene& scene, const DataField& entry, const std::string& path) {
    eng::GameObject* object = scene.findByPath(path);
    if (object == nullptr) {
        entry.fail(fmt::format("the scene has no object \"{}\"", path));
    }
    return *object;
}

// Pivot, position and size keep the value in `rect` when the entry leaves them out. Anchors
// differ: without "anchor", both anchorMin and anchorMax are read with no has() test.
void readPlacement(const DataField& entry, eng::RectTransform& rect) {
    constexpr std::array known{"anchor", "anchorMin", "anchorMax", "pivot", "position", "size"};
    // Checked before anything is written, so a misspelt key such as "pos" is reported instead of
    // being silently ignored.
    for (const std::string& key : entry.keys()) {
        if (std::find(known.begin(), known.end(), key) == known.end()) {
            entry[key].fail("unknown field (anchor, anchorMin, anchorMax, pivot, position, size)");
        }
    }
    if (entry.has("anchor")) {
        if (entry.has("anchorMin") || entry.has("anchorMax")) {
            entry["anchor"].fail("give either anchor or anchorMin and anchorMax, not both");
        }
        // Both corners take the same point, so the rect does not stretch: [0.5, 1] pins it to the
        // middle of the bottom edge.
        rect.anchorMin = rect.anchorMax = pair(entry["anchor"], 0.0f, 1.0f);
    } else {
        rect.anchorMin = pair(entry["anchorMin"], 0.0f, 1.0f);
        rect.anchorMax = pair(entry["anchorMax"], 0.0f, 1.0f);
        // Equal values pass: [0, 0] with [1, 0] stretches along x only.
        if (rect.anchorMax.x < rect.anchorMin.x || rect.anchorMax.y < rect.anchorMin.y) {
            entry["anchorMax"].fail("lies left of or above anchorMin");
        }
    }
    if (entry.has("pivot")) {
        rect.pivot = pair(entry["pivot"], 0.0f, 1.0f);
    }
    if (entry.has("position")) {
        rect.anchoredPosition = pair(entry["position"], -canvasLimit, canvasLimit);
    }
    if (entry.has("size")) {
        rect.sizeDelta = pair(entry["size"], -canvasLimit, canvasLimit);
    }
}

void placeObjects(eng::Scene& scene, const DataField& objects) {
    for (const std::string& path : objects.keys()) {
        const DataField entry = objects[path];
        eng::GameObject& object = objectAt(scene, entry, path);
        auto* rect = object.getComponent<eng::RectTransform>();
        // An existing RectTransform is reused, so fields the entry omits keep what was set
        // earlier.
        readPlacement(entry, rect != nullptr ? *rect : object.addComponent<eng::RectTransform>());
    }
}

} // namespace

void placeUi(eng::Scene& scene, std::string_view sceneName) {
    const DataField root = DataFile::load(uiLayoutFile).root();
    const DataField screen = root["scenes"][sceneName];
    for (const DataField& canvas : screen["canvases"].elements()) {
        eng::GameObject& object = objectAt(scene, canvas, canvas.text());
        if (object.getComponent<eng::Canvas>() == nullptr) {
            object.addComponent<eng::Canvas>();
        }
    }
    if (screen.has("uses")) {
        for (const DataField& group : screen["uses"].elements()) {
            placeObjects(scene, root["groups"][group.text()]);
        }
    }
    if (screen.has("objects")) {
        placeObjects(scene, screen["objects"]);
    }
}

} // namespace content
