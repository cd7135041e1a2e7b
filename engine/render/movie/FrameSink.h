#pragma once
// Where a movie's frames go, one picture after another at the movie's rate.
// A sink that cannot take a frame throws MovieWriteError naming its file;
// nothing is kept in memory past the frame being written.
#include "engine/render/gl/Picture.h"

#include <stdexcept>

namespace eng::movie {

class MovieWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class FrameSink {
public:
    virtual ~FrameSink() = default;
    // Every picture has the sink's size.
    virtual void add(const gl::Picture& picture) = 0;
    // Writes what is still buffered and closes the file(s); no frame after.
    virtual void finish() = 0;
};

} // namespace eng::movie
