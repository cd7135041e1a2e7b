/*
 * Turns an alphamap's weights into one ground colour: paintOver mixes the colours layerColour
 * gives for a cell's layers, then takes the mean over a rectangle of cells.
 */
#include "engine/render/gl/TerrainPaint.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace eng::gl {
namespace {

// Layer 0 is the fresh snow; the others are what work leaves on it.
constexpr std::array<Vec3, 4> layerColours{
    snowColour, Vec3(0.52f, 0.46f, 0.40f), // dug ground
    Vec3(0.34f, 0.34f, 0.37f),             // cleared road
    Vec3(0.38f, 0.52f, 0.30f),             // grass
};

} // namespace

Vec3 layerColour(int layer) {
    if (layer <= 0) {
        return layerColours[0];
    }
    // Snow is left out of the round: with three painted colours, layer 3 is grass and layer 4
    // gives 1 + 3 % 3 = 1, dug ground again.
    const auto painted = static_cast<int>(layerColours.size()) - 1;
    return layerColours[static_cast<std::size_t>(1 + (layer - 1) % painted)];
}

Vec3 paintOver(const Alphamap& map, int x0, int z0, int x1, int z1) {
    if (map.resolution <= 0 || map.layers <= 0) {
        return snowColour;
    }
    const int last = map.resolution - 1;
    x0 = std::clamp(x0, 0, last);
    // Clamping x1 from x0 up keeps at least one cell even when the corners come reversed, so the
    // mean below does not divide by zero.
    x1 = std::clamp(x1, x0, last);
    z0 = std::clamp(z0, 0, last);
    z1 = std::clamp(z1, z0, last);
    Vec3 sum(0);
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            const std::size_t cell =
                (static_cast<std::size_t>(z) * static_cast<std::size_t>(map.resolution) +
                 static_cast<std::size_t>(x)) *
                static_cast<std::size_t>(map.layers);
            Vec3 colour(0);
            float weight = 0.0f;
            for (int layer = 0; layer < map.layers; ++layer) {
                const float w = std::max(0.0f, map.weights[cell + static_cast<std::size_t>(layer)]);
                colour += w * layerColour(layer);
                weight += w;
            }
            // Weights 0.25 and 0.25 leave 0.5 for snow; 1.5 and 0.5 are divided by 2, giving 0.75
            // and 0.25.
            sum += weight > 1.0f ? colour / weight : colour + (1.0f - weight) * snowColour;
        }
    }
    return sum / static_cast<float>((x1 - x0 + 1) * (z1 - z0 + 1));
}

} // namespace eng::gl
