/*
 * Keeps one process-wide screen size, which starts at the default and is replaced only by a size
 * with both sides positive.
 */
#include "engine/input/Screen.h"

#include "engine/core/Statics.h"

#include <stdexcept>
#include <string>

namespace eng {
namespace {

struct ScreenSize {
    int width = Screen::defaultWidth;
    int height = Screen::defaultHeight;
};

ScreenSize& size() {
    static ScreenSize screen;
    return screen;
}

const bool registered = Statics::registerReset([] { Screen::reset(); });

} // namespace

int Screen::width() {
    return size().width;
}

int Screen::height() {
    return size().height;
}

void Screen::setSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("screen size " + std::to_string(width) + " x " +
                                    std::to_string(height) + ": both must be positive");
    }
    // Both sides are replaced together after the check, so a rejected call such as 800 x 0 leaves
    // the old width as well as the old height.
    size() = ScreenSize{width, height};
}

void Screen::reset() {
    size() = ScreenSize{};
}

} // namespace eng
