/*
 * Turns one table entry into a running countdown. start picks the limit for the current level and
 * decides whether the level is timed at all; from then on update takes off the frame's time,
 * handles expiry once and writes the clock text. The three static flags are shared state: the
 * countdown obeys isGamePaused and raises the other two. starton_failtime rearms an expired
 * countdown and relies on start having run first.
 */
#include "game/flow/TimeController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "game/flow/GameManager1.h"
#include "game/state/GlobalScripts.h"

#include <cmath>
#include <cstdint>

namespace {
// The flags are static and outlive a scene's controller, so initialising this constant registers a
// function that puts them back to false.
const bool registered = eng::Statics::registerReset([] {
    TimeController::isTimeOver = false;
    TimeController::isGamePaused = false;
    TimeController::isAttackMode = false;
});

constexpr float FailureDelay = 5.0f;
constexpr float ExtraTime = 10.0f;
constexpr float AttackModeAfter = 10.0f;

std::string where(const TimeController& timer) {
    return "TimeController on '" + timer.gameObject().path() + "'";
}
} // namespace

void TimeController::clearFlags() {
    isAttackMode = false;
    isTimeOver = false;
    isGamePaused = false;
}

void TimeController::start() {
    // The index is copied once, so a later change of CurrLevelIndex does not disturb the countdown
    // already running.
    remainder = GlobalScripts::CurrLevelIndex;
    timed = readLimit();
    clearFlags();
    checkIt = false;
}

// Takes the limit of the current level from the table; a level the table does
// not cover, or a negative limit, is reported and left without a countdown.
bool TimeController::readLimit() {
    const auto entries = timeToCompleteLevels.size();
    // With three entries, indices 0 to 2 pass, while -1 and 3 are reported.
    if (remainder < 0 || static_cast<std::size_t>(remainder) >= entries) {
        eng::Debug::logError(where(*this) + ": level index " + std::to_string(remainder) +
                             " has no entry in timeToCompleteLevels (length " +
                             std::to_string(entries) + "); no countdown");
        return false;
    }
    limit = timeToCompleteLevels[static_cast<std::size_t>(remainder)];
    if (limit < 0) {
        eng::Debug::logError(where(*this) + ": timeToCompleteLevels[" + std::to_string(remainder) +
                             "] is " + std::to_string(limit) +
                             " s, a time limit cannot be negative; no countdown");
        return false;
    }
    timeToCompleteLevel = static_cast<float>(limit);
    return true;
}

void TimeController::update() {
    if (!timed) {
        return;
    }
    // Taken before the step, so the first frame shows the full limit and the expiring frame still
    // shows the last value that was not negative.
    const float shown = timeToCompleteLevel;
    countDown();
    if (timeToCompleteLevel < 0.0f && !isTimeOver) {
        timeOut();
    }
    timecounterText->text = display(shown);
}

void TimeController::countDown() {
    // At exactly 0 one more step is taken, which carries the value below zero and lets update see
    // the expiry. After that it stands still, at most one frame's step under zero.
    if (timeToCompleteLevel >= 0.0f && !isGamePaused) {
        timeToCompleteLevel -= eng::Time::deltaTime();
    }
    // Compares time left with the limit less ten seconds: a limit of 60 raises the flag once 50 or
    // less is left.
    if (timeToCompleteLevel <= static_cast<float>(limit) - AttackModeAfter) {
        isAttackMode = true;
    }
}

// Marked first, so a missing caption or controller is reported once, not
// every frame.
void TimeController::timeOut() {
    isTimeOver = true;
    showCaption();
    requestFailure();
}

void TimeController::showCaption() {
    eng::Text& caption = *TimeUptext;
    if (eng::GameObject* panel = caption.gameObject().parent()) {
        panel->setActive(true);
    } else {
        eng::Debug::logWarning(where(*this) + ": the caption '" + caption.gameObject().path() +
                               "' has no panel above it to show");
    }
    // Written with or without a panel, so a missing parent costs only the activation.
    caption.text = TimeUpCaption;
}

void TimeController::requestFailure() {
    if (GameManager1* manager = GameManager1::instance.get()) {
        manager->OnFailAfter(FailureDelay);
        return;
    }
    eng::Debug::logError(where(*this) + ": time is up but the scene has no GameManager1 to fail");
}

// Clearing isTimeOver is what lets update call timeOut again. The flags are cleared even on a
// level without a countdown, before the early return.
void TimeController::starton_failtime() {
    clearFlags();
    checkIt = false;
    if (!timed) {
        eng::Debug::logWarning(where(*this) + ": level index " + std::to_string(remainder) +
                               " has no countdown to extend");
        return;
    }
    timeToCompleteLevel = ExtraTime;
}

std::string TimeController::display(float secondsLeft) {
    // Whole numbers truncated toward zero; 64 bits, as a limit near the
    // largest int does not fit an int once it is a float.
    const auto minutes = static_cast<std::int64_t>(std::fabs(secondsLeft / 60.0f));
    // 75.9 gives 1 minute and 75 % 60 = 15 seconds, "01:15". After expiry a value such as -0.01
    // truncates to 0 and reads "00:00".
    const auto seconds = static_cast<std::int64_t>(secondsLeft) % 60;
    return "0" + std::to_string(minutes) + ":" + (seconds <= 9 ? "0" : "") +
           std::to_string(seconds);
}

const eng::Operations& TimeController::operations() const {
    static const eng::Operations table{
        eng::operation<&TimeController::starton_failtime>(),
    };
    return table;
}
