#pragma once
// The names of the game's scenes, as behaviours load them and the build order
// registers them. Written here once; content/ builds a scene under each.
#include <array>
#include <string_view>

namespace SceneNames {

inline constexpr std::string_view Start = "Splash";
inline constexpr std::string_view MainMenu = "MainMenu_Snow";
// The level list stands directly before the gameplay scene in the build order.
inline constexpr std::string_view LevelList = "LevelSelection";
inline constexpr std::string_view SnowGameplay = "Snow_GP";

inline constexpr std::array all{Start, MainMenu, LevelList, SnowGameplay};

} // namespace SceneNames
