#include "engine/anim/Animator.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <functional>
#include <set>

namespace eng {
namespace {

// Parameter names are few; each is stored once so a call never allocates
// after a name's first use.
std::string_view interned(std::string_view name) {
    static std::set<std::string, std::less<>> names;
    auto known = names.find(name);
    return known != names.end() ? *known : *names.emplace(name).first;
}

// Appends to a history kept at `limit` entries by dropping the oldest.
template <class T> T& nextSlot(std::vector<T>& history, std::size_t limit) {
    if (history.capacity() < limit) {
        history.reserve(limit);
    }
    if (history.size() < limit) {
        return history.emplace_back();
    }
    // Rotating keeps every entry's storage, so a full history allocates nothing.
    std::rotate(history.begin(), history.begin() + 1, history.end());
    return history.back();
}

} // namespace

Animator::Animator(const Animator& other)
    : BehaviourOf<Animator>(other), currentState_(other.currentState_),
      parameters_(other.parameters_) {}

bool Animator::recording(std::string_view what) const {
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
}

const Animator::Parameter* Animator::find(std::string_view name) const {
    const auto found = std::find_if(parameters_.begin(), parameters_.end(),
                                    [name](const Parameter& p) { return p.name == name; });
    return found != parameters_.end() ? &*found : nullptr;
}

void Animator::setParameter(std::string_view name, float value, bool isBool) {
    if (!recording(name)) {
        return;
    }
    const auto known = std::find_if(parameters_.begin(), parameters_.end(),
                                    [name](const Parameter& p) { return p.name == name; });
    if (known != parameters_.end()) {
        known->value = value;
        known->isBool = isBool;
    } else {
        parameters_.push_back(Parameter{interned(name), value, isBool});
    }
    nextSlot(parameterCalls_, historyLimit) = ParameterCall{interned(name), value, isBool};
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
