#pragma once
// The game's streaming-assets folder as the repository ships it
// (content/streaming/snowbound/): the splash and consent pictures and the
// enciphered policy, read by the tests from the source tree.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace streaming_fixtures {

// content/streaming, found from this header's place in tests/engine/render/.
inline std::filesystem::path streamingRoot() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() /
           "content" / "streaming";
}
inline std::filesystem::path gameFolder() {
    return streamingRoot() / "snowbound";
}
inline std::filesystem::path fixture(std::string_view name) {
    return gameFolder() / name;
}

// The whole file; empty, with a test failure naming it, when it cannot be read.
inline std::vector<std::uint8_t> readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ADD_FAILURE() << "cannot read the fixture " << path;
        return {};
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace streaming_fixtures
