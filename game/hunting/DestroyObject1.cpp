/*
 * Gives an object a limited life that starts anew at each enable: after timetodistroy, Recycle
 * silences it and either destroys it or returns it to the pool. ID decides which, and whoever
 * spawns the object must set it before the timer fires.
 */
#include "game/hunting/DestroyObject1.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Statics.h"
#include "engine/log/Log.h"
#include "kits/fpskit/ObjectPool.h"

#include <string>

namespace {
const bool registered = eng::Statics::registerReset([] { DestroyObject1::Playcheck = false; });

void enableAudio(const eng::GameObject& object, bool enabled) {
    if (auto* audio = object.getComponent<eng::AudioSource>()) {
        audio->setEnabled(enabled);
    }
}
} // namespace

void DestroyObject1::onEnable() {
    invoke<&DestroyObject1::Recycle>(timetodistroy);
    eng::Debug::log(enabledText);
}

void DestroyObject1::update() {
    // Playcheck is shared by all instances. The first whose update sees it turns on its own audio
    // and clears it.
    if (Playcheck) {
        playaudio();
        Playcheck = false;
    }
}

void DestroyObject1::playaudio() {
    enableAudio(gameObject(), true);
}

void DestroyObject1::Recycle() {
    // Switched off first, so a pooled object does not come back with its sound enabled.
    enableAudio(gameObject(), false);
    if (ID == 0) {
        eng::destroy(gameObject(), destroyDelay);
        eng::Debug::log(std::to_string(ID) + "  " + gameObject().name);
        return;
    }
    kits::fpskit::ObjectPool* pool = kits::fpskit::ObjectPool::instance.get();
    if (pool == nullptr) {
        // Nowhere to return it: it goes as an unpooled one would.
        eng::Debug::logError(location() + ": no object pool to take it back into pool index " +
                             std::to_string(ID) + "; destroying it instead");
        ID = 0;
        eng::destroy(gameObject(), destroyDelay);
        return;
    }
    pool->recycle(gameObject(), ID);
    // Cleared so that an old index is not carried into the next use; left at 0, the object would
    // be destroyed next time.
    ID = 0;
    eng::Debug::log(std::string(recycledText) + gameObject().name);
}

const eng::Operations& DestroyObject1::operations() const {
    using Self = DestroyObject1;
    static const eng::Operations table{
        eng::operation<&Self::Recycle>(),
        eng::operation<&Self::playaudio>(),
    };
    return table;
}
