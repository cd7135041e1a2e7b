/*
 * Looks up an audio source on the caller's own object at each call and plays there, or logs that
 * object's path and the clip's name.
 */
#include "game/flow/OwnSound.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

#include <string>

void playOnOwnSource(const eng::Component& who, const eng::AudioClip& clip) {
    if (auto* source = who.getComponent<eng::AudioSource>()) {
        source->playOneShot(clip);
        return;
    }
    eng::Debug::logWarning(std::string(who.typeName()) + " on '" + who.gameObject().path() +
                           "': no audio source to play " + clip.name);
}
