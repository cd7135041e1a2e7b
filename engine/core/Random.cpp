/*
 * Draws every random number from one shared generator, so a given seed and order of calls repeat
 * the same results.
 */
#include "engine/core/Random.h"

#include "engine/core/Statics.h"

namespace eng {
namespace {
// The variable exists so that the registration runs during static initialization.
const bool registered = Statics::registerReset([] { Random::seed(Random::defaultSeed); });
}

std::mt19937_64& Random::engine() {
    static std::mt19937_64 source(defaultSeed);
    return source;
}

void Random::seed(std::uint64_t seed) {
    engine().seed(seed);
}

int Random::range(int minInclusive, int maxExclusive) {
    // An empty range draws nothing, leaving the sequence where it was.
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // Widened first because the span can exceed an int. range(-2, 3) has span 5 and yields -2 to
    // 2.
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(engine()() % span));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 reaches both 0 and 1 exactly.
    return static_cast<float>(engine()() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

} // namespace eng
