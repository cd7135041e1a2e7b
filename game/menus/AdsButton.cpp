/*
 * Ties a click on a screen's own button to one member-function request on the ad facade.
 */
#include "game/menus/AdsButton.h"

#include "game/menus/MenuScreen.h"

#include <string>

eng::Button* listenForAds(const eng::Behaviour& screen, AdsRequest request,
                          std::string_view requestName) {
    auto* button = screen.getComponent<eng::Button>();
    if (button == nullptr) {
        reportScreenError(screen, "no button on its object to call " + std::string(requestName));
        return nullptr;
    }
    // The facade is looked up at click time, so the button can be wired before one exists.
    button->addListener([request] {
        if (PelmoraAds* ads = PelmoraAds::Instance()) {
            (ads->*request)();
        }
    });
    return button;
}
