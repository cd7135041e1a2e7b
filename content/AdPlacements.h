#pragma once
// The ads of the screens: one ad facade per scene that shows ads, and the
// placement behaviours on screens, panels and loading overlays, each with the
// scene index content/data/ads.json gives its screen.
#include <string>
#include <string_view>

namespace eng {
class GameObject;
class Scene;
} // namespace eng

namespace content {

// The scene index of a screen named in content/data/ads.json ("mainMenu", ...).
int adSceneIndex(std::string_view screen);

// The name of the game's folder in the streaming-assets area.
std::string adsGameFolder();

// The SDK's store addresses, once at startup.
void configureAds();

// An object "Ads" carrying the scene's facade.
void addAdsFacade(eng::Scene& scene);

// A screen's own banner (and, where the behaviour says, an interstitial) shown
// when `holder` is; the behaviour is T with its sceneIndex set for `screen`.
template <class T> T& addPlacement(eng::GameObject& holder, std::string_view screen);

// A dialog panel's banner and interstitial, replaced by `underneath`'s banner
// when the panel closes.
void addPanelAds(eng::GameObject& panel, std::string_view screen, std::string_view underneath);

} // namespace content
