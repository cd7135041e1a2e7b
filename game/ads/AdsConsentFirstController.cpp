/*
 * Chooses at start between asking for advertising consent and going on to the main menu, by the
 * stored ConsentAd value. Picture loads run as routines while the buttons switch the panels. The
 * OK button and a start with consent already stored both end in mainMenuWait, which changes scene
 * after a delay. That stored value ties the parts together: buttons write it, while start and the
 * picture callback read it.
 */
#include "game/ads/AdsConsentFirstController.h"

#include "engine/core/Statics.h"
#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/SceneManager.h"
#include "game/ads/AdsKeys.h"
#include "game/ads/PelmoraAds.h"
#include "game/ads/PictureLoad.h"
#include "game/ads/StreamingFolder.h"

#include <optional>
#include <stdexcept>

namespace {

constexpr float MainMenuDelay = 6.0f;
constexpr int MainMenuBuildIndex = 1;
constexpr int SplashBannerIndex = 0;

const bool registered =
    eng::Statics::registerReset([] { AdsConsentFirstController::firstcount = 0; });

// A first run and a withdrawn consent look the same here, since both read 0.
bool consentGiven() {
    return eng::PlayerPrefs::getInt(AdsKeys::ConsentAd) != 0;
}

} // namespace

void AdsConsentFirstController::start() {
    // Every address is read here, as each load starts; a bad "GameId" skips them all.
    const std::optional<std::string> folder = StreamingFolder::gameFolder(*this);
    // Dereferences folder without testing it, so call this only inside an if (folder) branch.
    auto address = [&folder](std::string_view file) {
        return StreamingFolder::requestAddress(*folder, file);
    };
    if (!consentGiven()) {
        if (folder) {
            // Loaded although hidden just below, so the picture can be ready when OK shows the
            // splash.
            imagePath2 = address(GameFiles::UserSplash);
            startPictureLoad(imagePath2, UserSplash);
        }
        UserSplash->setActive(false);
        if (folder) {
            imagePath1 = address(GameFiles::ConsentS1);
            startPictureLoad(imagePath1, consentad_untickpanel, true);
            imagePath2 = address(GameFiles::ConsentS2);
            startPictureLoad(imagePath2, consenttad_tickpanel);
        }
        return;
    }
    consentad_untickpanel->setActive(false);
    if (folder) {
        imagePath2 = address(GameFiles::UserSplash);
        startPictureLoad(imagePath2, UserSplash);
    }
    startRoutine(mainMenuWait());
}

// showWhenNoConsent reveals consentad_untickpanel, not the panel passed in; the two coincide in
// the one call that sets it.
void AdsConsentFirstController::startPictureLoad(const std::string& address,
                                                 const eng::Ref<eng::GameObject>& panel,
                                                 bool showWhenNoConsent) {
    std::function<void()> whenLoaded;
    if (showWhenNoConsent) {
        whenLoaded = [this] {
            // Asked again once the picture has loaded: if OK stored 1 meanwhile, the panel must
            // not reappear during the splash.
            if (!consentGiven()) {
                consentad_untickpanel->setActive(true);
            }
        };
    }
    startRoutine(loadPicture(location(), address, panel, std::move(whenLoaded)));
}

eng::Routine AdsConsentFirstController::mainMenuWait() {
    UserSplash->setActive(true);
    consentad_untickpanel->setActive(false);
    consenttad_tickpanel->setActive(false);
    if (PelmoraAds* ads = PelmoraAds::Instance()) {
        ads->ShowSmartBanner(SplashBannerIndex);
    }
    co_await eng::WaitForSeconds{MainMenuDelay};
    // An std::out_of_range ends the routine with one error line and the current scene stays; other
    // exceptions are not caught here.
    try {
        eng::SceneManager::loadScene(MainMenuBuildIndex);
    } catch (const std::out_of_range& error) {
        eng::Debug::logError(location() + ": " + error.what() + "; the main menu is not loaded");
    }
}

void AdsConsentFirstController::playClick() {
    eng::AudioSource* source = getComponent<eng::AudioSource>();
    if (source != nullptr && buttonSound.assigned()) {
        source->playOneShot(buttonSound);
    }
}

void AdsConsentFirstController::On_tickbutton() {
    playClick();
    consenttad_tickpanel->setActive(true);
    consentad_untickpanel->setActive(false);
}

void AdsConsentFirstController::On_Untickbutton() {
    playClick();
    consenttad_tickpanel->setActive(false);
    consentad_untickpanel->setActive(true);
}

void AdsConsentFirstController::On_consentokbutton() {
    playClick();
    UserSplash->setActive(true);
    consentad_untickpanel->setActive(false);
    consenttad_tickpanel->setActive(false);
    // Stored before the wait starts, so a picture finishing during those 6 seconds finds consent
    // given and leaves the panel hidden.
    eng::PlayerPrefs::setInt(AdsKeys::ConsentAd, 1);
    startRoutine(mainMenuWait());
}

// Storing 0 makes the next start take the consent branch; the current panels stay as they are.
void AdsConsentFirstController::On_withdraw() {
    playClick();
    eng::PlayerPrefs::setInt(AdsKeys::ConsentAd, 0);
}

// Unlike On_consentokbutton, this only records consent: no panel changes and no scene wait starts.
void AdsConsentFirstController::On_consentokMainbutton() {
    playClick();
    eng::PlayerPrefs::setInt(AdsKeys::ConsentAd, 1);
}

// Built on the first call and shared by every instance; a new button handler must be added to be
// listed.
const eng::Operations& AdsConsentFirstController::operations() const {
    using Self = AdsConsentFirstController;
    static const eng::Operations table{
        eng::operation<&Self::On_tickbutton>(),          eng::operation<&Self::On_Untickbutton>(),
        eng::operation<&Self::On_consentokbutton>(),     eng::operation<&Self::On_withdraw>(),
        eng::operation<&Self::On_consentokMainbutton>(),
    };
    return table;
}
