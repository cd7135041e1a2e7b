#pragma once
// An animator: plays states by name and holds float and bool parameters. There
// is no playback; what is asked is recorded so tests can check it. An
// animator that is disabled (or on an inactive object) takes no calls: it
// records nothing, changes nothing and logs nothing. Parameters are known by
// name alone; a bool reads as 0 or 1 through getFloat and a float as true
// when not 0 through getBool.
#include "engine/core/Behaviour.h"

#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Animator final : public BehaviourOf<Animator> {
public:
    Animator() = default;
    // A copy has the same parameters and state and an empty history.
    Animator(const Animator& other);

    void play(std::string_view state);
    const std::string& currentState() const { return currentState_; }
    // The most recently played states, oldest first; at most `historyLimit`
    // are kept, so an animator played every frame costs no memory once warm.
    const std::vector<std::string>& playedStates() const { return playedStates_; }

    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const; // 0 when never set
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const; // false when never set

    // Every parameter set, oldest first, bounded like the states.
    struct ParameterCall {
        std::string_view name; // kept for the life of the process
        float value;           // a bool as 0 or 1
        bool isBool;
    };
    const std::vector<ParameterCall>& parameterCalls() const { return parameterCalls_; }

    static constexpr std::size_t historyLimit = 256;

private:
    struct Parameter {
        std::string_view name;
        float value;
        bool isBool;
    };
    const Parameter* find(std::string_view name) const;
    bool recording(std::string_view what) const;
    void setParameter(std::string_view name, float value, bool isBool);

    std::string currentState_;
    std::vector<std::string> playedStates_;
    std::vector<Parameter> parameters_;
    std::vector<ParameterCall> parameterCalls_;
};

} // namespace eng
