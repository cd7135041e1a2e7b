#pragma once
// A move-to tween: eases its object's position from where it stands when the
// tween begins to the target axes of an option table, over a time, in scaled
// time. The option table's keys:
//   "x", "y", "z"  target coordinates (numbers); axes left out stay free
//   "time"         seconds to the target (a number >= 0; default 1)
//   "islocal"      true: move the local position; false (default): the world one
//   "easeType"     the curve by number (see Ease.h; default linear)
// An object runs one move-to at a time: a new one replaces the running one
// and starts from where the object stands. A bad table (an unknown key, a
// value of the wrong kind, a bad number) logs an error naming the object and
// the key, and no tween starts.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "kits/tween/Ease.h"

#include <initializer_list>
#include <string_view>
#include <variant>

namespace kits::tween {

class Tween : public eng::BehaviourOf<Tween> {
public:
    using OptionValue = std::variant<bool, int, float, double>;
    struct Option {
        std::string_view key;
        OptionValue value;
    };

    // Starts a move-to on `target`; the tween component it runs on, or
    // nullptr when the table was refused.
    static Tween* moveTo(eng::GameObject& target, std::initializer_list<Option> options);

    bool running() const { return running_; }
    float duration() const { return duration_; }
    EaseType easeType() const { return ease_; }
    bool isLocal() const { return local_; }

    void update() override;

private:
    // The table read into a move; false (with the error logged) when refused.
    struct Move;
    static bool read(const eng::GameObject& target, std::initializer_list<Option> options,
                     Move& move);
    void begin(const Move& move);
    eng::Vec3 position() const;
    void place(float progress);

    eng::Vec3 from_{0.0f, 0.0f, 0.0f};
    eng::Vec3 to_{0.0f, 0.0f, 0.0f};
    bool axes_[3] = {false, false, false};
    float duration_ = 1.0f;
    float elapsed_ = 0.0f;
    EaseType ease_ = EaseType::linear;
    bool local_ = false;
    bool running_ = false;
};

} // namespace kits::tween
