/*
 * Resolves the game's folder, then starts two loads from it that do not wait for each other: the
 * policy text into a static string and the splash picture into a scene object.
 */
#include "game/ads/PrivacyTextGetter.h"

#include "engine/core/Statics.h"
#include "game/ads/AdsKeys.h"
#include "game/ads/PictureLoad.h"
#include "game/ads/PolicyLoad.h"
#include "game/ads/StreamingFolder.h"

#include <optional>

namespace {

const bool registered =
    eng::Statics::registerReset([] { PrivacyTextGetter::privacy_Content.clear(); });

} // namespace

void PrivacyTextGetter::onloadprivacycontent() {
    const std::optional<std::string> folder = StreamingFolder::gameFolder(*this);
    // Without a folder neither load starts, and text already in `privacy_Content` stays.
    if (!folder) {
        return;
    }
    imagePath = StreamingFolder::requestAddress(*folder, GameFiles::UserSplash);
    filePath =
        loadPolicy(*this, *folder, [](const std::string& policy) { privacy_Content = policy; });
    startRoutine(loadPicture(location(), imagePath, G_loadingsplash));
}

const eng::Operations& PrivacyTextGetter::operations() const {
    static const eng::Operations table{
        eng::operation<&PrivacyTextGetter::onloadprivacycontent>(),
    };
    return table;
}
