#include "engine/audio/AudioSource.h"

#include "engine/time/Time.h"

namespace eng {

void AudioSource::record(Kind kind, const std::string& clipName) {
    events_.push_back(Event{kind, clipName, Time::timeAsDouble()});
}

void AudioSource::playOneShot(const AudioClip& oneShot) {
    record(Kind::OneShot, oneShot.name);
}

void AudioSource::play() {
    playing_ = true;
    record(Kind::Play, clip.name);
}

void AudioSource::stop() {
    playing_ = false;
    record(Kind::Stop, clip.name);
}

std::vector<std::string> AudioSource::oneShots() const {
    std::vector<std::string> out;
    for (const Event& e : events_) {
        if (e.kind == Kind::OneShot) {
            out.push_back(e.clip);
        }
    }
    return out;
}

void AudioSource::onEnable() {
    if (playOnAwake) {
        play();
    }
}

void AudioSource::onDisable() {
    if (playing_) {
        playing_ = false;
    }
}

} // namespace eng
