#pragma once
// The game's scenes in build order: 0 the start screen, 1 the main menu, then
// the level list directly before the gameplay scene.
#include "engine/scene/SceneRegistry.h"

#include <string_view>

namespace content {

inline constexpr std::string_view StartScene = "Splash";
inline constexpr std::string_view MainMenuScene = "MainMenu_Snow";
inline constexpr std::string_view LevelListScene = "LevelSelection";
inline constexpr std::string_view GameplayScene = "Snow_GP";

eng::SceneRegistry buildOrder();

} // namespace content
