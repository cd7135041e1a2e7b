#pragma once
// Small helpers the scene builders share.
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

#include <string>
#include <string_view>
#include <vector>

namespace content {

// The click every menu button plays first.
inline const eng::AudioClip ButtonClick{"ButtonClick"};

// "Main Camera", tagged "MainCamera", with an audio source.
eng::GameObject& addMainCamera(eng::Scene& scene);
// A camera plus a canvas with one caption text.
void addCaptionedCamera(eng::Scene& scene, std::string_view caption);
// An object under `parent` (or at the root), active or not.
eng::GameObject& addPanel(eng::Scene& scene, eng::GameObject* parent, std::string name,
                          bool active = true);
// A screen's controller object: the behaviour T on an object with the audio
// source its buttons' clicks play on.
template <class T> T& addScreen(eng::Scene& scene, std::string name) {
    eng::GameObject& holder = scene.createObject(std::move(name));
    holder.addComponent<eng::AudioSource>();
    return holder.addComponent<T>();
}
// A button object wired to one operation of `target`, named as text; a name
// the target lacks fails the scene's build.
eng::GameObject& addButton(eng::Scene& scene, eng::GameObject& parent, std::string name,
                           eng::Behaviour& target, std::string operation,
                           std::vector<eng::Value> args = {});
// The same with the operation checked by the compiler:
// addButton<&GameManager1::StartGame>(scene, canvas, "PlayButton", manager).
template <auto Operation>
eng::GameObject& addButton(eng::Scene& scene, eng::GameObject& parent, std::string name,
                           eng::Behaviour& target, std::vector<eng::Value> args = {}) {
    eng::GameObject& button = scene.createObject(std::move(name), &parent);
    button.addComponent<eng::Button>().bind<Operation>(target, std::move(args));
    return button;
}
// Backdrops that cover the screen beneath a panel, so the panel reads on its
// own and a click on it reaches nothing below: dimmed for a dialog over a
// screen still in view, opaque for a page of its own.
inline constexpr eng::Color DimBackdrop{0.0f, 0.0f, 0.0f, 0.6f};
inline constexpr eng::Color PageBackdrop{0.09f, 0.13f, 0.2f, 1.0f};
void addBackdrop(eng::GameObject& panel, eng::Color colour);
// A locked list entry: its button starts not interactable and its first child
// is the lock overlay, which the list hides once the entry opens.
void lockEntry(eng::Scene& scene, eng::GameObject& entry);

} // namespace content
