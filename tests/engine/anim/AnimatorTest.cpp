// The animator records the states played and the parameters set, and takes
// no calls while disabled.
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "tests/engine/support/SceneTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>

namespace engine_tests {
namespace {

using eng::Animator;
using testing::ElementsAre;
using testing::IsEmpty;

// Drives an eng::Animator through its calls and checks what it keeps of them: the states played,
// the clip calls, the queue of waiting clips and the parameters with their values. Most tests call
// the animator directly, as the one component the fixture puts on an object named Excavator. Two
// tests load their own scene instead, where a behaviour calls the animator from its frame hooks.
// Loading already runs a first frame, so those tests find one frame's records waiting. Calls made
// outside a frame are recorded at once and need no frame to show.
class AnimatorScene : public SceneTest {
protected:
    // Loads the scene on each call, so a test calls this once and keeps the reference; later
    // lookups of the object go through object("Excavator").
    Animator& animator() {
        load([](eng::Scene& s) { s.createObject("Excavator").addComponent<Animator>(); });
        return *object("Excavator").getComponent<Animator>();
    }
};

TEST_F(AnimatorScene, RecordsStatesInOrderAndTheCurrentOne) {
    Animator& a = animator();
    EXPECT_EQ(a.currentState(), "");
    a.play("Idle");
    a.play("Dig");
    // Playing the current state again is a new entry: the history keeps both Dig calls and merges
    // no repeats.
    a.play("Dig");
    EXPECT_EQ(a.currentState(), "Dig");
    EXPECT_THAT(a.playedStates(), ElementsAre("Idle", "Dig", "Dig"));
}

TEST_F(AnimatorScene, KeepsParametersByNameAndRecordsEachCall) {
    Animator& a = animator();
    // Reading a name that was never set gives zero or false and, as the call count below shows,
    // records nothing.
    EXPECT_FLOAT_EQ(a.getFloat("Speed"), 0.0f) << "never set";
    EXPECT_FALSE(a.getBool("Open"));
    a.setFloat("Speed", 0.5f);
    a.setBool("Open", true);
    a.setFloat("Speed", 2.0f);
    EXPECT_FLOAT_EQ(a.getFloat("Speed"), 2.0f);
    EXPECT_TRUE(a.getBool("Open"));
    // "Open" was only set as a bool, yet getFloat reads it as 1: floats and bools are kept under
    // one set of names.
    EXPECT_FLOAT_EQ(a.getFloat("Open"), 1.0f);
    a.setBool("Open", false);
    EXPECT_FALSE(a.getBool("Open"));

    // Four set calls were made: Speed 0.5, Open true, Speed 2 and Open false. An overwritten value
    // keeps its own record, so index 0 still holds 0.5. The size is asserted because index 3 is
    // read below.
    ASSERT_EQ(a.parameterCalls().size(), 4u);
    EXPECT_EQ(a.parameterCalls()[0].name, "Speed");
    EXPECT_FLOAT_EQ(a.parameterCalls()[0].value, 0.5f);
    EXPECT_FALSE(a.parameterCalls()[0].isBool);
    EXPECT_EQ(a.parameterCalls()[3].name, "Open");
    EXPECT_TRUE(a.parameterCalls()[3].isBool);
}

TEST_F(AnimatorScene, WhileDisabledOrInactiveItTakesNoCallsAndLogsNothing) {
    Animator& a = animator();
    a.play("Idle");
    a.setFloat("Speed", 1.0f);
    // The first pass turns off the component, the second its object; both must have the same
    // effect.
    for (int off = 0; off < 2; ++off) {
        SCOPED_TRACE(off == 0 ? "disabled" : "inactive");
        if (off == 0) {
            a.setEnabled(false);
        } else {
            object("Excavator").setActive(false);
        }
        a.play("Dig");
        // An empty name is an error on a working animator, but here it must log nothing: being off
        // is decided before the name is looked at.
        a.play("");
        a.setFloat("Speed", 3.0f);
        a.setBool("Open", true);
        EXPECT_EQ(a.currentState(), "Idle");
        EXPECT_THAT(a.playedStates(), ElementsAre("Idle"));
        EXPECT_FLOAT_EQ(a.getFloat("Speed"), 1.0f);
        // The one record is Speed = 1 from before the loop; the set calls of either pass leave
        // none.
        EXPECT_EQ(a.parameterCalls().size(), 1u);
        EXPECT_THAT(log().texts(), IsEmpty());
        // Both switches go back on whichever one was thrown, so the second pass starts from an
        // animator that takes calls again.
        a.setEnabled(true);
        object("Excavator").setActive(true);
    }
    a.play("Dig");
    EXPECT_EQ(a.currentState(), "Dig");
}

TEST_F(AnimatorScene, AnEmptyNameIsAnErrorNamingTheObject) {
    Animator& a = animator();
    a.play("");
    // The parameter setters refuse an empty name with the same text as play, so the two messages
    // below are equal.
    a.setFloat("", 1.0f);
    EXPECT_THAT(errors(), ElementsAre("Animator on 'Excavator': a name is needed, not \"\"",
                                      "Animator on 'Excavator': a name is needed, not \"\""));
    EXPECT_THAT(a.playedStates(), IsEmpty());
}

TEST_F(AnimatorScene, TheHistoryKeepsTheNewestStatesUpToItsLimit) {
    Animator& a = animator();
    // Ten plays over the limit push out the ten oldest, State0 to State9. The front is therefore
    // State10 whatever the limit is.
    const std::size_t plays = Animator::historyLimit + 10;
    for (std::size_t i = 0; i < plays; ++i) {
        a.play("State" + std::to_string(i));
    }
    ASSERT_EQ(a.playedStates().size(), Animator::historyLimit);
    EXPECT_EQ(a.playedStates().front(), "State10");
    EXPECT_EQ(a.playedStates().back(), "State" + std::to_string(plays - 1));
    // Trimming the history takes from the old end, so the current state is still its last entry.
    EXPECT_EQ(a.currentState(), a.playedStates().back());
}

// A walking creature: the idle clip queued before its first frame, then a
// cross-fade to run or idle every frame.
class Creature : public eng::BehaviourOf<Creature> {
public:
    // Changed by the test between frames; the next update picks its clip by it.
    bool running = true;
    void start() override { gameObject().getComponent<Animator>()->playQueued("Idle"); }
    void update() override {
        // Runs after start within the first frame, so that frame alone records two calls: the
        // queued Idle, then the fade to Run.
        gameObject().getComponent<Animator>()->crossFade(running ? "Run" : "Idle", 0.3f);
    }
};

TEST_F(AnimatorScene, ClipCallsAreRecordedInTheOrderTheyWereMade) {
    load([](eng::Scene& s) {
        eng::GameObject& o = s.createObject("Stag");
        o.addComponent<Animator>();
        o.addComponent<Creature>();
    });
    Animator& a = *object("Stag").getComponent<Animator>();
    EXPECT_TRUE(a.isPlaying("Run")) << "the first frame's cross-fade";
    object("Stag").getComponent<Creature>()->running = false;
    // With running now false, this frame adds the third call, a fade to Idle.
    frames(1);
    EXPECT_TRUE(a.isPlaying("Idle"));
    // The faded-out clip stops counting as playing at the call itself, not after the 0.3 seconds
    // of the fade.
    EXPECT_FALSE(a.isPlaying("Run"));

    using Call = Animator::ClipCall;
    ASSERT_EQ(a.clipCalls().size(), 3u);
    // The expected calls in order. A queued clip has no fade, so its length is 0.
    const struct {
        Call call;
        const char* clip;
        float seconds;
    } expected[] = {{Call::PlayQueued, "Idle", 0},
                    {Call::CrossFade, "Run", 0.3f},
                    {Call::CrossFade, "Idle", 0.3f}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a.clipCalls()[i].call, expected[i].call);
        EXPECT_EQ(a.clipCalls()[i].clip, expected[i].clip);
        EXPECT_FLOAT_EQ(a.clipCalls()[i].seconds, expected[i].seconds);
    }
    EXPECT_THAT(a.playedStates(), IsEmpty()) << "no state was played outright";
}

TEST_F(AnimatorScene, AQueuedClipWaitsForTheOnesAheadOfIt) {
    Animator& a = animator();
    a.playQueued("Idle");
    EXPECT_TRUE(a.isPlaying("Idle")) << "nothing was playing: it starts at once";
    a.playQueued("Graze");
    a.playQueued("Look");
    EXPECT_TRUE(a.isPlaying("Idle"));
    EXPECT_THAT(a.queuedClips(), ElementsAre("Graze", "Look"));
    // The fade replaces the playing Idle but takes nothing from the queue, so Graze and Look still
    // wait.
    a.crossFade("Run", 0.3f);
    EXPECT_THAT(a.queuedClips(), ElementsAre("Graze", "Look")) << "a fade leaves the queue";
    // Stopping ends the playing clip and starts the next in the queue: Run gives way to Graze, the
    // second stop brings on Look, and the third finds the queue empty.
    a.stop();
    EXPECT_TRUE(a.isPlaying("Graze"));
    a.stop();
    a.stop();
    // Without a name, isPlaying asks whether anything plays at all.
    EXPECT_FALSE(a.isPlaying());
    EXPECT_EQ(a.currentState(), "");
    a.play("Walk");
    EXPECT_TRUE(a.isPlaying("Walk"));
    EXPECT_THAT(a.playedStates(), ElementsAre("Walk"));
    // An outright play is recorded twice over, as a played state and as a clip call; fades and
    // queued clips count as clip calls only.
    EXPECT_EQ(a.clipCalls().back().call, Animator::ClipCall::Play);
}

TEST_F(AnimatorScene, ADisabledAnimatorTakesNoClipCallsAndABadFadeIsReported) {
    Animator& a = animator();
    a.crossFade("Run", 0.3f);
    a.setEnabled(false);
    a.crossFade("Idle", 0.3f);
    a.playQueued("Idle");
    a.stop();
    // The stop was ignored along with the other two calls, or Run would have ended here.
    EXPECT_TRUE(a.isPlaying("Run"));
    EXPECT_EQ(a.clipCalls().size(), 1u);
    EXPECT_THAT(log().texts(), IsEmpty());
    a.setEnabled(true);
    // A negative length is reported, but the fade still happens with length 0.
    a.crossFade("Idle", -1.0f);
    a.crossFade("", 0.3f);
    // The last record is the fade to Idle: the call with the empty name was refused and left none,
    // or this would read 0.3.
    EXPECT_FLOAT_EQ(a.clipCalls().back().seconds, 0.0f);
    EXPECT_THAT(errors(), ElementsAre(testing::HasSubstr(
                                          "Animator.crossFade on 'Excavator': the fade length"),
                                      "Animator on 'Excavator': a name is needed, not \"\""));
}

// A plane's animator fed each frame: pitch as a float, the wheels as a bool.
class Flier : public eng::BehaviourOf<Flier> {
public:
    // Updates run so far; it is raised after both set calls, so the two calls of one update use
    // the same number.
    int frames = 0;
    void update() override {
        auto* a = gameObject().getComponent<Animator>();
        a->setFloat("Pitch", 0.5f * static_cast<float>(frames));
        // False on even counts and true on odd ones: the first update sets false, the second true.
        a->setBool("Wheels", frames % 2 == 1);
        ++frames;
    }
};

TEST_F(AnimatorScene, ParameterCallsCarryTheirKindValueTimeAndFrame) {
    eng::EngineSettings settings;
    // Each frame moves time on by a quarter second, which a double holds exactly, so the times can
    // be compared closely.
    settings.realStep = 0.25f;
    load(
        [](eng::Scene& s) {
            eng::GameObject& o = s.createObject("Plane");
            o.addComponent<Animator>();
            o.addComponent<Flier>();
        },
        settings);
    frames(1);
    Animator& a = *object("Plane").getComponent<Animator>();
    // Loading ran the first update and frames(1) the second, so the first calls belong to the
    // frame before the current one.
    const std::uint64_t first = eng::Time::frameCount() - 1;
    const double firstTime = a.parameterCalls().front().time;
    // Two calls per update: count 0 gives pitch 0 and wheels false, count 1 gives 0.5 and true. A
    // bool's value is recorded as 0 or 1.
    const struct {
        const char* name;
        bool isBool;
        float value;
        std::uint64_t frame;
    } expected[] = {{"Pitch", false, 0.0f, first},
                    {"Wheels", true, 0.0f, first},
                    {"Pitch", false, 0.5f, first + 1},
                    {"Wheels", true, 1.0f, first + 1}};
    ASSERT_EQ(a.parameterCalls().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const Animator::ParameterCall& call = a.parameterCalls()[i];
        EXPECT_EQ(call.name, expected[i].name);
        EXPECT_EQ(call.isBool, expected[i].isBool);
        EXPECT_FLOAT_EQ(call.value, expected[i].value);
        EXPECT_EQ(call.frame, expected[i].frame);
        // Entries 0 and 1 share the first frame's time; entries 2 and 3 come one step of 0.25
        // later.
        EXPECT_DOUBLE_EQ(call.time, firstTime + (i < 2 ? 0.0 : 0.25));
    }
    EXPECT_DOUBLE_EQ(a.parameterCalls().back().time, eng::Time::timeAsDouble());
    EXPECT_FLOAT_EQ(a.getFloat("Pitch"), 0.5f);
    EXPECT_TRUE(a.getBool("Wheels"));
    EXPECT_FLOAT_EQ(a.getFloat("Gear"), 0.0f) << "never set";
    EXPECT_FALSE(a.getBool("Gear"));
    EXPECT_FALSE(a.getBool("pitch")) << "names match exactly";

    // A call made between frames carries the number and time of the last frame run.
    a.crossFade("Bank", 0.1f);
    EXPECT_EQ(a.clipCalls().back().frame, eng::Time::frameCount());
    EXPECT_DOUBLE_EQ(a.clipCalls().back().time, eng::Time::timeAsDouble());
}

TEST_F(AnimatorScene, AFloatThatIsNotANumberIsRefusedAndTheValueStays) {
    Animator& a = animator();
    a.setFloat("Speed", 2.0f);
    // Each of the three is refused with one error and changes neither the stored value nor the
    // call record.
    for (float bad : {NAN, INFINITY, -INFINITY}) {
        a.setFloat("Speed", bad);
    }
    EXPECT_FLOAT_EQ(a.getFloat("Speed"), 2.0f);
    EXPECT_EQ(a.parameterCalls().size(), 1u);
    // One error per bad value; asserted first because the text of the NaN one is read by index.
    ASSERT_EQ(errors().size(), 3u);
    EXPECT_THAT(errors()[0], testing::HasSubstr("Animator.setFloat on 'Excavator': \"Speed\" = "
                                                "nan is not a number; the value stays"));
}

} // namespace
} // namespace engine_tests
