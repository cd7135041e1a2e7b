#pragma once
// Small helpers the scene builders share.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"

#include <string>
#include <string_view>

namespace content {

// "Main Camera", tagged "MainCamera", with an audio source.
eng::GameObject& addMainCamera(eng::Scene& scene);
// A camera plus a canvas with one caption text.
void addCaptionedCamera(eng::Scene& scene, std::string_view caption);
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

} // namespace content
