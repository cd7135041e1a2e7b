/*
 * Gives the menu screens their common steps: click sounds, scene loads, card unlocking and error
 * lines. Setup mistakes are logged through reportScreenError and the screen carries on. The
 * unlocking helpers skip bad entries silently because screens call them from update, while
 * reportBadCards is meant to run once at start.
 */
#include "game/menus/MenuScreen.h"

#include "engine/log/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

// Keeps a counter usable as a loop bound: with 10 entries, 12 gives 10 and -1 gives 0.
int boundedCount(const SceneObjects& entries, int count) {
    return std::clamp(count, 0, static_cast<int>(entries.size()));
}

// Gives nullptr both for an unset entry and for an object without a button.
eng::Button* buttonOf(const eng::Ref<eng::GameObject>& entry) {
    const eng::GameObject* object = entry.get();
    return object != nullptr ? object->getComponent<eng::Button>() : nullptr;
}

// The overlay is found by position, not by name: it must stay the card's first child, or another
// child would be hidden on unlocking.
eng::GameObject* lockOf(const eng::Ref<eng::GameObject>& card) {
    const eng::GameObject* object = card.get();
    return object != nullptr && !object->children().empty() ? object->children().front() : nullptr;
}

} // namespace

void reportScreenError(const eng::Behaviour& screen, std::string_view problem) {
    eng::Debug::logError(std::string(screen.typeName()) + " on '" + screen.gameObject().path() +
                         "': " + std::string(problem));
}

void playClick(const eng::Behaviour& screen, const eng::AudioClip& clip) {
    if (auto* source = screen.getComponent<eng::AudioSource>()) {
        source->playOneShot(clip);
        return;
    }
    reportScreenError(screen, "no audio source to play the click " + clip.name);
}

void loadSceneBeside(const eng::Behaviour& screen, int step) {
    const eng::SceneManager::ActiveScene loaded = eng::SceneManager::getActiveScene();
    const int target = loaded.buildIndex + step;
    // Valid positions run from 0 to the scene count minus 1. With 5 scenes, a step of +1 from
    // position 4 gives 5, which is reported and not loaded.
    if (target < 0 || target >= eng::SceneManager::sceneCountInBuildSettings()) {
        reportScreenError(screen, "no scene at build position " + std::to_string(target) + ", " +
                                      std::to_string(step) + " from \"" + loaded.name +
                                      "\"; nothing loaded");
        return;
    }
    eng::SceneManager::loadScene(target);
}

void loadSceneNamed(const eng::Behaviour& screen, std::string_view name) {
    try {
        eng::SceneManager::loadScene(name);
    } catch (const std::out_of_range& error) {
        // Only the out_of_range error is turned into a log line; another exception type would
        // reach the caller.
        reportScreenError(screen, std::string(error.what()) + "; nothing loaded");
    }
}

// Only ever opens cards: those past the count are left as they are, so a lower count does not lock
// anything again.
void unlockCards(const SceneObjects& cards, int count) {
    const int open = boundedCount(cards, count);
    for (int i = 0; i < open; ++i) {
        const eng::Ref<eng::GameObject>& card = cards[static_cast<std::size_t>(i)];
        if (eng::Button* button = buttonOf(card)) {
            button->interactable = true;
        }
        if (eng::GameObject* lock = lockOf(card)) {
            lock->setActive(false);
        }
    }
}

// The variant for entries without a lock overlay; no child object is touched.
void enableButtons(const SceneObjects& entries, int count) {
    const int open = boundedCount(entries, count);
    for (int i = 0; i < open; ++i) {
        if (eng::Button* button = buttonOf(entries[static_cast<std::size_t>(i)])) {
            button->interactable = true;
        }
    }
}

void reportBadCards(const eng::Behaviour& screen, const SceneObjects& cards, bool withLock) {
    if (cards.empty()) {
        reportScreenError(screen, "no level entries are set");
        return;
    }
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const std::string entry = "entry " + std::to_string(i);
        // The checks run from the most basic fault to the least, so an entry gets at most one
        // error, and path() is called only on an entry that is set.
        if (!cards[i]) {
            reportScreenError(screen, entry + " is not set");
        } else if (buttonOf(cards[i]) == nullptr) {
            reportScreenError(screen, entry + " ('" + cards[i]->path() + "') has no button");
        } else if (withLock && lockOf(cards[i]) == nullptr) {
            reportScreenError(screen, entry + " ('" + cards[i]->path() + "') has no lock overlay");
        }
    }
}
