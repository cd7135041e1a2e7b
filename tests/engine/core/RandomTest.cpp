// The one seedable source of randomness.
#include "engine/core/Random.h"
#include "tests/engine/support/SceneTest.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

namespace engine_tests {
namespace {

// Checks that a seed fixes the sequence, that ranges keep to their ends, and that the engine's
// settings seed the same generator. The helper mixes three kinds of draw in a fixed order, so
// equal vectors mean that all of them repeat in step. The generator's state is shared, so each
// case seeds before drawing.
std::vector<float> draws(int count) {
    std::vector<float> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(eng::Random::value());
        out.push_back(static_cast<float>(eng::Random::range(0, 1000)));
        out.push_back(eng::Random::range(-5.0f, 5.0f));
    }
    return out;
}

TEST(Random, ASeedRepeatsItsSequence) {
    eng::Random::seed(42);
    const std::vector<float> first = draws(100);
    eng::Random::seed(42);
    EXPECT_EQ(draws(100), first);
    eng::Random::seed(43);
    EXPECT_NE(draws(100), first);
}

TEST(Random, IntegerRangesExcludeTheTop) {
    const struct {
        int low, high;
        std::set<int> values;
    } cases[] = {
        {0, 3, {0, 1, 2}},
        {-3, -1, {-3, -2}},
        {7, 8, {7}},
        {5, 5, {5}}, // an empty range answers its bottom
    };
    eng::Random::seed(1);
    for (const auto& c : cases) {
        std::set<int> seen;
        // With at most three values to find, 2000 draws leave practically no chance of missing
        // one, and the fixed seed makes the outcome repeat.
        for (int i = 0; i < 2000; ++i) {
            seen.insert(eng::Random::range(c.low, c.high));
        }
        EXPECT_EQ(seen, c.values) << c.low << ".." << c.high;
    }
    for (int i = 0; i < 1000; ++i) {
        // The width of this range, 2^32 - 1, does not fit in an int, so a plain high - low would
        // overflow.
        const int wide = eng::Random::range(INT_MIN, INT_MAX);
        ASSERT_LT(wide, INT_MAX);
    }
}

TEST(Random, FloatRangesStayWithinBothEnds) {
    eng::Random::seed(7);
    for (int i = 0; i < 10000; ++i) {
        const float v = eng::Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        const float r = eng::Random::range(2.0f, 3.0f);
        ASSERT_GE(r, 2.0f);
        ASSERT_LE(r, 3.0f);
    }
}

class EngineRandom : public SceneTest {};

TEST_F(EngineRandom, TheEngineSeedMakesRunsRepeat) {
    auto run = [this](std::uint64_t seed) {
        eng::EngineSettings settings;
        settings.seed = seed;
        load([](eng::Scene& s) { s.createObject("Empty"); }, settings);
        return draws(20);
    };
    const std::vector<float> first = run(99);
    EXPECT_EQ(run(99), first);
    EXPECT_NE(run(100), first);
    // Seeding by hand gives the same draws as an engine run, so loading a scene uses up none of
    // the sequence. Each side seeds itself, so it does not matter which runs first.
    EXPECT_EQ(run(eng::Random::defaultSeed),
              (eng::Random::seed(eng::Random::defaultSeed), draws(20)));
}

} // namespace
} // namespace engine_tests
