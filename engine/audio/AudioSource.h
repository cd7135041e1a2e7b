#pragma once
// Audio sources record what is asked of them, so tests can check the sounds a
// screen makes; playback ignores the time scale.
#include "engine/core/Behaviour.h"

#include <string>
#include <string_view>
#include <vector>

namespace eng {

// A sound asset, known by name.
struct AudioClip {
    std::string name;
    bool assigned() const { return !name.empty(); }
};

class AudioSource final : public BehaviourOf<AudioSource> {
public:
    AudioSource() = default;
    // A copy has the same settings and an empty history.
    AudioSource(const AudioSource& other);

    AudioClip clip;
    bool playOnAwake = false;
    bool loop = false;
    float volume = 1.0f;
    float pitch = 1.0f;

    void playOneShot(const AudioClip& oneShot);
    void play();
    void stop();
    bool isPlaying() const { return playing_; }

    enum class Kind { OneShot, Play, Stop };
    struct Event {
        Kind kind;
        std::string_view clip; // the clip's name, kept for the life of the process
        double time;
    };
    // The most recent requests, oldest first; at most `historyLimit` are kept,
    // so a source that sounds every frame costs no memory once warmed up.
    const std::vector<Event>& events() const { return events_; }
    static constexpr std::size_t historyLimit = 256;
    std::vector<std::string> oneShots() const;

    void onEnable() override;
    void onDisable() override;

private:
    void record(Kind kind, const std::string& clipName);
    std::vector<Event> events_;
    bool playing_ = false;
};

} // namespace eng
