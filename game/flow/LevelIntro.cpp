/*
 * Enabling the component prepares the camera, shows the ToEnable objects and schedules EndIt,
 * which undoes the showing and calls InitObjeiveMech on the tracker. An empty ToEnable entry or an
 * absent tracker is logged and the remaining steps still run.
 */
#include "game/flow/LevelIntro.h"

#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "game/flow/ObjectiveHandler.h"

#include <string>

void LevelIntro::onEnable() {
    snapCamera();
    showIntroObjects(true);
    invoke<&LevelIntro::EndIt>(delay);
}

void LevelIntro::snapCamera() {
    eng::GameObject* placeholder = CamDummie.get();
    // The camera turns when DontRotate is true, and keeps its rotation when the flag is false or
    // no placeholder is assigned.
    if (placeholder != nullptr && DontRotate) {
        Cam->transform().setRotation(placeholder->transform().rotation());
    }
}

void LevelIntro::showIntroObjects(bool active) {
    for (std::size_t i = 0; i < ToEnable.size(); ++i) {
        if (eng::GameObject* object = ToEnable[i].get()) {
            object->setActive(active);
        } else {
            eng::Debug::logError("LevelIntro on '" + gameObject().path() + "': ToEnable[" +
                                 std::to_string(i) + "] has no object");
        }
    }
}

void LevelIntro::EndIt() {
    showIntroObjects(false);
    if (ObjectiveHandler* tracker = ObjectiveHandler::instance.get()) {
        tracker->InitObjeiveMech();
    } else {
        eng::Debug::logError("LevelIntro on '" + gameObject().path() +
                             "': the scene has no ObjectiveHandler to start");
    }
    // Comes last because the lines above still use this component.
    eng::destroy(*this);
}

const eng::Operations& LevelIntro::operations() const {
    static const eng::Operations table{
        eng::operation<&LevelIntro::EndIt>(),
    };
    return table;
}
