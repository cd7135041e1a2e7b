/*
 * Encodes RGBA pictures into an mp4 file with FFmpeg, as H.264 or, where no such encoder exists,
 * MPEG-4. The constructor sets up muxer, encoder, file and scaler; add() converts a picture into
 * one reused YUV frame and send() pushes it through the encoder, writing the packets that come
 * out. finish() drains the encoder and closes the file, and the destructor calls it if nobody did.
 * `open` and `broken` decide whether there is still something to finish.
 */
#include "engine/render/movie/Mp4Encoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <array>

namespace eng::movie {
namespace {

std::string avText(int error) {
    std::array<char, AV_ERROR_MAX_STRING_SIZE> text{};
    av_strerror(error, text.data(), text.size());
    return text.data();
}

// The 4:2:0 format halves the colour planes both ways, so H.264 needs even sides: 641 becomes 642
// and 640 stays. The scaler stretches the picture over the extra pixel.
int evenSide(int side) {
    return side + (side & 1);
}

} // namespace

struct Mp4Encoder::Parts {
    std::string file;
    int width = 0;
    int height = 0;
    AVFormatContext* format = nullptr;
    const AVCodec* codec = nullptr;
    AVCodecContext* encoder = nullptr;
    AVStream* stream = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    std::int64_t nextFrame = 0;
    bool open = false;
    bool broken = false;        // a call failed: the file is left as it is
    bool headerWritten = false; // with the first frame, so a full disk shows as a failed frame

    // Also cleans up after a constructor that threw halfway, so the members may still be null; the
    // FFmpeg calls here accept that.
    ~Parts() {
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&encoder);
        if (format != nullptr) {
            if (format->pb != nullptr) {
                avio_closep(&format->pb);
            }
            avformat_free_context(format);
        }
    }

    [[noreturn]] void fail(const std::string& what, int error) {
        broken = true;
        throw MovieWriteError("cannot " + what + " the movie \"" + file + "\": " + avText(error));
    }

    void check(int status, const std::string& what) {
        if (status < 0) {
            fail(what, status);
        }
    }

    // Hands `picture` (or, for null, the end of the stream) to the encoder
    // and writes every packet it has ready.
    void send(const AVFrame* picture) {
        // Also runs when finish() comes before any frame, since the trailer may only follow a
        // header.
        if (!headerWritten) {
            headerWritten = true;
            check(avformat_write_header(format, nullptr), "write");
        }
        check(avcodec_send_frame(encoder, picture), "encode");
        while (true) {
            const int status = avcodec_receive_packet(encoder, packet);
            // The encoder wants another frame, or has been drained after the null one; both are
            // normal ends. Emptying it each time means the next avcodec_send_frame finds room.
            if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) {
                break;
            }
            check(status, "encode");
            // One unit is one frame in the encoder's time base, so this must precede the
            // rescaling.
            if (packet->duration == 0) {
                packet->duration = 1;
            }
            // Writing the header may change the stream's time base. At 30 fps, with a stream base
            // of 1/15360, frame 45 becomes 45 * 512 = 23040.
            av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
            packet->stream_index = stream->index;
            check(av_interleaved_write_frame(format, packet), "write");
            // Output is buffered, so a failed disk write may show only in the file's own error
            // field.
            check(format->pb->error, "write");
        }
    }
};

Mp4Encoder::Mp4Encoder(std::string file, int width, int height, int fps)
    : parts_(std::make_unique<Parts>()) {
    Parts& p = *parts_;
    p.file = std::move(file);
    p.width = width;
    p.height = height;
    // The library's own notes would mix into the run's output; failures are
    // reported through MovieWriteError.
    av_log_set_level(AV_LOG_ERROR);
    p.check(avformat_alloc_output_context2(&p.format, nullptr, "mp4", p.file.c_str()), "set up");
    p.codec = avcodec_find_encoder(AV_CODEC_ID_H264);
    if (p.codec == nullptr) {
        p.codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    }
    if (p.codec == nullptr) {
        p.fail("encode", AVERROR_ENCODER_NOT_FOUND);
    }
    p.stream = avformat_new_stream(p.format, nullptr);
    p.encoder = avcodec_alloc_context3(p.codec);
    p.frame = av_frame_alloc();
    p.packet = av_packet_alloc();
    if (p.stream == nullptr || p.encoder == nullptr || p.frame == nullptr || p.packet == nullptr) {
        p.fail("set up", AVERROR(ENOMEM));
    }
    p.encoder->width = evenSide(width);
    p.encoder->height = evenSide(height);
    p.encoder->pix_fmt = AV_PIX_FMT_YUV420P;
    // One tick per frame, which lets add() use the plain frame number as its time.
    p.encoder->time_base = AVRational{1, fps};
    p.encoder->framerate = AVRational{fps, 1};
    // A key frame at least every two seconds, 60 frames at 30 fps, which bounds how far a player
    // must decode after a seek.
    p.encoder->gop_size = 2 * fps;
    p.encoder->color_range = AVCOL_RANGE_MPEG;
    p.encoder->colorspace = AVCOL_SPC_BT470BG;
    // Such formats, mp4 among them, keep the codec's headers once in the file header; the flag
    // only works if set before avcodec_open2.
    if ((p.format->oformat->flags & AVFMT_GLOBALHEADER) != 0) {
        p.encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    if (p.codec->id == AV_CODEC_ID_H264) {
        // Speed over size: the movie is encoded while the run plays.
        av_opt_set(p.encoder->priv_data, "preset", "veryfast", 0);
    } else {
        p.encoder->bit_rate = 4'000'000;
    }
    p.check(avcodec_open2(p.encoder, p.codec, nullptr), "set up the encoder of");
    // Copied after opening, because the codec's header data is produced there.
    p.check(avcodec_parameters_from_context(p.stream->codecpar, p.encoder), "set up");
    p.stream->time_base = p.encoder->time_base;
    p.check(avio_open(&p.format->pb, p.file.c_str(), AVIO_FLAG_WRITE), "open");
    p.open = true;

    p.frame->format = p.encoder->pix_fmt;
    p.frame->width = p.encoder->width;
    p.frame->height = p.encoder->height;
    // The buffers are sized from the format, width and height set just above.
    p.check(av_frame_get_buffer(p.frame, 0), "set up");
    p.scaler = sws_getContext(width, height, AV_PIX_FMT_RGBA, p.encoder->width, p.encoder->height,
                              AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (p.scaler == nullptr) {
        p.fail("set up", AVERROR(EINVAL));
    }
}

Mp4Encoder::~Mp4Encoder() {
    if (parts_->open && !parts_->broken) {
        // An exception leaving a destructor would end the program.
        try {
            finish();
        } catch (const MovieWriteError&) {
            // A run cut short keeps what was written; its fault was reported.
        }
    }
}

void Mp4Encoder::add(const gl::Picture& picture) {
    Parts& p = *parts_;
    // The scaler was built for one size and would read past a smaller picture. This refusal does
    // not mark the movie broken, so pictures of the right size can still follow.
    if (picture.width != p.width || picture.height != p.height) {
        throw MovieWriteError("the movie \"" + p.file + "\" is " + std::to_string(p.width) + "x" +
                              std::to_string(p.height) + ", not " + std::to_string(picture.width) +
                              "x" + std::to_string(picture.height));
    }
    // The encoder may still hold the previous picture's buffers; this gives the frame fresh ones
    // in that case, so the scaler does not overwrite a picture waiting to be encoded.
    p.check(av_frame_make_writable(p.frame), "encode");
    const std::uint8_t* rows[1] = {picture.rgba.data()};
    const int stride[1] = {picture.width * 4};
    sws_scale(p.scaler, rows, stride, 0, picture.height, p.frame->data, p.frame->linesize);
    p.frame->pts = p.nextFrame++;
    p.send(p.frame);
}

void Mp4Encoder::finish() {
    Parts& p = *parts_;
    if (!p.open || p.broken) {
        return;
    }
    // Cleared first, so that if a step below throws, the destructor does not try to finish again.
    p.open = false;
    // The null frame releases the pictures the encoder was holding back; their packets must be
    // written before the trailer, which completes the mp4's index.
    p.send(nullptr);
    p.check(av_write_trailer(p.format), "write");
    p.check(avio_closep(&p.format->pb), "close");
}

std::string Mp4Encoder::encoderName() const {
    return parts_->codec->name;
}

} // namespace eng::movie
