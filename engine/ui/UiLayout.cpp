/*
 * Flattens object trees into one list of screen-pixel boxes and answers hit tests against such a
 * list. layOutUi walks each root depth first, handing a Placement down from parent to child;
 * whether there is one decides if a box keeps its canvas rectangle or takes the next row of the
 * Flow that the scenes share. screenRectOf repeats the same placement steps along one object's
 * ancestors. Boxes hold raw object pointers, so buttonAt needs a list whose objects still exist.
 */
#include "engine/ui/UiLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace eng {
namespace {

bool shown(const Behaviour* behaviour) {
    return behaviour != nullptr && behaviour->isActiveAndEnabled();
}

// The text of a button's first shown text below it, else its object's name.
std::string buttonLabel(const GameObject& button) {
    for (const GameObject* child : button.children()) {
        if (const auto* text = child->getComponent<Text>(); shown(text) && !text->text.empty()) {
            return text->text;
        }
    }
    return button.name;
}

// Looks one level up only, to match buttonLabel, which searches direct children: a text two levels
// below a button gets a box of its own.
bool labelsAButton(const GameObject& object) {
    const Transform* parent = object.transform().parent();
    return parent != nullptr && shown(parent->gameObject().getComponent<Button>());
}

// Gives an object at most one box, the first match in the order button, slider, text, image. A
// button with an image on the same object therefore yields the button box alone, without the
// image's colour or sprite.
std::optional<UiBox> boxOf(const GameObject& object) {
    UiBox box;
    box.object = &object;
    if (const auto* button = object.getComponent<Button>(); shown(button)) {
        box.kind = UiBox::Kind::Button;
        box.text = buttonLabel(object);
        box.interactable = button->interactable;
        return box;
    }
    if (const auto* slider = object.getComponent<Slider>(); shown(slider)) {
        box.kind = UiBox::Kind::Slider;
        const float range = slider->maxValue - slider->minValue;
        // A range of zero or less has no usable fraction and shows as empty. From 10 to 30, a
        // value of 15 fills (15 - 10) / 20 = 0.25.
        box.fill = range > 0.0f ? (slider->value() - slider->minValue) / range : 0.0f;
        return box;
    }
    if (const auto* text = object.getComponent<Text>(); shown(text) && !labelsAButton(object)) {
        box.kind = UiBox::Kind::Text;
        box.text = text->text;
        return box;
    }
    if (const auto* image = object.getComponent<Image>(); shown(image)) {
        box.kind = UiBox::Kind::Image;
        box.colour = image->color;
        box.sprite = image->sprite;
        return box;
    }
    return std::nullopt;
}

class Flow {
public:
    Flow() : scale_(static_cast<float>(Screen::height()) / Screen::defaultHeight) {}

    void place(UiBox box, int depth) {
        const float row = (UiMetrics::rowHeight + UiMetrics::rowGap) * scale_;
        // The second test places a box at the top of a column even when it does not fit, so a very
        // low screen does not skip columns. At scale 1 and height 1080, rows start at 24 and step
        // by 48, giving 22 to a column.
        if (y_ + row > static_cast<float>(Screen::height()) && y_ > top()) {
            y_ = top();
            column_ += 1.0f;
        }
        const float x = UiMetrics::margin * scale_ + column_ * UiMetrics::columnWidth * scale_ +
                        static_cast<float>(depth) * UiMetrics::indent * scale_;
        // The right edge belongs to the column, so indenting narrows a row instead of pushing it
        // into the next column. At scale 1 in the first column, depth 1 gives x = 56 and width 444
        // - 24 - 56 = 364; very deep rows stop at 1.
        const float right =
            UiMetrics::margin * scale_ + (column_ + 1.0f) * UiMetrics::columnWidth * scale_;
        box.rect = Rect{x, y_, std::max(right - UiMetrics::margin * scale_ - x, 1.0f),
                        UiMetrics::rowHeight * scale_};
        y_ += row;
        boxes_.push_back(std::move(box));
    }
    void keep(UiBox box) { boxes_.push_back(std::move(box)); }
    std::vector<UiBox> take() { return std::move(boxes_); }

private:
    float top() const { return UiMetrics::margin * scale_; }

    float scale_;
    float y_ = UiMetrics::margin * (static_cast<float>(Screen::height()) / Screen::defaultHeight);
    float column_ = 0.0f;
    std::vector<UiBox> boxes_;
};

Vec2 screenSize() {
    return Vec2{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

// An element's rectangle in its canvas's units, and that canvas's scale.
struct Placement {
    Rect rect;
    float scale = 1.0f;

    Rect onScreen() const {
        return Rect{rect.x * scale, rect.y * scale, rect.width * scale, rect.height * scale};
    }
};

// Where `object` sits given its parent's placement (none outside a canvas):
// a canvas starts afresh at the whole screen.
std::optional<Placement> placementOf(const GameObject& object,
                                     const std::optional<Placement>& parent) {
    if (const auto* canvas = object.getComponent<Canvas>()) {
        const Vec2 screen = screenSize();
        return Placement{canvas->rectFor(screen), canvas->scaleFor(screen)};
    }
    if (!parent) {
        return std::nullopt;
    }
    const auto* rect = object.getComponent<RectTransform>();
    return Placement{rect != nullptr ? rect->rectIn(parent->rect) : parent->rect, parent->scale};
}

// Adds a parent before its children, the order buttonAt reads backwards. The placement is passed
// on even when the object has no box, so a plain grouping object still positions what is below it.
void layOutTree(const GameObject& object, int depth, const std::optional<Placement>& parent,
                Flow& flow) {
    if (!object.activeInHierarchy() || object.destroyPending()) {
        return;
    }
    const std::optional<Placement> placement = placementOf(object, parent);
    if (std::optional<UiBox> box = boxOf(object)) {
        if (placement) {
            box->rect = placement->onScreen();
            box->placed = true;
            flow.keep(std::move(*box));
        } else {
            flow.place(std::move(*box), depth);
        }
    }
    for (const GameObject* child : object.children()) {
        layOutTree(*child, depth + 1, placement, flow);
    }
}

} // namespace

std::vector<UiBox> layOutUi(std::initializer_list<const Scene*> scenes) {
    Flow flow;
    for (const Scene* scene : scenes) {
        if (scene == nullptr) {
            continue;
        }
        for (const GameObject* root : scene->roots()) {
            layOutTree(*root, 0, std::nullopt, flow);
        }
    }
    return flow.take();
}

std::optional<Rect> screenRectOf(const GameObject& object) {
    std::vector<const GameObject*> chain;
    const GameObject* at = &object;
    // Collects the objects below the nearest canvas, innermost first; the loop after it runs in
    // reverse because each rectangle needs its parent's. An object that is itself a canvas leaves
    // the chain empty and gets the whole screen.
    for (; at != nullptr && at->getComponent<Canvas>() == nullptr; at = at->parent()) {
        chain.push_back(at);
    }
    if (at == nullptr) {
        return std::nullopt;
    }
    std::optional<Placement> placement = placementOf(*at, std::nullopt);
    for (auto below = chain.rbegin(); below != chain.rend(); ++below) {
        placement = placementOf(**below, placement);
    }
    return placement->onScreen();
}

Button* buttonAt(const std::vector<UiBox>& boxes, Vec2 point) {
    for (auto box = boxes.rbegin(); box != boxes.rend(); ++box) {
        if (!box->rect.contains(point.x, point.y) || box->kind == UiBox::Kind::Text) {
            continue;
        }
        // The box's own button, else the one it is part of.
        for (const GameObject* o = box->object; o != nullptr; o = o->parent()) {
            auto* button = o->getComponent<Button>();
            // A button that is not shown is passed over and the search goes on upwards; a shown
            // one that is not interactable ends it with none, so an outer button does not get the
            // click.
            if (shown(button)) {
                return button->canBeClicked() ? button : nullptr;
            }
        }
        return nullptr;
    }
    return nullptr;
}

} // namespace eng
