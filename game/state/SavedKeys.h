#pragma once
// The integer keys the game keeps in the preferences store, and the rule that
// opens the next level after a win.
#include <string_view>

namespace SavedKeys {

inline constexpr std::string_view Tank1 = "Tank1";
inline constexpr std::string_view Tank2 = "Tank2";
inline constexpr std::string_view Tank3 = "Tank3";
inline constexpr std::string_view Tank4 = "Tank4";
inline constexpr std::string_view LevelOpen = "LevelOpen";
inline constexpr std::string_view Mode = "Mode";
inline constexpr std::string_view Enviroment = "Enviroment";
inline constexpr std::string_view RateSeen = "RateSeen";
inline constexpr std::string_view Rated = "Rated";
inline constexpr std::string_view InventoryStoredToLoad = "InventoryStoredToLoad";
inline constexpr std::string_view onfail = "onfail";

// After winning level `levelIndex`: opens the next level of its group, but only
// when the level won is the most recently opened one.
void advanceLevelCounters(int levelIndex);

} // namespace SavedKeys
