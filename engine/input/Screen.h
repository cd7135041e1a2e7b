#pragma once
// The screen's size in whole pixels: a process-wide setting that scene loads
// leave alone, back to the default by resetStatics(). The headless runner
// sets it; GUI and touch coordinates are measured against it.
namespace eng {

class Screen {
public:
    static constexpr int defaultWidth = 1920;
    static constexpr int defaultHeight = 1080;

    static int width();
    static int height();
    // Throws std::invalid_argument, changing nothing, unless both are positive.
    static void setSize(int width, int height);
    // The default size. Also run by eng::resetStatics().
    static void reset();
};

} // namespace eng
