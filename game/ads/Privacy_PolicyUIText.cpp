/*
 * Fills a list of text widgets from one static string that the instances share. On start a screen
 * does nothing, shows the string already held, or claims the load by setting `check` and then
 * starts it; the load's callback stores the text and shows it.
 */
#include "game/ads/Privacy_PolicyUIText.h"

#include "engine/core/Statics.h"
#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/SceneManager.h"
#include "game/ads/AdsKeys.h"
#include "game/ads/PolicyLoad.h"
#include "game/ads/StreamingFolder.h"

#include <optional>

namespace {

constexpr int ConsentSceneBuildIndex = 0;
constexpr std::string_view PrivacyEndLine = "PrivacyEnd";

// The two are reset together: an emptied `result` with `check` still true would leave later
// screens blank, since none would load again.
const bool registered = eng::Statics::registerReset([] {
    Privacy_PolicyUIText::result.clear();
    Privacy_PolicyUIText::check = false;
});

} // namespace

void Privacy_PolicyUIText::start() {
    if (eng::SceneManager::getActiveScene().buildIndex == ConsentSceneBuildIndex) {
        if (check || eng::PlayerPrefs::getInt(AdsKeys::ConsentAd) != 0) {
            return;
        }
    } else if (check) {
        loadtext_to_ui();
        return;
    }
    check = true;
    load();
}

void Privacy_PolicyUIText::load() {
    const std::optional<std::string> folder = StreamingFolder::gameFolder(*this);
    if (!folder) {
        return;
    }
    filePath = loadPolicy(*this, *folder, [this](const std::string& policy) {
        result = policy;
        loadtext_to_ui();
    });
}

void Privacy_PolicyUIText::loadtext_to_ui() {
    for (std::size_t i = 0; i < privacyUI.size(); ++i) {
        if (eng::Text* text = privacyUI[i].get()) {
            text->text = result;
        } else {
            // An unset entry is reported by its index and passed over, so the texts after it are
            // still filled.
            eng::Debug::logError(location() + ": privacyUI entry " + std::to_string(i) +
                                 " is not set");
        }
    }
}

void Privacy_PolicyUIText::PrivacyEnd() {
    eng::Debug::log(PrivacyEndLine);
}

const eng::Operations& Privacy_PolicyUIText::operations() const {
    using Self = Privacy_PolicyUIText;
    static const eng::Operations table{
        eng::operation<&Self::loadtext_to_ui>(),
        eng::operation<&Self::PrivacyEnd>(),
        eng::operation<&Self::OnPrivacyClick>(),
    };
    return table;
}
