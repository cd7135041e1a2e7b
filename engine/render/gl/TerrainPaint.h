#pragma once
// The colour a terrain's alphamap paints on its ground: each layer has a
// colour of its own (snow, dug ground, road, grass, then round again), and a
// spot shows them mixed by their weights. Weights short of 1 leave the rest
// to snow; weights over 1 are scaled down to 1.
#include "engine/core/Math.h"

#include <span>

namespace eng::gl {

inline constexpr Vec3 snowColour{0.93f, 0.95f, 0.98f};

Vec3 layerColour(int layer);

struct Alphamap {
    std::span<const float> weights; // [z][x][layer]
    int resolution = 0;
    int layers = 0;
};

// The mean paint over the cells from (x0, z0) to (x1, z1), both included
// and clamped to the map; snow where the map is empty.
Vec3 paintOver(const Alphamap& map, int x0, int z0, int x1, int z1);

} // namespace eng::gl
