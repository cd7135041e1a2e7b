// Requests by address: local files served a frame later, everything else
// refused with an error text, and routines waiting on them.
#include "engine/app/WebRequest.h"
#include "engine/time/Time.h"
#include "tests/app/TempDir.h"
#include "tests/engine/support/SceneTest.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <memory>
#include <string>

namespace engine_tests {
namespace {

using app_testing::TempDir;
using ::testing::ElementsAre;

// Asks for `address`, waits, and notes what came back with the frame.
eng::Routine fetch(Probe& p, std::string address) {
    auto request = eng::WebRequest::get(std::move(address));
    p.note("sent on " + std::to_string(eng::Time::frameCount()));
    // Suspends the routine until the request is done. The handle is a local of the coroutine, so
    // it can still be read after the wait.
    co_await *request;
    p.note("done on " + std::to_string(eng::Time::frameCount()) + ": " +
           (request->failed() ? "error " + request->error() : "got " + request->data()));
}

// Gives each test a scene with one probe to run routines on and a folder for its files. Requests
// move on only as frames run, so the tests step the engine by hand.
class WebRequests : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        load([](eng::Scene& s) { probe(s.createObject("Fetcher"), "fetcher"); }, withoutPhysics());
        // Drops the hooks of loading, so the journal starts with what the test does.
        Journal::clear();
    }
    Probe& fetcher() { return *object("Fetcher").getComponent<Probe>(); }
    // The notes of a routine fetching `address`, after `count` more frames.
    std::vector<std::string> notesOf(const std::string& address, int count = 2) {
        // The routine runs up to its wait at once, so "sent" carries the current frame number
        // before any frame is run.
        fetcher().startRoutine(fetch(fetcher(), address));
        frames(count);
        std::vector<std::string> out;
        // The probe's frame hooks land in the same journal as the notes, so only lines starting
        // with "sent" or "done" are kept.
        for (const std::string& hook : Journal::hooksOf("fetcher")) {
            if (hook.starts_with("sent") || hook.starts_with("done")) {
                out.push_back(hook);
            }
        }
        return out;
    }
    // The number of the frame `ahead` frames from now. Take it before notesOf, which runs frames
    // and so moves the count on.
    std::string frameText(int ahead) const {
        return std::to_string(eng::Time::frameCount() + static_cast<std::uint64_t>(ahead));
    }
    TempDir dir;
};

TEST_F(WebRequests, ServeALocalFileOnTheFrameAfterItWasSent) {
    // The length is given because the text holds a zero byte: 4 + 1 + 5 = 10. Without it the
    // string would end after "line" and the test would not show that such bytes are kept.
    const std::string path = dir.write("policy.txt", std::string("line\0bytes", 10));
    const std::string sent = frameText(0);
    const std::string done = frameText(1);
    EXPECT_THAT(notesOf("file:///" + path, 3),
                ElementsAre("sent on " + sent,
                            "done on " + done + ": got " + std::string("line\0bytes", 10)));
}

TEST_F(WebRequests, TakeTheFileAddressWithOrWithoutTheSlashOfTheAbsolutePath) {
    const std::string path = dir.write("a.jpg", "picture");
    ASSERT_EQ(path.front(), '/');
    for (const std::string& address : {"file:///" + path, "file://" + path}) {
        auto request = eng::WebRequest::get(address);
        frames(1);
        ASSERT_TRUE(request->isDone()) << address;
        EXPECT_FALSE(request->failed()) << request->error();
        EXPECT_EQ(request->data(), "picture") << address;
        // The request keeps the address as it was given, not a tidied form.
        EXPECT_EQ(request->address(), address);
    }
}

TEST_F(WebRequests, AreNotDoneInTheFrameTheyWereSentIn) {
    const std::string path = dir.write("a.txt", "x");
    auto request = eng::WebRequest::get("file:///" + path);
    EXPECT_FALSE(request->isDone());
    frames(1);
    EXPECT_TRUE(request->isDone());
    frames(1);
    EXPECT_TRUE(request->isDone()) << "done stays done";
}

TEST_F(WebRequests, NameThePathAndTheReasonWhenTheFileCannotBeRead) {
    const std::string missing = dir.file("gone.jpg");
    // A folder exists and yet cannot be read as a file, so it needs its own reason, unlike the two
    // missing paths.
    std::filesystem::create_directory(dir.file("folder"));
    struct Case {
        std::string address;
        std::string error;
    };
    for (const Case& c :
         {Case{"file:///" + missing, "Cannot read " + missing + ": No such file or directory"},
          Case{"file:///" + dir.file("folder"),
               "Cannot read " + dir.file("folder") + ": Is a directory"},
          Case{"file:///" + dir.file("gone/deeper.jpg"),
               "Cannot read " + dir.file("gone/deeper.jpg") + ": No such file or directory"}}) {
        auto request = eng::WebRequest::get(c.address);
        frames(1);
        ASSERT_TRUE(request->isDone()) << c.address;
        EXPECT_TRUE(request->failed());
        EXPECT_EQ(request->error(), c.error);
        // A failed request has empty data, so failed() is what tells it from an empty file.
        EXPECT_EQ(request->data(), "");
    }
}

TEST_F(WebRequests, RefuseEveryAddressButALocalFile) {
    const std::string path = dir.write("a.jpg", "picture");
    // In order: another scheme, a path without a scheme, a host before the path, a prefix before
    // the scheme, the scheme in capitals, and nothing at all. The file exists, so each refusal of
    // its path is due to the form of the address.
    for (const std::string& address :
         {std::string("https://example.invalid/a.jpg"), path, "file://host" + path,
          "jar:file://" + path, "FILE:///" + path, std::string()}) {
        auto request = eng::WebRequest::get(address);
        frames(1);
        ASSERT_TRUE(request->isDone()) << address;
        // The address follows word for word; for the empty one the message ends after the colon
        // and space.
        EXPECT_EQ(request->error(), "unsupported address: " + address);
        EXPECT_EQ(request->data(), "");
    }
}

TEST_F(WebRequests, ReportAFailureToTheWaitingRoutineAFrameLater) {
    const std::string missing = dir.file("ConsentS1.jpg");
    const std::string sent = frameText(0);
    const std::string done = frameText(1);
    // The failure arrives on the same frame as a success would. The wait itself does not throw;
    // the routine reads the error afterwards.
    EXPECT_THAT(notesOf("file:///" + missing),
                ElementsAre("sent on " + sent, "done on " + done + ": error Cannot read " +
                                                   missing + ": No such file or directory"));
}

TEST(LocalFiles, AreReadWholeOrNamedWithTheirReason) {
    TempDir dir;
    std::string big(100000, 'x');
    // Only the last byte differs, so a read that stops early or repeats a block would not compare
    // equal.
    big[99999] = 'y';
    const eng::LocalFile read = eng::readLocalFile(dir.write("big.bin", big));
    EXPECT_FALSE(read.failed());
    EXPECT_EQ(read.data, big);
    // An empty file is a success with empty data, not an error.
    const eng::LocalFile empty = eng::readLocalFile(dir.write("empty.txt", ""));
    EXPECT_FALSE(empty.failed());
    EXPECT_EQ(empty.data, "");
    const eng::LocalFile missing = eng::readLocalFile(dir.file("none"));
    EXPECT_EQ(missing.error, "Cannot read " + dir.file("none") + ": No such file or directory");
}

} // namespace
} // namespace engine_tests
