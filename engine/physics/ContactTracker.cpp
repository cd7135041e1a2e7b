/*
 * Turns each step's touching pairs into enter, stay and exit events by walking them alongside the
 * pairs kept from the step before. Both lists are sorted by the same key, so one pass is enough,
 * and the new list then becomes the record. Pairs can also be ended between steps, which takes
 * them out of the record so that they do not exit twice.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>
#include <tuple>

namespace eng {

ContactTracker::ContactTracker() {
    pairs_.reserve(256);
    next_.reserve(256);
}

bool ContactTracker::before(const Pair& x, const Pair& y) {
    // The trigger flag is part of the key: a pair whose flag changes exits as one kind and enters
    // as the other.
    return std::tie(x.a, x.b, x.trigger) < std::tie(y.a, y.b, y.trigger);
}

void ContactTracker::addExit(const Pair& p, std::vector<ContactEvent>& events) {
    ContactEvent e;
    e.phase = ContactPhase::Exit;
    e.touch.a = p.a;
    e.touch.b = p.b;
    e.touch.trigger = p.trigger;
    events.push_back(e);
}

void ContactTracker::mergeDuplicates(std::vector<Touch>& touches) {
    std::sort(touches.begin(), touches.end(),
              [](const Touch& x, const Touch& y) { return before(pairOf(x), pairOf(y)); });
    std::size_t kept = 0;
    for (std::size_t i = 0; i < touches.size(); ++i) {
        // In a sorted list "not before" means equal, so the points join the kept touch, whose
        // velocities stand.
        if (kept > 0 && !before(pairOf(touches[kept - 1]), pairOf(touches[i]))) {
            for (std::uint8_t p = 0; p < touches[i].pointCount; ++p) {
                touches[kept - 1].addPoint(touches[i].points[p]);
            }
            continue;
        }
        touches[kept++] = touches[i];
    }
    touches.resize(kept);
}

void ContactTracker::update(std::vector<Touch>& touches, std::vector<ContactEvent>& events) {
    mergeDuplicates(touches);
    next_.clear();
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < pairs_.size() || j < touches.size()) {
        // With (1,2) and (3,4) recorded and (1,2) and (2,5) touching, this gives stay, enter
        // (2,5), exit (3,4).
        if (j == touches.size() || (i < pairs_.size() && before(pairs_[i], pairOf(touches[j])))) {
            addExit(pairs_[i++], events);
            continue;
        }
        const bool lasting = i < pairs_.size() && !before(pairOf(touches[j]), pairs_[i]);
        events.push_back(
            ContactEvent{lasting ? ContactPhase::Stay : ContactPhase::Enter, touches[j], 0, 0});
        next_.push_back(pairOf(touches[j]));
        i += lasting ? 1 : 0;
        ++j;
    }
    pairs_.swap(next_);
}

void ContactTracker::endPairsOf(const std::vector<int>& gone, std::vector<ContactEvent>& events) {
    auto isGone = [&gone](int slot) {
        return std::find(gone.begin(), gone.end(), slot) != gone.end();
    };
    std::erase_if(pairs_, [&](const Pair& p) {
        if (!isGone(p.a) && !isGone(p.b)) {
            return false;
        }
        addExit(p, events);
        return true;
    });
}

} // namespace eng
