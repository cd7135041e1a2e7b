/*
 * Assembles the objects of the consent scene, and of a privacy-policy panel that other scenes can
 * also request. The behaviour sits in components: buttons are bound to member functions of a
 * controller, and the controller gets pointers to the panels it works with. buildConsentScene
 * makes the canvas and the controller first, because both helpers hang their objects on that
 * canvas and the consent buttons need the controller to exist.
 */
#include "content/ConsentScene.h"

#include "content/AdPlacements.h"
#include "content/SceneKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsConsentFirstController.h"
#include "game/ads/GameId.h"
#include "game/ads/PelmoraAds.h"
#include "game/ads/PrivacyPolicyAd.h"
#include "game/ads/Privacy_PolicyUIText.h"
#include "game/menus/privacypolicy.h"

#include <string>

namespace content {
namespace {

eng::GameObject& addPicturePanel(eng::Scene& scene, eng::GameObject& canvas, std::string name,
                                 bool active) {
    eng::GameObject& panel = addPanel(scene, &canvas, std::move(name), active);
    panel.addComponent<eng::Image>().setEnabled(false); // enabled once its picture arrives
    return panel;
}

// The panels here all start inactive, so building them puts nothing on screen. The three picture
// panels are handed to the controller through its fields, while the buttons carry the controller
// itself as their target.
void addConsentPanels(eng::Scene& scene, eng::GameObject& canvas,
                      AdsConsentFirstController& consent) {
    eng::GameObject& untick = addPicturePanel(scene, canvas, "consentad_untickpanel", false);
    addButton<&AdsConsentFirstController::On_tickbutton>(scene, untick, "TickBtn", consent);
    eng::GameObject& tick = addPicturePanel(scene, canvas, "consenttad_tickpanel", false);
    addButton<&AdsConsentFirstController::On_Untickbutton>(scene, tick, "UntickBtn", consent);
    addButton<&AdsConsentFirstController::On_consentokbutton>(scene, tick, "OkBtn", consent);
    consent.consentad_untickpanel = &untick;
    consent.consenttad_tickpanel = &tick;
    consent.UserSplash = &addPicturePanel(scene, canvas, "UserSplash", false);
    // Changing one's mind later: withdraw, or agree from the settings.
    eng::GameObject& settings = addPanel(scene, &canvas, "ConsentSettings", false);
    addButton<&AdsConsentFirstController::On_withdraw>(scene, settings, "WithdrawBtn", consent);
    addButton<&AdsConsentFirstController::On_consentokMainbutton>(scene, settings, "AgreeBtn",
                                                                  consent);
}

} // namespace

void addPrivacyPolicy(eng::Scene& scene, eng::GameObject& canvas) {
    // The toggle, the text component and both buttons belong to this holder and not to the view,
    // so hiding the view leaves the open button usable.
    eng::GameObject& holder = scene.createObject("PrivacyPolicy", &canvas);
    auto& toggle = holder.addComponent<privacypolicy>();
    eng::GameObject& view = addPanel(scene, &holder, "PrivacyScroll", false);
    addBackdrop(view, PageBackdrop);
    addPlacement<PrivacyPolicyAd>(view, "privacy");
    auto& text = scene.createObject("PolicyText", &view).addComponent<eng::Text>();
    holder.addComponent<Privacy_PolicyUIText>().privacyUI.emplace_back(&text);
    toggle.scrollview = &view;
    toggle.crossbt =
        &addButton<&privacypolicy::OnExitButtonClicked>(scene, holder, "CloseBtn", toggle);
    // The close button is a sibling of the view, so the view's inactive state does not cover it
    // and it has to be hidden separately to match the closed panel.
    toggle.crossbt->setActive(false);
    toggle.privacyButton =
        &addButton<&privacypolicy::OnPrivacyButtonClicked>(scene, holder, "OpenBtn", toggle);
}

void buildConsentScene(eng::Scene& scene) {
    addMainCamera(scene);
    eng::GameObject& canvas = scene.createObject("Canvas");
    scene.createObject("GameId").addComponent<GameId>().gameid = adsGameFolder();
    eng::GameObject& ads = scene.createObject("Ads");
    ads.addComponent<PelmoraAds>();
    // The facade has an object to itself, so keeping it across loads does not keep the canvas or
    // the controller too.
    eng::dontDestroyOnLoad(ads);
    auto& consent =
        scene.createObject("ConsentController").addComponent<AdsConsentFirstController>();
    addConsentPanels(scene, canvas, consent);
    addPrivacyPolicy(scene, canvas);
}

} // namespace content
