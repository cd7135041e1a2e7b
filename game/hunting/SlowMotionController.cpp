/*
 * Serves slow-motion requests from a static list whose front entry stays in place while it is
 * being served. The AddSlowMotion overloads fill in defaults and go through add(), nextRequest()
 * claims the controller, InitSlowMotion() starts the routine, and finish() removes the front entry
 * and moves on to the next. canSlowMotion is false from the claim until finish(), which keeps
 * delays and freezes from overlapping.
 */
#include "game/hunting/SlowMotionController.h"

#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "game/hunting/ActionCamraControl.h"
#include "kits/fpskit/PlayerTime.h"

#include <utility>

namespace {
const bool registered = eng::Statics::registerReset([] {
    SlowMotionController::canSlowMotion = true;
    SlowMotionController::slowMotionList.clear();
    SlowMotionController::resetFreeze();
});

// The hold stays on while ActionCamraControl reports a flight, so the end of a freeze does not cut
// it off.
void releasePlayerTime() {
    if (!ActionCamraControl::flightRunning()) {
        kits::fpskit::PlayerTime::hold(false);
    }
}
} // namespace

// A new scene's controller starts with an empty queue, free to serve: a
// freeze cut short by a scene change must not block the queue for good.
void SlowMotionController::awake() {
    that = this;
    slowMotionList.clear();
    canSlowMotion = true;
    freezing_ = false;
}

// A controller destroyed in mid-freeze may not reach the release in SlowMotion(), so the player's
// time is released here.
void SlowMotionController::onDestroy() {
    if (freezing_) {
        freezing_ = false;
        releasePlayerTime();
    }
}

void SlowMotionController::AddSlowMotion(float pDesiredFreezeDuration, float pDesiredTimeScale) {
    add({{}, 0.0f, pDesiredFreezeDuration, pDesiredTimeScale, 1.0f, {}});
}

void SlowMotionController::AddSlowMotion(float pDesiredFreezeDuration, float pDesiredTimeScale,
                                         std::string pIdentifier) {
    add({std::move(pIdentifier), 0.0f, pDesiredFreezeDuration, pDesiredTimeScale, 1.0f, {}});
}

void SlowMotionController::AddSlowMotion(float pDesiredFreezeDuration, float pDesiredTimeScale,
                                         float pDelay) {
    add({{}, pDelay, pDesiredFreezeDuration, pDesiredTimeScale, 1.0f, {}});
}

void SlowMotionController::AddSlowMotion(float pDesiredFreezeDuration, float pDesiredTimeScale,
                                         std::function<void()> pCallback) {
    add({{}, 0.0f, pDesiredFreezeDuration, pDesiredTimeScale, 1.0f, std::move(pCallback)});
}

void SlowMotionController::AddSlowMotion(float pDesiredFreezeDuration, float pDesiredTimeScale,
                                         std::function<void()> pCallback, float pDelay) {
    add({{}, pDelay, pDesiredFreezeDuration, pDesiredTimeScale, 1.0f, std::move(pCallback)});
}

void SlowMotionController::AddSlowMotion(float pDesiredFreezeDuration, float pDesiredTimeScale,
                                         std::function<void()> pCallback, float pDelay,
                                         float pDesiredEndTimeScale) {
    add({{},
         pDelay,
         pDesiredFreezeDuration,
         pDesiredTimeScale,
         pDesiredEndTimeScale,
         std::move(pCallback)});
}

void SlowMotionController::add(SlowMotionClass request) {
    if (!that) {
        eng::Debug::logWarning("SlowMotionController.AddSlowMotion: no SlowMotionController in "
                               "the scene; the slow motion '" +
                               request.identifier + "' is skipped");
        return;
    }
    slowMotionList.push_back(std::move(request));
    nextRequest();
}

void SlowMotionController::nextRequest() {
    SlowMotionController* controller = that.get();
    if (controller == nullptr || !canSlowMotion || slowMotionList.empty()) {
        return;
    }
    // Claimed before the delay, so requests added while this one waits only queue up.
    canSlowMotion = false;
    const float delay = slowMotionList.front().delay;
    if (delay == 0.0f) {
        controller->InitSlowMotion();
    } else {
        controller->invoke<&SlowMotionController::InitSlowMotion>(delay);
    }
}

void SlowMotionController::InitSlowMotion() {
    // The list is public and may have been emptied during the delay; reopening the flag lets a
    // later request start.
    if (slowMotionList.empty()) {
        canSlowMotion = true;
        return;
    }
    // The routine takes the request by value and keeps its own copy, whatever later additions do
    // to the list's storage.
    startRoutine(SlowMotion(slowMotionList.front()));
}

eng::Routine SlowMotionController::SlowMotion(SlowMotionClass request) {
    // Real time is not stretched by the scale: a 2 second freeze at scale 0.1 lasts 2 real
    // seconds, about 0.2 of game time.
    const float endTime = eng::Time::realtimeSinceStartup() + request.desiredFreezeDuration;
    eng::Time::setTimeScale(request.desiredTimeScale);
    freezing_ = true;
    kits::fpskit::PlayerTime::hold(true);
    while (eng::Time::realtimeSinceStartup() < endTime) {
        co_await eng::NextFrame{};
    }
    if (eng::Time::timeScale() == request.desiredTimeScale) {
        eng::Time::setTimeScale(request.desiredEndTimeScale);
    }
    freezing_ = false;
    releasePlayerTime();
    finish(request);
}

void SlowMotionController::finish(const SlowMotionClass& request) {
    // The callback runs with the flag still false and this request, A, still at the front. A
    // request B added from it makes the list A, B and waits; then A is erased and B starts.
    if (request.callback) {
        request.callback();
    }
    // The callback may have cleared the list, and erasing from an empty vector is undefined.
    if (!slowMotionList.empty()) {
        slowMotionList.erase(slowMotionList.begin());
    }
    canSlowMotion = true;
    nextRequest();
}

const eng::Operations& SlowMotionController::operations() const {
    static const eng::Operations table{
        eng::operation<&SlowMotionController::InitSlowMotion>(),
    };
    return table;
}
