#pragma once
// A movie as numbered PNG files in a folder: frame-000001.png, then
// frame-000002.png, ... The folder is made when it does not exist (its
// parent must).
#include "engine/render/movie/FrameSink.h"

#include <string>

namespace eng::movie {

class PngFrames final : public FrameSink {
public:
    // Throws MovieWriteError when the folder cannot be made.
    explicit PngFrames(std::string folder);

    void add(const gl::Picture& picture) override;
    void finish() override {}

    // The file of frame `number` (from 1).
    std::string fileOf(long number) const;

private:
    std::string folder_;
    long written_ = 0;
};

} // namespace eng::movie
