#pragma once
// Writes a terrain's heights as a 16-bit grey-scale PNG: black is height 0,
// white the top of the terrain's height range. The picture looks down on the
// map with +z up: its top row is the map's last row.
#include <span>
#include <string>

namespace app {

class HeightmapPicture {
public:
    // Throws std::runtime_error naming the path when it cannot be written.
    static void write(const std::string& path, int resolution, std::span<const float> heights);
};

} // namespace app
