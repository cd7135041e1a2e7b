#pragma once
// Build position 0: the consent and splash screens. On the first run the
// player ticks and confirms the ad consent; every run then shows the splash
// for 6 s and moves on to the main menu. The pictures and the privacy text
// come from the game's folder of the streaming-assets area. The scene's ad
// facade is kept across loads, so the SDK is set up once per run, before any
// screen asks for a banner.
namespace eng {
class GameObject;
class Scene;
} // namespace eng

namespace content {

void buildConsentScene(eng::Scene& scene);

// A privacy-policy panel on `canvas`: its open button, the text view (hidden
// until opened) that shows the deciphered policy, and its close button.
void addPrivacyPolicy(eng::Scene& scene, eng::GameObject& canvas);

} // namespace content
