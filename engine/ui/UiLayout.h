#pragma once
// Where the retained UI shows. Every shown element (image, button, text,
// slider on an active object) under a Canvas takes the rectangle its
// RectTransform gives inside its parent's (an object without one fills its
// parent), scaled from canvas units to the screen. A text under a button is
// that button's label, drawn on the button. Elements under no canvas have no
// placement: they take one row each, in scene order, indented by depth, rows
// running down the screen and on in a new column when one is full.
// Coordinates are screen pixels (eng::Screen), origin at the top-left, y
// down, as the immediate-mode GUI's.
#include "engine/core/Math.h"
#include "engine/core/Rect.h"
#include "engine/ui/Image.h"

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class Button;
class GameObject;
class Scene;
class Sprite;

struct UiBox {
    enum class Kind { Image, Button, Text, Slider };
    Kind kind = Kind::Image;
    const GameObject* object = nullptr;
    Rect rect;
    std::string text;                     // a button's label or a text's content
    Color colour;                         // an image's
    std::shared_ptr<const Sprite> sprite; // an image's, when it has one
    float fill = 0.0f;                    // a slider's value through its range, 0 to 1
    bool interactable = true;             // a button's
    bool placed = false;                  // at its canvas rectangle, not in the flowing rows
};

// The rows of elements without placement.
struct UiMetrics {
    static constexpr float rowHeight = 40.0f; // at the default screen height
    static constexpr float rowGap = 8.0f;
    static constexpr float indent = 32.0f;
    static constexpr float columnWidth = 420.0f;
    static constexpr float margin = 24.0f;
};

// The shown UI of these scenes (null ones skipped), in drawing order: depth
// first in scene order, so a child lies over its parent and a later sibling
// over an earlier one.
std::vector<UiBox> layOutUi(std::initializer_list<const Scene*> scenes);

// The screen rectangle of an object under a canvas, shown or not; none for
// an object under no canvas.
std::optional<Rect> screenRectOf(const GameObject& object);

// The button a click at this screen point reaches, looking down from the
// topmost box under it: texts let the click through; a button takes it, and
// so does a button for any image or slider inside it (its icon or its lock);
// any other image or slider (a panel, a dimmed backdrop) stops it. A button
// that cannot be clicked takes the click and does nothing: none.
Button* buttonAt(const std::vector<UiBox>& boxes, Vec2 point);

} // namespace eng
