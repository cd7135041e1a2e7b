#include "engine/ui/UiLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Screen.h"
#include "engine/ui/Button.h"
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

bool labelsAButton(const GameObject& object) {
    const Transform* parent = object.transform().parent();
    return parent != nullptr && shown(parent->gameObject().getComponent<Button>());
}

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
        if (y_ + row > static_cast<float>(Screen::height()) && y_ > top()) {
            y_ = top();
            column_ += 1.0f;
        }
        const float x = UiMetrics::margin * scale_ + column_ * UiMetrics::columnWidth * scale_ +
                        static_cast<float>(depth) * UiMetrics::indent * scale_;
        const float right =
            UiMetrics::margin * scale_ + (column_ + 1.0f) * UiMetrics::columnWidth * scale_;
        box.rect = Rect{x, y_, std::max(right - UiMetrics::margin * scale_ - x, 1.0f),
                        UiMetrics::rowHeight * scale_};
        y_ += row;
        boxes_.push_back(std::move(box));
    }
    std::vector<UiBox> take() { return std::move(boxes_); }

private:
    float top() const { return UiMetrics::margin * scale_; }

    float scale_;
    float y_ = UiMetrics::margin * (static_cast<float>(Screen::height()) / Screen::defaultHeight);
    float column_ = 0.0f;
    std::vector<UiBox> boxes_;
};

void layOutTree(const GameObject& object, int depth, Flow& flow) {
    if (!object.activeInHierarchy() || object.destroyPending()) {
        return;
    }
    if (std::optional<UiBox> box = boxOf(object)) {
        flow.place(std::move(*box), depth);
    }
    for (const GameObject* child : object.children()) {
        layOutTree(*child, depth + 1, flow);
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
            layOutTree(*root, 0, flow);
        }
    }
    return flow.take();
}

Button* buttonAt(const std::vector<UiBox>& boxes, Vec2 point) {
    for (auto box = boxes.rbegin(); box != boxes.rend(); ++box) {
        if (!box->rect.contains(point.x, point.y)) {
            continue;
        }
        if (box->kind != UiBox::Kind::Button) {
            return nullptr;
        }
        auto* button = const_cast<GameObject*>(box->object)->getComponent<Button>();
        return button != nullptr && button->canBeClicked() ? button : nullptr;
    }
    return nullptr;
}

} // namespace eng
