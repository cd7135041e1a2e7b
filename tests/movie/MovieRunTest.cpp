// `--movie` end to end: the real executable, its options, its files, read
// back as a player's video tools would.
#include "tests/app/TempDir.h"
#include "tests/render/support/Offscreen.h"
#include "tests/support/PngSize.h"
#include "tests/support/SnowboundProcess.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <filesystem>
#include <regex>

namespace {

using app_testing::TempDir;
using e2e_support::Finished;
using e2e_support::inFolder;
using e2e_support::runSnowbound;

namespace fs = std::filesystem;

// The same inFolder call is applied to the expected messages in the tests, so an "@" path in the
// arguments and one in a message come out alike, both under dir.
Finished movieRun(const std::vector<std::string>& args, const TempDir& dir) {
    return runSnowbound(inFolder(args, dir), dir);
}

// Looks at the folder's direct entries and not below them. A missing folder makes
// directory_iterator throw, so a run that made no folder fails its test with that error and not
// with a count of 0.
long movieRunFrameFiles(const std::string& folder) {
    long count = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        count += entry.path().extension() == ".png" ? 1 : 0;
    }
    return count;
}

// What libavformat reads back from a movie file.
struct MovieRunDecoded {
    bool opened = false;
    AVCodecID codec = AV_CODEC_ID_NONE;
    int width = 0;
    int height = 0;
    long frames = 0;
    double fps = 0.0;
};

// Frames are counted as packets of the best video stream, without decoding a picture. When the
// file cannot be opened, its stream details cannot be read or it has no video stream, opened stays
// false and the zero defaults come back, so check opened before the other fields.
MovieRunDecoded movieRunDecode(const std::string& file) {
    MovieRunDecoded decoded;
    AVFormatContext* format = nullptr;
    // On failure avformat_open_input frees the context itself, so this early return has nothing to
    // close.
    if (avformat_open_input(&format, file.c_str(), nullptr, nullptr) < 0) {
        return decoded;
    }
    // Reads ahead into the file to fill in stream details such as the average frame rate, so it
    // has to come before those fields are copied.
    if (avformat_find_stream_info(format, nullptr) >= 0) {
        const int video = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (video >= 0) {
            const AVStream* stream = format->streams[video];
            decoded.opened = true;
            decoded.codec = stream->codecpar->codec_id;
            decoded.width = stream->codecpar->width;
            decoded.height = stream->codecpar->height;
            decoded.fps = av_q2d(stream->avg_frame_rate);
            AVPacket* packet = av_packet_alloc();
            // Packets of other streams come through here as well and count as 0. The one packet is
            // reused, so its data is released after each read before the next one fills it.
            while (av_read_frame(format, packet) >= 0) {
                decoded.frames += packet->stream_index == video ? 1 : 0;
                av_packet_unref(packet);
            }
            av_packet_free(&packet);
        }
    }
    // Every path that got past the open ends here, with or without a video stream, so the context
    // is freed once.
    avformat_close_input(&format);
    return decoded;
}

TEST(MovieOptions, BadPathsAndRatesAreRefusedNamingTheOption) {
    struct Case {
        std::vector<std::string> options;
        // Text that stderr must contain, once inFolder has put the case's folder into it.
        std::string named;
    };
    // The first three are file names that do not count as an .mp4, the bare "@.mp4" among them,
    // and the next two lie in a folder that does not exist. The rates cover too small, too large,
    // fractional and empty, and a valid rate given without --movie.
    const std::vector<Case> cases{
        {{"--movie", "@clip.avi"}, "--movie \"@clip.avi\": expected a folder"},
        {{"--movie", "@clip"}, "--movie \"@clip\": expected a folder"},
        {{"--movie", "@.mp4"}, "--movie \"@.mp4\": expected a folder"},
        {{"--movie", "@none/clip.mp4"}, "there is no folder"},
        {{"--movie", "@none/frames/"}, "there is no folder"},
        {{"--movie", "@clip.mp4", "--movie-fps", "0"}, "--movie-fps \"0\": expected a whole"},
        {{"--movie", "@clip.mp4", "--movie-fps", "121"}, "--movie-fps \"121\""},
        {{"--movie", "@clip.mp4", "--movie-fps", "2.5"}, "--movie-fps \"2.5\""},
        {{"--movie", "@clip.mp4", "--movie-fps", ""}, "--movie-fps \"\""},
        {{"--movie-fps", "24"}, "--movie-fps \"24\": there is no movie"},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so a file left by one run cannot decide the check of the
        // next.
        const TempDir dir;
        std::vector<std::string> args{"run", "--from-start", "--frames", "1"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const Finished run = movieRun(args, dir);
        EXPECT_EQ(run.exitCode, 2) << c.options.front();
        EXPECT_NE(run.err.find(inFolder(c.named, dir)), std::string::npos) << run.err;
        // The refusal has to come before any output is opened: even the cases that name a valid
        // clip.mp4 must leave no file behind.
        EXPECT_FALSE(fs::exists(dir.file("clip.mp4")));
    }
    const TempDir dir;
    // Here the movie option is valid in itself and what is refused is its use together with a
    // range of seeds.
    const Finished fleet = movieRun({"autoplay", "--seeds", "1..2", "--movie", "@frames/"}, dir);
    EXPECT_EQ(fleet.exitCode, 2);
    EXPECT_NE(fleet.err.find("leave out --screenshot and --movie"), std::string::npos) << fleet.err;
}

TEST(MovieOptions, TheMovieMayNotShareAFileWithAnotherOutput) {
    // The options come in both orders, and the second case spells the path "./same.mp4", so
    // comparing the option texts alone would miss that both lead to one file.
    const std::vector<std::vector<std::string>> cases{
        {"--movie", "@same.mp4", "--dump", "@same.mp4"},
        {"--movie", "@same.mp4", "--screenshot", "0.5=@./same.mp4"},
        {"--events", "@same.mp4", "--movie", "@same.mp4"},
    };
    for (const auto& options : cases) {
        const TempDir dir;
        std::vector<std::string> args{"run", "--from-start", "--frames", "1"};
        args.insert(args.end(), options.begin(), options.end());
        const Finished run = movieRun(args, dir);
        EXPECT_EQ(run.exitCode, 2) << options[1];
        EXPECT_NE(run.err.find("name the same file"), std::string::npos) << run.err;
        // Whichever option comes first, the message must name the movie's. The closing quote is
        // left out of the text searched for.
        EXPECT_NE(run.err.find("--movie \"" + dir.file("same.mp4")), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(dir.file("same.mp4")));
    }
}

// The count expected is seconds times fps, whatever the step: 2 s at 25 fps gives 50 files. In the
// last case 1 s at a step of 0.1 is about 10 steps for 30 files, so a picture is written about
// three times.
TEST(MovieRun, AFolderGetsOneNumberedFrameForEachMovieFrameOfTheRun) {
    SNOWBOUND_SKIP_WITHOUT_OFFSCREEN();
    struct Case {
        std::string seconds;
        std::string dt;
        std::string fps;
        long frames;
    };
    const std::vector<Case> cases{
        {"3", "0.0166666667", "30", 90}, // every second frame
        {"3", "0.0166666667", "12", 36}, // every fifth
        {"2", "0.0166666667", "25", 50}, // a rate the step does not divide
        {"1", "0.1", "30", 30},          // a step longer than a movie frame repeats its picture
    };
    for (const Case& c : cases) {
        const TempDir dir;
        const Finished run =
            movieRun({"run", "--scene", "MainMenu_Snow", "--seconds", c.seconds, "--dt", c.dt,
                      "--movie", "@frames/", "--movie-fps", c.fps, "--picture-size", "32x18"},
                     dir);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(movieRunFrameFiles(dir.file("frames")), c.frames) << c.fps << " fps";
        // Numbers start at 1 and are padded to six digits, so the last file carries the count
        // itself: 90 frames end at frame-000090.png. A numbering that started at 0 would pass the
        // count above and fail here.
        const std::string last =
            dir.file("frames/frame-" + fmt::format("{:06}", c.frames) + ".png");
        EXPECT_TRUE(fs::exists(last)) << last;
        // The ".0" is added to the option's own text, "3" becoming "3.0 s", so seconds in the
        // table must be written as whole numbers.
        EXPECT_NE(
            run.err.find(fmt::format("movie: {} frames, {}.0 s written", c.frames, c.seconds)),
            std::string::npos)
            << run.err;
    }
}

// "@given" has no closing slash and is taken as a folder because it already exists; "@plain/" does
// not exist yet and is known as a folder by its slash.
TEST(MovieRun, FramesGoIntoAFolderThatExistsAtThePictureSizeOrTheMoviesOwn) {
    SNOWBOUND_SKIP_WITHOUT_OFFSCREEN();
    const TempDir dir;
    fs::create_directory(dir.file("given"));
    // The run must be long enough at the default rate to reach a third frame, since that is the
    // file measured below.
    const Finished sized = movieRun({"run", "--scene", "MainMenu_Snow", "--seconds", "0.1",
                                     "--movie", "@given", "--picture-size", "48x20"},
                                    dir);
    ASSERT_EQ(sized.exitCode, 0) << sized.err;
    const testing_support::PngSize given =
        testing_support::pngSize(dir.file("given/frame-000003.png"));
    EXPECT_EQ(given.width, 48);
    EXPECT_EQ(given.height, 20);
    // Without --picture-size a movie is 1280x720, and so is a picture beside it.
    const Finished plain = movieRun({"run", "--scene", "MainMenu_Snow", "--seconds", "0.04",
                                     "--movie", "@plain/", "--screenshot", "0=@shot.png"},
                                    dir);
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    for (const std::string file : {"plain/frame-000001.png", "shot.png"}) {
        const testing_support::PngSize size = testing_support::pngSize(dir.file(file));
        EXPECT_EQ(size.width, 1280) << file;
        EXPECT_EQ(size.height, 720) << file;
    }
}

TEST(MovieRun, AnMp4DecodesWithTheFramesAndSizeOfTheRun) {
    SNOWBOUND_SKIP_WITHOUT_OFFSCREEN();
    struct Case {
        std::string size;
        std::string fps;
        int width;
        int height;
        long frames;
    };
    // An odd side is rounded up to the next even one, so 161x91 is read back as 162x92. The frame
    // counts are 3 s times the rate: 90 at 30 fps and 72 at 24.
    const std::vector<Case> cases{
        {"160x90", "30", 160, 90, 90}, {"161x91", "24", 162, 92, 72}, // yuv420p needs even sides
    };
    for (const Case& c : cases) {
        const TempDir dir;
        const Finished run =
            movieRun({"run", "--scene", "Snow_GP", "--level", "0", "--seconds", "3", "--movie",
                      "@clip.mp4", "--movie-fps", c.fps, "--picture-size", c.size},
                     dir);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const MovieRunDecoded decoded = movieRunDecode(dir.file("clip.mp4"));
        ASSERT_TRUE(decoded.opened) << c.size;
        // The codec is checked only where the libavcodec linked here has an H.264 encoder.
        // Elsewhere another codec is accepted, and size, frame count and rate are still checked.
        if (avcodec_find_encoder(AV_CODEC_ID_H264) != nullptr) {
            EXPECT_EQ(decoded.codec, AV_CODEC_ID_H264);
        }
        EXPECT_EQ(decoded.width, c.width);
        EXPECT_EQ(decoded.height, c.height);
        EXPECT_EQ(decoded.frames, c.frames) << c.size;
        // Exact equality works because the rates are whole numbers, which a double holds without
        // rounding.
        EXPECT_DOUBLE_EQ(decoded.fps, std::stod(c.fps));
    }
}

TEST(MovieRun, AFailedWriteEndsTheMovieAndTheRunStillWritesItsOtherFiles) {
    SNOWBOUND_SKIP_WITHOUT_OFFSCREEN();
    struct Case {
        std::string movie;
        std::string full; // made a link to a device that takes no bytes
        std::string named;
    };
    // In the second case frame 1 is an ordinary file and frame 2 is the link, so the failure comes
    // after one good write and the message must name the second frame.
    const std::vector<Case> cases{
        {"@clip.mp4", "clip.mp4", "--movie \"@clip.mp4\": cannot write the movie \"@clip.mp4\""},
        {"@frames/", "frames/frame-000002.png",
         "cannot write the frame \"@frames/frame-000002.png\": No space left on device"},
    };
    for (const Case& c : cases) {
        const TempDir dir;
        // Made for both cases: the link of the second needs its parent folder to exist, and a
        // movie folder that is already there is accepted.
        fs::create_directory(dir.file("frames"));
        // Opening /dev/full succeeds and writing to it fails with "No space left on device", so
        // the error arises while the movie is written and not when its path is checked.
        fs::create_symlink("/dev/full", dir.file(c.full));
        const Finished run = movieRun({"run", "--scene", "MainMenu_Snow", "--seconds", "1",
                                       "--movie", c.movie, "--picture-size", "32x18", "--dump",
                                       "@dump.json", "--screenshot", "0.9=@late.png"},
                                      dir);
        EXPECT_EQ(run.exitCode, 2) << c.movie;
        EXPECT_NE(run.err.find(inFolder(c.named, dir)), std::string::npos) << run.err;
        EXPECT_TRUE(fs::exists(dir.file("dump.json")));
        // The picture is due at 0.9 s, long after the second movie frame has failed, so its
        // presence shows that the run went on.
        EXPECT_TRUE(fs::exists(dir.file("late.png")));
        // Frame 3 would be an ordinary file and could be written, so its absence shows that the
        // movie stopped at the first error.
        EXPECT_FALSE(fs::exists(dir.file("frames/frame-000003.png")));
    }
}

TEST(MovieRun, AutoplayFilmsTheWholeCampaignWithALineAMission) {
    SNOWBOUND_SKIP_WITHOUT_OFFSCREEN();
    const TempDir dir;
    // At 1 fps the number of files equals the simulated seconds, which the last check relies on,
    // and the small pictures keep a whole campaign cheap to draw.
    const Finished run = movieRun(
        {"autoplay", "--movie", "@frames/", "--movie-fps", "1", "--picture-size", "16x10"}, dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Group 1 is the frame count and group 2 the mission's number, a single digit because there
    // are nine.
    const std::regex mission(
        R"(movie: (\d+) frames, [0-9.]+ s written to "[^"]*" \(mission (\d) of 9 over\))");
    std::vector<int> missions;
    long lastFrames = 0;
    for (std::sregex_iterator it(run.err.begin(), run.err.end(), mission), end; it != end; ++it) {
        const long frames = std::stol((*it)[1]);
        // The count in these lines runs on through the campaign and does not start again with each
        // mission, so it may not fall.
        EXPECT_GE(frames, lastFrames);
        lastFrames = frames;
        missions.push_back(std::stoi((*it)[2]));
    }
    // Comparing the whole list catches a missing, repeated or misplaced mission line alike.
    EXPECT_EQ(missions, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9})) << run.err;
    // One frame a simulated second, up to the closing table's total.
    std::smatch total;
    ASSERT_TRUE(std::regex_search(run.out, total, std::regex(R"(-- ([0-9.]+) simulated seconds)")))
        << run.out;
    // The cast drops the fraction, so a total of 100.7 becomes 100 and 99 to 101 files pass.
    const long seconds = static_cast<long>(std::stod(total[1]));
    EXPECT_NEAR(movieRunFrameFiles(dir.file("frames")), seconds, 1);
}

} // namespace
