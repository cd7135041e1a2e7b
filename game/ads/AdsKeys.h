#pragma once
// The preferences keys of the consent, splash and privacy screens, and the
// files they read from this game's folder of the streaming-assets area.
#include <string_view>

namespace AdsKeys {

// Text: the name of this game's folder, written by GameId.
inline constexpr std::string_view GameId = "GameId";
// Int, absent reads 0: 1 once the player has agreed to advertising.
inline constexpr std::string_view ConsentAd = "ConsentAd";

} // namespace AdsKeys

namespace GameFiles {

inline constexpr std::string_view UserSplash = "UserSplash.jpg";
inline constexpr std::string_view ConsentS1 = "ConsentS1.jpg";
inline constexpr std::string_view ConsentS2 = "ConsentS2.jpg";
inline constexpr std::string_view UserContent = "UserContent.txt";

} // namespace GameFiles
