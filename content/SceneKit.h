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
// A button object wired to one operation of `target`.
eng::GameObject& addButton(eng::Scene& scene, eng::GameObject& parent, std::string name,
                           eng::Behaviour& target, std::string operation,
                           std::vector<eng::Value> args = {});

} // namespace content
