#pragma once
// A movie encoded as it is made into an MP4 file: H.264 (MPEG-4 part 2 where
// this FFmpeg has no H.264 encoder), yuv420p, a fixed frame rate. Each frame
// is converted and handed to the encoder at once, so only the encoder's own
// look-ahead is held. yuv420p needs even sides: an odd side is scaled up by
// one pixel.
#include "engine/render/movie/FrameSink.h"

#include <memory>
#include <string>

namespace eng::movie {

class Mp4Encoder final : public FrameSink {
public:
    // Throws MovieWriteError naming the file when it cannot be opened or no
    // encoder can be made.
    Mp4Encoder(std::string file, int width, int height, int fps);
    // Finishes the file when finish() was not called (a run cut short).
    ~Mp4Encoder() override;
    Mp4Encoder(const Mp4Encoder&) = delete;
    Mp4Encoder& operator=(const Mp4Encoder&) = delete;

    void add(const gl::Picture& picture) override;
    void finish() override;

    // The encoder's name ("libx264", "mpeg4").
    std::string encoderName() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

} // namespace eng::movie
