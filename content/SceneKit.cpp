/*
 * Creates the small objects the scene builders share in the scene passed in, and returns a
 * reference where the caller has more to nest under the object or wire to it.
 */
#include "content/SceneKit.h"

#include "engine/ui/Text.h"

namespace content {

eng::GameObject& addMainCamera(eng::Scene& scene) {
    eng::GameObject& camera = scene.createObject("Main Camera");
    camera.tag = "MainCamera";
    camera.addComponent<eng::AudioSource>();
    return camera;
}

void addCaptionedCamera(eng::Scene& scene, std::string_view caption) {
    addMainCamera(scene);
    eng::GameObject& canvas = scene.createObject("Canvas");
    eng::GameObject& text = scene.createObject("Caption", &canvas);
    // The text keeps its own copy of the caption, so the view passed in only has to last for this
    // call.
    text.addComponent<eng::Text>().text = std::string(caption);
}

eng::GameObject& addPanel(eng::Scene& scene, eng::GameObject* parent, std::string name,
                          bool active) {
    eng::GameObject& panel = scene.createObject(std::move(name), parent);
    panel.setActive(active);
    return panel;
}

eng::GameObject& addButton(eng::Scene& scene, eng::GameObject& parent, std::string name,
                           eng::Behaviour& target, std::string operation,
                           std::vector<eng::Value> args) {
    eng::GameObject& button = scene.createObject(std::move(name), &parent);
    button.addComponent<eng::Button>().bind(target, std::move(operation), std::move(args));
    return button;
}

void addBackdrop(eng::GameObject& panel, eng::Color colour) {
    panel.addComponent<eng::Image>().color = colour;
}

void lockEntry(eng::Scene& scene, eng::GameObject& entry) {
    // The entry must already carry a Button, as one made by addButton does, because the lookup is
    // used unchecked. Lock an entry before giving it other children, so that the overlay stays its
    // first child.
    entry.getComponent<eng::Button>()->interactable = false;
    addPanel(scene, &entry, "Lock");
}

} // namespace content
