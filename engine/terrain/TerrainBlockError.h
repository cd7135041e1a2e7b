#pragma once
// A terrain block read or write that reaches outside the map, has a negative
// size or comes with a span of the wrong length. Nothing was changed.
#include <stdexcept>
#include <string>

namespace eng {

class TerrainBlockError : public std::out_of_range {
public:
    explicit TerrainBlockError(const std::string& what) : std::out_of_range(what) {}
};

} // namespace eng
