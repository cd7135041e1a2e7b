#include "app/Jitter.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <numeric>
#include <optional>
#include <random>
#include <string>

namespace app {
namespace {

// splitmix64's finaliser: spreads a seed and a step's index over all bits,
// so neighbouring seeds and steps draw unrelated numbers.
std::uint64_t mixed(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

// The draws of one step, from the seed and the step's index alone: a step's
// perturbation does not change when other steps are added or removed. The
// generator's algorithm is fixed by the standard; the mapping to numbers is
// our own, as the library's distributions differ between implementations.
class StepDice {
public:
    StepDice(std::uint64_t seed, std::size_t index)
        : shift_(between(-maxShift, maxShift, seed, index, 0)),
          scale_(between(1.0 - maxScale, 1.0 + maxScale, seed, index, 1)),
          stretch_(between(1.0 - maxStretch, 1.0 + maxStretch, seed, index, 2)) {}

    double shift() const { return shift_; }
    double scale() const { return scale_; }
    double stretch() const { return stretch_; }

private:
    static double between(double low, double high, std::uint64_t seed, std::size_t index,
                          std::uint64_t draw) {
        std::mt19937_64 generator(mixed(seed ^ mixed(index * 3 + draw)));
        const double unit = static_cast<double>(generator() >> 11) * 0x1.0p-53; // [0, 1)
        return low + (high - low) * unit;
    }

    double shift_;
    double scale_;
    double stretch_;
};

const AxisAction* openHold(const ScriptStep& step) {
    const auto* axis = std::get_if<AxisAction>(&step.action);
    return axis != nullptr && axis->value != 0.0f && !axis->until ? axis : nullptr;
}

// Positions in the order of the recorded times, ties in script order.
std::vector<std::size_t> recordedOrder(const std::vector<ScriptStep>& steps) {
    std::vector<std::size_t> order(steps.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return steps[a].at < steps[b].at; });
    return order;
}

// The new times: each step shifted, each hold's end following its start by
// the stretched length, none before the step recorded before it or before 0.
void shiftTimes(std::vector<ScriptStep>& steps, const std::vector<StepDice>& dice) {
    struct Hold {
        std::size_t start;
        double recordedAt;
    };
    std::map<std::string, Hold, std::less<>> holds; // open holds by axis
    double earliest = 0.0;
    for (const std::size_t i : recordedOrder(steps)) {
        ScriptStep& step = steps[i];
        const double recordedAt = step.at;
        double at = recordedAt + dice[i].shift();
        if (const auto* axis = std::get_if<AxisAction>(&step.action)) {
            if (const auto hold = holds.find(axis->axis); hold != holds.end()) {
                const Hold& h = hold->second;
                at = steps[h.start].at + dice[h.start].stretch() * (recordedAt - h.recordedAt);
                holds.erase(hold);
            }
        }
        step.at = std::max(at, earliest);
        earliest = step.at;
        if (const AxisAction* axis = openHold(step)) {
            holds.insert_or_assign(axis->axis, Hold{i, recordedAt});
        }
    }
}

void scaleValue(AxisAction& axis, const StepDice& dice) {
    const double scaled = static_cast<double>(axis.value) * dice.scale();
    axis.value = static_cast<float>(std::clamp(scaled, -1.0, 1.0));
}

eng::Vec2 reach(eng::Vec2 from, eng::Vec2 to, double stretch) {
    const auto factor = static_cast<float>(stretch);
    return {from.x + (to.x - from.x) * factor, from.y + (to.y - from.y) * factor};
}

// A touch reaches further or less far from where its finger came down.
class TouchDrags {
public:
    void stretch(TouchAction& touch, const StepDice& dice) {
        for (eng::ScreenTouch& t : touch.touches) {
            if (t.phase == eng::TouchPhase::Began) {
                strokes_.insert_or_assign(t.fingerId, Stroke{t.position, dice.stretch()});
            } else if (const auto stroke = strokes_.find(t.fingerId); stroke != strokes_.end()) {
                t.position = reach(stroke->second.origin, t.position, stroke->second.stretch);
            }
        }
    }

private:
    struct Stroke {
        eng::Vec2 origin;
        double stretch;
    };
    std::map<int, Stroke> strokes_;
};

// The pointer reaches further or less far from where its button went down,
// up to where it lets go; moves with the button up are left as they are.
class PointerDrag {
public:
    void stretch(PointerAction& pointer, const StepDice& dice) {
        if (!held_ && pointer.down == true) {
            held_ = true;
            origin_ = pointer.position;
            stretch_ = dice.stretch();
            return;
        }
        if (held_) {
            pointer.position = reach(origin_, pointer.position, stretch_);
            held_ = pointer.down != false;
        }
    }

private:
    bool held_ = false;
    eng::Vec2 origin_{0.0f, 0.0f};
    double stretch_ = 1.0;
};

void perturbInputs(std::vector<ScriptStep>& steps, const std::vector<StepDice>& dice) {
    TouchDrags touches;
    PointerDrag pointer;
    for (const std::size_t i : recordedOrder(steps)) {
        ScriptAction& action = steps[i].action;
        if (auto* axis = std::get_if<AxisAction>(&action)) {
            scaleValue(*axis, dice[i]);
        } else if (auto* touch = std::get_if<TouchAction>(&action)) {
            touches.stretch(*touch, dice[i]);
        } else if (auto* press = std::get_if<PointerAction>(&action)) {
            pointer.stretch(*press, dice[i]);
        }
    }
}

} // namespace

std::vector<ScriptStep> jittered(std::vector<ScriptStep> steps, std::uint64_t seed) {
    std::vector<StepDice> dice;
    dice.reserve(steps.size());
    for (const ScriptStep& step : steps) {
        dice.emplace_back(seed, step.index);
    }
    perturbInputs(steps, dice);
    shiftTimes(steps, dice);
    return steps;
}

} // namespace app
