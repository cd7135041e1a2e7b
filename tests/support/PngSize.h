#pragma once
// The size of a PNG file a run wrote, for the picture and movie tests; a
// file that is no picture fails the test.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <string>

namespace testing_support {

struct PngSize {
    int width = 0;
    int height = 0;
};

inline PngSize pngSize(const std::string& path) {
    PngSize size;
    int channels = 0;
    if (!stbi_info(path.c_str(), &size.width, &size.height, &channels)) {
        ADD_FAILURE() << path << " is not a picture";
    }
    return size;
}

} // namespace testing_support
