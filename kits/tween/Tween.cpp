/*
 * Moves an object to target coordinates given as a table of options. moveTo() reads the whole
 * table into a Move before it touches the target, so a refused table leaves a running tween as it
 * was. begin() then copies the move into the object's Tween component, found or newly added, and
 * update() advances the clock while place() writes the eased position. Reaching progress 1 ends
 * the run; the component stays for the next move.
 */
#include "kits/tween/Tween.h"

#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kits::tween {

// The initial values are the defaults for keys the table leaves out.
struct Tween::Move {
    eng::Vec3 to{0.0f, 0.0f, 0.0f};
    bool axes[3] = {false, false, false};
    float time = 1.0f;
    EaseType ease = EaseType::linear;
    bool local = false;
};

namespace {

void refuse(const eng::GameObject& target, std::string_view key, std::string_view problem) {
    eng::Debug::logError("Tween.moveTo on '" + target.path() + "': option \"" + std::string(key) +
                         "\" " + std::string(problem) + "; the tween does not start");
}

// A number option as a float; nothing for a flag or a value out of float's range.
bool numberOf(const Tween::OptionValue& value, float& out) {
    // get_if matches the exact alternative held, so a bool is not taken for 0 or 1. An int needs
    // no finite check.
    if (const int* i = std::get_if<int>(&value)) {
        out = static_cast<float>(*i);
        return true;
    }
    if (const float* f = std::get_if<float>(&value)) {
        out = *f;
        return std::isfinite(out);
    }
    if (const double* d = std::get_if<double>(&value)) {
        out = static_cast<float>(*d);
        return std::isfinite(out);
    }
    return false;
}

} // namespace

bool Tween::read(const eng::GameObject& target, std::initializer_list<Option> options, Move& move) {
    constexpr std::string_view axisKeys[3] = {"x", "y", "z"};
    // Options are applied in table order, so when a key is repeated with valid values the last one
    // wins.
    for (const Option& option : options) {
        const auto axis = std::find(std::begin(axisKeys), std::end(axisKeys), option.key);
        if (axis != std::end(axisKeys)) {
            // The position in axisKeys is also the component index: "y" gives 1, used for both the
            // coordinate and its flag.
            const auto index = static_cast<std::size_t>(axis - std::begin(axisKeys));
            if (!numberOf(option.value, move.to[static_cast<int>(index)])) {
                refuse(target, option.key, "needs a finite number");
                return false;
            }
            move.axes[index] = true;
        } else if (option.key == "time") {
            if (!numberOf(option.value, move.time) || move.time < 0.0f) {
                refuse(target, option.key, "needs a finite number of seconds, 0 or more");
                return false;
            }
        } else if (option.key == "islocal") {
            const bool* local = std::get_if<bool>(&option.value);
            if (local == nullptr) {
                refuse(target, option.key, "needs true or false");
                return false;
            }
            move.local = *local;
        } else if (option.key == "easeType") {
            // Only an int is accepted here: 30 selects elasticOut, while 30.0f is refused.
            const int* number = std::get_if<int>(&option.value);
            const auto type = number != nullptr ? easeTypeOf(*number) : std::nullopt;
            if (!type) {
                refuse(target, option.key, "needs the number of a known ease type");
                return false;
            }
            move.ease = *type;
        } else {
            refuse(target, option.key, "is unknown");
            return false;
        }
    }
    return true;
}

Tween* Tween::moveTo(eng::GameObject& target, std::initializer_list<Option> options) {
    Move move;
    if (!read(target, options, move)) {
        return nullptr;
    }
    // Reusing the component is what makes a new move replace the running one instead of competing
    // with it.
    Tween* tween = target.getComponent<Tween>();
    if (tween == nullptr) {
        tween = &target.addComponent<Tween>();
    }
    tween->begin(move);
    return tween;
}

void Tween::begin(const Move& move) {
    // Must be set before position() is called, which reads it to choose between local and world
    // space.
    local_ = move.local;
    from_ = position();
    to_ = move.to;
    std::copy(std::begin(move.axes), std::end(move.axes), std::begin(axes_));
    duration_ = move.time;
    ease_ = move.ease;
    elapsed_ = 0.0f;
    // Set before the zero-time case, because place(1.0f) clears it again; moveTo() then returns a
    // tween that is no longer running. That case also keeps update() from dividing by zero.
    running_ = true;
    if (duration_ <= 0.0f) {
        place(1.0f); // no time to take: at the target at once
    }
}

void Tween::update() {
    if (!running_) {
        return;
    }
    elapsed_ += eng::Time::deltaTime();
    // With a duration of 2 and 2.1 seconds elapsed the ratio is 1.05, capped to 1, which ends the
    // tween.
    place(std::min(1.0f, elapsed_ / duration_));
}

eng::Vec3 Tween::position() const {
    const eng::Transform& t = transform();
    return local_ ? t.localPosition() : t.position();
}

// Only the axes the table named move; the last step lands on the target exactly.
void Tween::place(float progress) {
    const float eased = ease(ease_, progress);
    // Read afresh at each step, so axes the table left out keep whatever other code has set since.
    eng::Vec3 at = position();
    for (int i = 0; i < 3; ++i) {
        if (axes_[i]) {
            // Linear from 2 to 10 at progress 0.25 gives 4. The eased value may exceed 1 with
            // elasticOut, and the position then passes the target. The last step uses the target
            // itself, free of rounding.
            at[i] = progress >= 1.0f ? to_[i] : from_[i] + (to_[i] - from_[i]) * eased;
        }
    }
    eng::Transform& t = transform();
    if (local_) {
        t.setLocalPosition(at);
    } else {
        t.setPosition(at);
    }
    if (progress >= 1.0f) {
        running_ = false;
    }
}

} // namespace kits::tween
