// The order of a turn's timed calls: the scheduler's sort against
// std::stable_sort by (due, order) on random turns whose due times span many
// magnitudes, with ties, at the sizes where the sort changes method.
#include "engine/time/DueSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string_view>
#include <vector>

namespace engine_tests {
namespace {

struct DueSortCall {
    double due;
    std::uint64_t order;
};

// `count` calls in scheduling order; each due time is drawn per `kind`, and
// about one call in `tieEvery` takes the due time of an earlier call.
struct DueSortTurn {
    const char* kind;
    std::size_t count;
    int tieEvery;
};

double dueSortDraw(const char* kind, std::mt19937_64& random) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const std::string_view k(kind);
    if (k == "magnitudes") {
        // From 1e-12 s to 1e12 s, with 0 now and then.
        return random() % 50 == 0 ? 0.0 : std::pow(10.0, -12.0 + 24.0 * unit(random));
    }
    if (k == "wide") {
        // Every finite non-negative double is as likely as any other bit pattern.
        for (;;) {
            const double d = std::bit_cast<double>(random() >> 1);
            if (std::isfinite(d)) {
                return d;
            }
        }
    }
    if (k == "subnormal") {
        return std::numeric_limits<double>::denorm_min() * static_cast<double>(random() % 1000);
    }
    return 600.0 + 0.1 * unit(random); // one busy frame, minutes into a session
}

TEST(DueSortTest, MatchesAStableSortByDueThenOrder) {
    const DueSortTurn turns[] = {
        {"magnitudes", 0, 0},    {"magnitudes", 1, 0},   {"magnitudes", 32, 3},
        {"magnitudes", 33, 3},   {"magnitudes", 257, 5}, {"magnitudes", 5000, 4},
        {"magnitudes", 5000, 0}, {"wide", 40, 0},        {"wide", 3000, 7},
        {"subnormal", 600, 0},   {"frame", 31, 2},       {"frame", 4000, 9},
        {"frame", 4000, 1},
    };
    std::mt19937_64 random(4242);
    for (const DueSortTurn& turn : turns) {
        for (int round = 0; round < 5; ++round) {
            SCOPED_TRACE(testing::Message()
                         << turn.kind << ", " << turn.count << " calls, tie every " << turn.tieEvery
                         << ", round " << round);
            std::vector<DueSortCall> calls;
            for (std::size_t i = 0; i < turn.count; ++i) {
                const bool tie = turn.tieEvery > 0 && i > 0 && random() % turn.tieEvery == 0;
                const double due = tie ? calls[random() % i].due : dueSortDraw(turn.kind, random);
                calls.push_back({due, i});
            }
            std::vector<DueSortCall> expected = calls;
            std::stable_sort(expected.begin(), expected.end(),
                             [](const DueSortCall& a, const DueSortCall& b) {
                                 return a.due < b.due || (a.due == b.due && a.order < b.order);
                             });
            std::vector<DueSortCall> scratch;
            eng::sortByDue(calls, scratch);
            ASSERT_EQ(calls.size(), expected.size());
            for (std::size_t i = 0; i < calls.size(); ++i) {
                ASSERT_EQ(calls[i].order, expected[i].order)
                    << "at " << i << ": due " << calls[i].due << " where " << expected[i].due
                    << " belongs";
            }
        }
    }
}

} // namespace
} // namespace engine_tests
