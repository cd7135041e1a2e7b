/*
 * Applies each call to an animator's current clip, queue and parameters, then logs it in bounded
 * histories. The mutating calls first pass a gate, recording() or, in stop(), the same active
 * check, so a refused call leaves both state and history alone. Clip calls end in recordClip and
 * parameter calls in setParameter, and both take their record from nextSlot. Parameter names are
 * views into one process-wide set filled by interned(), so records and copied animators can hold
 * them without owning text.
 */
#include "engine/anim/Animator.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

namespace eng {
namespace {

// Parameter names are few; each is stored once so a call never allocates
// after a name's first use.
std::string_view interned(std::string_view name) {
    // A set's nodes never move, so views handed out earlier stay valid as names are added.
    // std::less<> lets find take the view without building a string.
    static std::set<std::string, std::less<>> names;
    auto known = names.find(name);
    return known != names.end() ? *known : *names.emplace(name).first;
}

// Appends to a history kept at `limit` entries by dropping the oldest.
template <class T> T& nextSlot(std::vector<T>& history, std::size_t limit) {
    // Reserving the whole limit at once means the history never reallocates while it fills.
    if (history.capacity() < limit) {
        history.reserve(limit);
    }
    if (history.size() < limit) {
        return history.emplace_back();
    }
    // Rotating keeps every entry's storage, so a full history allocates nothing.
    std::rotate(history.begin(), history.begin() + 1, history.end());
    // Once full, this is the former oldest entry with its old contents still in it, so the caller
    // must overwrite every field. At a limit of 256, call 257 reuses the slot of call 1.
    return history.back();
}

} // namespace

// The histories are left out of the initialisers on purpose and start empty.
Animator::Animator(const Animator& other)
    : BehaviourOf<Animator>(other), currentState_(other.currentState_),
      parameters_(other.parameters_), queued_(other.queued_) {}

bool Animator::recording(std::string_view what) const {
    // Tested before the name, so a disabled animator stays silent even when given an empty one.
    if (!isActiveAndEnabled()) {
        return false;
    }
    if (what.empty()) {
        Debug::logError("Animator on '" + gameObject().path() + "': a name is needed, not \"\"");
        return false;
    }
    return true;
}

void Animator::play(std::string_view state) {
    if (!recording(state)) {
        return;
    }
    currentState_.assign(state);
    nextSlot(playedStates_, historyLimit).assign(state);
    recordClip(ClipCall::Play, state, 0.0f);
}

void Animator::crossFade(std::string_view clip, float seconds) {
    if (!recording(clip)) {
        return;
    }
    // The clip still changes when the length is refused: -1 logs an error and the fade is recorded
    // with 0 seconds. The isfinite test is needed because NaN < 0 is false.
    if (!std::isfinite(seconds) || seconds < 0.0f) {
        Debug::logError("Animator.crossFade on '" + gameObject().path() + "': the fade length " +
                        std::to_string(seconds) + " is not a number of at least 0; 0 is used");
        seconds = 0.0f;
    }
    currentState_.assign(clip);
    recordClip(ClipCall::CrossFade, clip, seconds);
}

void Animator::playQueued(std::string_view clip) {
    if (!recording(clip)) {
        return;
    }
    // Three outcomes: an idle animator starts the clip, a busy one queues it, and a full queue
    // returns before recordClip, so a refused clip leaves no record.
    if (currentState_.empty()) {
        currentState_.assign(clip);
    } else if (queued_.size() < historyLimit) {
        queued_.emplace_back(clip);
    } else {
        Debug::logError("Animator.playQueued on '" + gameObject().path() +
                        "': " + std::to_string(historyLimit) + " clips already wait; \"" +
                        std::string(clip) + "\" is not queued");
        return;
    }
    recordClip(ClipCall::PlayQueued, clip, 0.0f);
}

void Animator::stop() {
    if (!isActiveAndEnabled()) {
        return;
    }
    // With "a" playing and "b", "c" queued, the current clip becomes "b" and "c" stays queued.
    // With nothing queued the state is cleared. The call is recorded even if nothing was playing.
    if (queued_.empty()) {
        currentState_.clear();
    } else {
        currentState_ = std::move(queued_.front());
        queued_.erase(queued_.begin());
    }
    recordClip(ClipCall::Stop, {}, 0.0f);
}

bool Animator::isPlaying(std::string_view clip) const {
    // An idle animator's state is the empty string, so without the first test an empty name would
    // count as playing.
    return !clip.empty() && currentState_ == clip;
}

// Fills every field, since the slot may still hold an old record; assign lets the clip text reuse
// that slot's storage.
void Animator::recordClip(ClipCall call, std::string_view clip, float seconds) {
    ClipCallRecord& record = nextSlot(clipCalls_, historyLimit);
    record.call = call;
    record.clip.assign(clip);
    record.seconds = seconds;
    record.time = Time::timeAsDouble();
    record.frame = Time::frameCount();
}

// The pointer is into parameters_ and holds only until a new parameter is added.
const Animator::Parameter* Animator::find(std::string_view name) const {
    const auto found = std::find_if(parameters_.begin(), parameters_.end(),
                                    [name](const Parameter& p) { return p.name == name; });
    return found != parameters_.end() ? &*found : nullptr;
}

void Animator::setParameter(std::string_view name, float value, bool isBool) {
    if (!recording(name)) {
        return;
    }
    // Only setFloat can get here with such a value, as setBool passes 0 or 1; hence the name in
    // the message.
    if (!std::isfinite(value)) {
        Debug::logError("Animator.setFloat on '" + gameObject().path() + "': \"" +
                        std::string(name) + "\" = " + std::to_string(value) +
                        " is not a number; the value stays");
        return;
    }
    const auto known = std::find_if(parameters_.begin(), parameters_.end(),
                                    [name](const Parameter& p) { return p.name == name; });
    if (known != parameters_.end()) {
        // The last setter decides the kind: setBool on a name first set by setFloat turns it into
        // a bool.
        known->value = value;
        known->isBool = isBool;
    } else {
        // The caller's view may not outlive the call, so the interned one is stored.
        parameters_.push_back(Parameter{interned(name), value, isBool});
    }
    nextSlot(parameterCalls_, historyLimit) =
        ParameterCall{interned(name), value, isBool, Time::timeAsDouble(), Time::frameCount()};
}

void Animator::setFloat(std::string_view name, float value) {
    setParameter(name, value, false);
}

float Animator::getFloat(std::string_view name) const {
    const Parameter* p = find(name);
    return p != nullptr ? p->value : 0.0f;
}

void Animator::setBool(std::string_view name, bool value) {
    setParameter(name, value ? 1.0f : 0.0f, true);
}

bool Animator::getBool(std::string_view name) const {
    const Parameter* p = find(name);
    return p != nullptr && p->value != 0.0f;
}

} // namespace eng
