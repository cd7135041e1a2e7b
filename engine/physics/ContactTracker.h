#pragma once
// Which collider pairs touch, step to step. Each step's touching pairs are
// compared with the last step's: new ones enter, lasting ones stay, the rest
// exit. Colliders are named by their slot in the world.
#include "engine/core/Math.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

// One pair touching at this step, as the world found it.
struct Touch {
    int a = -1; // the lower slot
    int b = -1;
    bool trigger = false;
    std::uint8_t pointCount = 0;
    std::array<Vec3, 4> points{};
    Vec3 velocityA{0};
    Vec3 velocityB{0};

    void addPoint(Vec3 p) {
        if (pointCount < points.size()) {
            points[pointCount++] = p;
        }
    }
};

enum class ContactPhase : std::uint8_t { Enter, Stay, Exit };

struct ContactEvent {
    ContactPhase phase = ContactPhase::Enter;
    Touch touch;
    // Scene order of the two colliders, for sending events in scene order.
    std::uint64_t orderA = 0;
    std::uint64_t orderB = 0;
};

class ContactTracker {
public:
    ContactTracker();

    // This step's touches (any order, duplicates merged) against the last
    // step's pairs; appends the events to `events` in slot order.
    void update(std::vector<Touch>& touches, std::vector<ContactEvent>& events);
    // The exits of every pair with a slot in `gone`, which leave the record.
    void endPairsOf(const std::vector<int>& gone, std::vector<ContactEvent>& events);
    std::size_t touching() const { return pairs_.size(); }
    void clear() { pairs_.clear(); }

private:
    struct Pair {
        int a;
        int b;
        bool trigger;
    };
    static bool before(const Pair& x, const Pair& y);
    static Pair pairOf(const Touch& t) { return Pair{t.a, t.b, t.trigger}; }
    // The pair's exit, with no points.
    static void addExit(const Pair& p, std::vector<ContactEvent>& events);
    void mergeDuplicates(std::vector<Touch>& touches);

    std::vector<Pair> pairs_; // sorted
    std::vector<Pair> next_;
};

} // namespace eng
