#pragma once
// The names of the game's scenes, as behaviours load them and the build order
// registers them. Written here once; content/ builds a scene under each.
#include <array>
#include <string_view>

namespace SceneNames {

inline constexpr std::string_view Start = "Splash";
inline constexpr std::string_view MainMenu = "MainMenu_Snow";
// The mode list, with the level-group lists on its panels.
inline constexpr std::string_view ModeList = "ModeSelection";
// The snow level list stands directly before the snow gameplay scene.
inline constexpr std::string_view LevelList = "LevelSelection";
inline constexpr std::string_view SnowGameplay = "Snow_GP";
// The gameplay scene of the level groups (the hunting levels).
inline constexpr std::string_view GroupGameplay = "GamePlay";
// The air battle, opened from the mode list.
inline constexpr std::string_view AirCombat = "AirCombat";

inline constexpr std::array all{Start,        MainMenu,      ModeList, LevelList,
                                SnowGameplay, GroupGameplay, AirCombat};

} // namespace SceneNames
