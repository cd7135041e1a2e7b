#pragma once
// The one source of randomness, seedable so headless runs repeat exactly.
// Integer ranges exclude the top; float ranges include both ends.
#include <cstdint>
#include <random>

namespace eng {

class Random {
public:
    static constexpr std::uint64_t defaultSeed = 20261223;

    static void seed(std::uint64_t seed);
    static int range(int minInclusive, int maxExclusive);
    static float range(float minInclusive, float maxInclusive);
    // A float in [0, 1].
    static float value();

private:
    static std::mt19937_64& engine();
};

} // namespace eng
