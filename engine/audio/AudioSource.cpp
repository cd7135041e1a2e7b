/*
 * Sound requests are logged here instead of being played: play(), stop() and playOneShot() all
 * pass through record(), which adds the clip's name and the current time. The playing flag follows
 * play and stop, while one-shots leave it alone. Enabling may start playback by way of play(), but
 * disabling clears the flag without logging a stop.
 */
#include "engine/audio/AudioSource.h"

#include "engine/time/Time.h"

#include <unordered_set>

namespace eng {
namespace {
// Clip names are few; each is stored once so recording never allocates after
// a clip's first use.
std::string_view interned(const std::string& name) {
    // The events' string views point into this set. Its elements keep their address when it grows
    // and none is erased, so the views stay valid.
    static std::unordered_set<std::string> names;
    auto known = names.find(name);
    return known != names.end() ? *known : *names.insert(name).first;
}
} // namespace

AudioSource::AudioSource(const AudioSource& other)
    : BehaviourOf<AudioSource>(other), clip(other.clip), playOnAwake(other.playOnAwake),
      loop(other.loop), volume(other.volume), pitch(other.pitch) {}

void AudioSource::record(Kind kind, const std::string& clipName) {
    // Reserving the full history once means the push below never reallocates.
    if (events_.capacity() < historyLimit) {
        events_.reserve(historyLimit);
    }
    if (events_.size() == historyLimit) {
        // At 256 events the oldest 128 go together, so the remaining ones are shifted once per 128
        // records instead of on every one.
        events_.erase(events_.begin(), events_.begin() + historyLimit / 2);
    }
    events_.push_back(Event{kind, interned(clipName), Time::timeAsDouble()});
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
            out.emplace_back(e.clip);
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
