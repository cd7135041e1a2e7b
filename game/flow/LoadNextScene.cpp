/*
 * Adds one to the active scene's build index, so another scene must follow it.
 */
#include "game/flow/LoadNextScene.h"

#include "engine/scene/SceneManager.h"

void LoadNextScene::start() {
    eng::SceneManager::loadScene(eng::SceneManager::getActiveScene().buildIndex + 1);
}
