#pragma once
// Test data for the policy cipher: the fixture files beside this header, and a
// Base64 encoder and a line wrapper to build inputs with.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>

namespace cipher_fixtures {

inline std::filesystem::path fixturePath(std::string_view name) {
    return std::filesystem::path(__FILE__).parent_path() / "fixtures" / name;
}

// The whole file, byte for byte; an empty text and a test failure naming the
// path when it cannot be read.
inline std::string readFixture(std::string_view name) {
    const std::filesystem::path path = fixturePath(name);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ADD_FAILURE() << "cannot read the fixture " << path;
        return {};
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// `text` broken into lines of `columns` characters, each ending in `lineEnd`,
// as encoders wrap Base64.
inline std::string wrappedInLines(std::string_view text, std::size_t columns,
                                  std::string_view lineEnd) {
    std::string out;
    for (std::size_t at = 0; at < text.size(); at += columns) {
        out += text.substr(at, columns);
        out += lineEnd;
    }
    return out;
}

inline std::string encodeBase64(std::span<const std::uint8_t> bytes) {
    constexpr std::string_view alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t bits = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            bits = (bits << 8) | (k < count ? bytes[i + k] : 0u);
        }
        for (std::size_t k = 0; k < 4; ++k) {
            text += k <= count ? alphabet[(bits >> (18 - 6 * k)) & 0x3F] : '=';
        }
    }
    return text;
}

} // namespace cipher_fixtures
