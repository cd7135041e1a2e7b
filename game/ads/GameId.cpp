/*
 * On awake, logs the folder name before storing it in the preferences.
 */
#include "game/ads/GameId.h"

#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"
#include "game/ads/AdsKeys.h"

void GameId::awake() {
    eng::Debug::log(gameid);
    eng::PlayerPrefs::setString(AdsKeys::GameId, gameid);
}
