#pragma once
// An animator: plays states (clips) by name and holds float and bool
// parameters. There is no playback; what is asked is recorded so tests can
// check it. An animator that is disabled (or on an inactive object) takes no
// calls: it records nothing, changes nothing and logs nothing. Parameters are
// known by name alone; a bool reads as 0 or 1 through getFloat and a float as
// true when not 0 through getBool. A float that is not a number is refused
// with an error naming the object and the parameter; the value stays.
//
// Every call recorded carries the scaled time and the frame it was made in.
//
// Clips: play(clip) starts a clip at once, crossFade(clip, seconds) fades to
// it (it is the current clip from the call on; the fade length is recorded),
// playQueued(clip) starts it at once when nothing plays and otherwise waits
// until the clips ahead of it end. A clip plays until another replaces it or
// stop() ends it; stop() starts the next queued clip, if any. play and
// crossFade leave the queue as it is. Every clip call is kept, in order, in
// clipCalls().
#include "engine/core/Behaviour.h"

#include <cstdint>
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
    void crossFade(std::string_view clip, float seconds = 0.25f);
    void playQueued(std::string_view clip);
    // Ends the current clip; the first queued clip, if any, takes its place.
    void stop();
    // The clip is the one playing now (the one faded to, during a fade).
    bool isPlaying(std::string_view clip) const;
    bool isPlaying() const { return !currentState_.empty(); }
    // The current clip or state; empty when none plays.
    const std::string& currentState() const { return currentState_; }
    // Clips waiting for the current one to end, next first.
    const std::vector<std::string>& queuedClips() const { return queued_; }
    // The most recently played states, oldest first; at most `historyLimit`
    // are kept, so an animator played every frame costs no memory once warm.
    const std::vector<std::string>& playedStates() const { return playedStates_; }

    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const; // 0 when never set
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const; // false when never set

    // Every parameter ever set, with its value now, in the order each was
    // first set; a bool holds 0 or 1.
    struct Parameter {
        std::string_view name; // kept for the life of the process
        float value;
        bool isBool;
    };
    const std::vector<Parameter>& parameters() const { return parameters_; }

    // Every parameter set, oldest first, bounded like the states.
    struct ParameterCall {
        std::string_view name; // kept for the life of the process
        float value;           // a bool as 0 or 1
        bool isBool;
        double time; // scaled seconds
        std::uint64_t frame;
    };
    const std::vector<ParameterCall>& parameterCalls() const { return parameterCalls_; }

    // Every clip call, oldest first, bounded like the states. play() is
    // recorded here as well as in playedStates().
    enum class ClipCall : std::uint8_t { Play, CrossFade, PlayQueued, Stop };
    struct ClipCallRecord {
        ClipCall call = ClipCall::Play;
        std::string clip;  // empty for Stop
        float seconds = 0; // the fade length of a CrossFade
        double time = 0;   // scaled seconds
        std::uint64_t frame = 0;
    };
    const std::vector<ClipCallRecord>& clipCalls() const { return clipCalls_; }

    static constexpr std::size_t historyLimit = 256;

private:
    const Parameter* find(std::string_view name) const;
    bool recording(std::string_view what) const;
    void setParameter(std::string_view name, float value, bool isBool);
    void recordClip(ClipCall call, std::string_view clip, float seconds);

    std::string currentState_;
    std::vector<std::string> playedStates_;
    std::vector<Parameter> parameters_;
    std::vector<ParameterCall> parameterCalls_;
    std::vector<std::string> queued_;
    std::vector<ClipCallRecord> clipCalls_;
};

} // namespace eng
