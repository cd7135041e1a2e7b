// Touches as the game reads them through the frames: phases that move on by
// themselves, the platform's order, positions from the bottom-left corner,
// and injections that are refused. Also the screen's size.
#include "engine/core/Statics.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "tests/engine/support/SceneTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine_tests {
namespace {

using eng::Input;
using eng::ScreenTouch;
using eng::TouchPhase;
using eng::Vec2;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The switch has no default, so a compiler can warn when a phase is added without a name. A value
// outside the enum falls through to "?".
std::string phaseName(TouchPhase phase) {
    switch (phase) {
    case TouchPhase::Began:
        return "began";
    case TouchPhase::Moved:
        return "moved";
    case TouchPhase::Stationary:
        return "stationary";
    case TouchPhase::Ended:
        return "ended";
    case TouchPhase::Canceled:
        return "canceled";
    }
    return "?";
}

// What the game sees in each frame's update: "finger:phase" per touch, in order.
class Touches : public SceneTest {
protected:
    // The base set-up must come first, as load needs what it prepares. The load's own frame reads
    // an empty list, so a test starts with no touches seen.
    void SetUp() override {
        SceneTest::SetUp();
        load(
            [this](eng::Scene& s) {
                probe(s.createObject("Reader"), "reader").then["update"] = [this](Probe&) {
                    // Copied during update, because the engine moves the phases on after the frame
                    // and a later look at its list would show other values.
                    seenTouches_.assign(Input::touches().begin(), Input::touches().end());
                    std::string line;
                    // Reads the same touches again through the count and index calls, so the text
                    // checks those and the copy checks the list.
                    for (int i = 0; i < Input::touchCount(); ++i) {
                        const ScreenTouch t = Input::getTouch(i);
                        line += (line.empty() ? "" : " ") + std::to_string(t.fingerId) + ":" +
                                phaseName(t.phase);
                    }
                    // Assigned even when the line is empty, so a frame without touches does not
                    // repeat the text of the one before.
                    seen_ = line;
                };
            },
            withoutPhysics());
    }
    std::string frame() {
        engine().frame();
        return seen_;
    }
    eng::InputState& input() { return engine().input(); }
    // The touches as the last frame's update read them.
    const std::vector<ScreenTouch>& seen() const { return seenTouches_; }

private:
    std::string seen_;
    std::vector<ScreenTouch> seenTouches_;
};

TEST_F(Touches, ABeganTouchRestsAfterOneFrameAndAnEndedOneDropsOut) {
    input().beginTouch(3, {100, 50});
    // Began lasts for one frame only; the touch then rests as stationary without further input.
    EXPECT_EQ(frame(), "3:began");
    EXPECT_EQ(frame(), "3:stationary");
    EXPECT_EQ(frame(), "3:stationary");
    input().endTouch(3);
    EXPECT_EQ(frame(), "3:ended");
    // An ended touch is still listed in the frame that reports it and is gone in the next.
    EXPECT_EQ(frame(), "");
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(Touches, AMoveCarriesItsDeltaForOneFrame) {
    input().beginTouch(0, {100, 50});
    // Lets the began phase pass first, so that the move is the only change in the next frame.
    frame();
    input().moveTouch(0, {130, 90});
    EXPECT_EQ(frame(), "0:moved");
    EXPECT_EQ(seen()[0].position, Vec2(130, 90));
    // The delta is the new position minus the old one: 130 - 100 = 30 and 90 - 50 = 40.
    EXPECT_EQ(seen()[0].deltaPosition, Vec2(30, 40));
    EXPECT_EQ(frame(), "0:stationary");
    EXPECT_EQ(seen()[0].deltaPosition, Vec2(0, 0));
    EXPECT_EQ(seen()[0].position, Vec2(130, 90)) << "the finger stays where it went";
}

TEST_F(Touches, TheListKeepsThePlatformsOrder) {
    // The finger ids 7, 2, 5 are out of order on purpose, so a list sorted by finger would fail.
    // The fields are finger, position, delta, phase and tap count.
    const std::vector<ScreenTouch> list{
        {7, {10, 10}, {0, 0}, TouchPhase::Began, 1},
        {2, {20, 20}, {0, 0}, TouchPhase::Moved, 1},
        {5, {30, 30}, {0, 0}, TouchPhase::Canceled, 1},
    };
    input().setTouches(list);
    EXPECT_EQ(frame(), "7:began 2:moved 5:canceled");
    // The canceled finger 5 drops out after its frame just as an ended one does; the began and
    // moved ones come to rest.
    EXPECT_EQ(frame(), "7:stationary 2:stationary");
    // Finger 2 is already in the list, so its entry is replaced where it stands. Finger 9 is new
    // and goes to the end.
    input().setTouch({2, {25, 25}, {5, 5}, TouchPhase::Ended, 1});
    input().setTouch({9, {40, 40}, {0, 0}, TouchPhase::Began, 2});
    EXPECT_EQ(frame(), "7:stationary 2:ended 9:began") << "replaced in place, new ones last";
    EXPECT_EQ(seen()[1].deltaPosition, Vec2(5, 5));
    EXPECT_EQ(seen()[2].tapCount, 2);
    EXPECT_EQ(frame(), "7:stationary 9:stationary");
    // Removes the touches at once: the next frame shows none, with no ended phase in between.
    input().clearTouches();
    EXPECT_EQ(frame(), "");
}

TEST_F(Touches, PositionsAreScreenPixelsFromTheBottomLeftCorner) {
    input().beginTouch(1, {0, 0});
    // The screen's full height is used as y and comes back unchanged, so y grows upwards from the
    // bottom edge and is not flipped.
    input().beginTouch(2, {0, float(eng::Screen::height())});
    frame();
    EXPECT_EQ(seen()[0].position, Vec2(0, 0)) << "the bottom-left corner";
    EXPECT_EQ(seen()[1].position, Vec2(0, 1080)) << "the top edge";
}

TEST_F(Touches, RefusedInjectionsChangeNothing) {
    input().beginTouch(1, {5, 5});
    // Runs a call that must throw std::invalid_argument and checks its message. Reaching the line
    // after the call means it was accepted, which is recorded as a failure without ending the
    // test. Another exception type is not caught here.
    const auto refused = [&](auto inject, const char* message) {
        try {
            inject();
            ADD_FAILURE() << "accepted: " << message;
        } catch (const std::invalid_argument& e) {
            EXPECT_THAT(e.what(), HasSubstr(message));
        }
    };
    refused([&] { input().moveTouch(4, {1, 1}); }, "finger 4 cannot be moved: it is not down");
    refused([&] { input().endTouch(4); }, "finger 4 cannot be lifted: it is not down");
    refused(
        [&] {
            // The message names positions in the list, 0 and 1, as well as the finger they share.
            const std::vector<ScreenTouch> twice{{1, {1, 1}}, {1, {2, 2}}};
            input().setTouches(twice);
        },
        "touches 0 and 1 are both of finger 1");
    refused(
        [&] {
            input().setTouch({3, {std::nanf(""), 0}});
        },
        "touch of finger 3: position and delta must be numbers");
    refused(
        [&] {
            input().moveTouch(1, {INFINITY, 0});
        },
        "touch of finger 1: position and delta must be numbers");
    // Had the refused list replaced the touches, or the refused move been applied, finger 1 would
    // not still be at (5, 5) in its began phase.
    EXPECT_EQ(frame(), "1:began");
    EXPECT_EQ(Input::getTouch(0).position, Vec2(5, 5));
    input().endTouch(1);
    frame();
    // The frame in which finger 1 ended has passed, so it is no longer down and cannot be lifted a
    // second time.
    refused([&] { input().endTouch(1); }, "finger 1 cannot be lifted");
}

TEST_F(Touches, AskingPastTheListThrows) {
    input().beginTouch(0, {1, 1});
    frame();
    EXPECT_NO_THROW(Input::getTouch(0));
    // With one touch the only valid index is 0. These try a negative index, the first one past the
    // end, and one well beyond it.
    for (int index : {-1, 1, 5}) {
        try {
            Input::getTouch(index);
            ADD_FAILURE() << index;
        } catch (const std::out_of_range& e) {
            EXPECT_THAT(e.what(), HasSubstr("touch " + std::to_string(index) +
                                            " asked for, but there are 1 touches"));
        }
    }
}

TEST_F(Touches, TheScreenSizeIsSetAndResetWithTheStatics) {
    EXPECT_EQ(eng::Screen::width(), 1920);
    EXPECT_EQ(eng::Screen::height(), 1080);
    // Neither number is the default, so a value that had been reset by the scene load would show.
    eng::Screen::setSize(1081, 720);
    EXPECT_EQ(eng::Screen::width(), 1081);
    EXPECT_EQ(eng::Screen::height(), 720);
    engine().loadScene("Main");
    frame();
    EXPECT_EQ(eng::Screen::width(), 1081) << "a scene load leaves it alone";
    // Each pair has one good and one bad side, so both sides must be checked. Zero is refused as
    // well as negative sizes.
    for (auto [w, h] : {std::pair{0, 720}, std::pair{1280, -1}}) {
        EXPECT_THROW(eng::Screen::setSize(w, h), std::invalid_argument) << w << " x " << h;
    }
    // The first refused pair holds the current height, so this mainly shows that the -1 was not
    // stored.
    EXPECT_EQ(eng::Screen::height(), 720);
    eng::resetStatics();
    EXPECT_EQ(eng::Screen::width(), eng::Screen::defaultWidth);
    EXPECT_EQ(eng::Screen::height(), eng::Screen::defaultHeight);
}

} // namespace
} // namespace engine_tests
