#pragma once
// Where the retained UI shows. This engine's UI objects carry no rectangles
// of their own, so the picture lays them out: every shown element (image,
// button, text, slider on an active object) takes one row, in scene order,
// indented by its depth under its canvas (the root object it belongs to);
// rows run down the screen and go on in a new column when one is full. A
// text under a button is that button's label. Coordinates are screen pixels
// (eng::Screen), origin at the top-left, y down, as the immediate-mode GUI's.
#include "engine/core/Math.h"
#include "engine/core/Rect.h"
#include "engine/ui/Image.h"

#include <initializer_list>
#include <memory>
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
};

struct UiMetrics {
    static constexpr float rowHeight = 40.0f; // at the default screen height
    static constexpr float rowGap = 8.0f;
    static constexpr float indent = 32.0f;
    static constexpr float columnWidth = 420.0f;
    static constexpr float margin = 24.0f;
};

// The shown UI of these scenes (null ones skipped), in drawing order: later
// boxes lie over earlier ones.
std::vector<UiBox> layOutUi(std::initializer_list<const Scene*> scenes);

// The button a click at this screen point reaches: the topmost box under the
// point, when that box is a button that can be clicked; else none.
Button* buttonAt(const std::vector<UiBox>& boxes, Vec2 point);

} // namespace eng
