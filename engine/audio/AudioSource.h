#pragma once
// Audio sources record what is asked of them, so tests can check the sounds a
// screen makes; playback ignores the time scale.
#include "engine/core/Behaviour.h"

#include <string>
#include <vector>

namespace eng {

// A sound asset, known by name.
struct AudioClip {
    std::string name;
    bool assigned() const { return !name.empty(); }
};

class AudioSource final : public BehaviourOf<AudioSource> {
public:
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
        std::string clip;
        double time;
    };
    const std::vector<Event>& events() const { return events_; }
    std::vector<std::string> oneShots() const;

    void onEnable() override;
    void onDisable() override;

private:
    void record(Kind kind, const std::string& clipName);
    std::vector<Event> events_;
    bool playing_ = false;
};

} // namespace eng
