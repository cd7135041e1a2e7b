/*
 * Drives an AudioController through whole frames and checks what a player would hear. A test
 * builds a scene with startAudio, raises or drops cue flags in GlobalScripts, runs some frames,
 * and then looks at two outputs: which noise objects under "Noises" are active, and which one-shot
 * clips the source on "Audio" has recorded. Looping noises are judged by activation and by the
 * start and stop counts of their NoiseWitness, knocks and the filling sound by the clip list. The
 * flags are static and outlive a scene, so tests that loop over several setups reset them before
 * building the next one.
 */
#include "tests/game/flow/LevelSceneFixture.h"

#include "engine/audio/AudioSource.h"
#include "game/machines/AudioController.h"
#include "game/state/GlobalScripts.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using testing_support::LevelSceneTest;

// The tests compare recorded one-shots by these names. Their position in ExcavatorAudio matters
// too: index 0 is the boom's knock, 1 the knock of the other channels and 2 the filling sound.
const eng::AudioClip BoomKnock{"BoomKnock"};
const eng::AudioClip Knock{"Knock"};
const eng::AudioClip Filling{"Filling"};

// Counts how often a noise object was started and stopped.
class NoiseWitness : public eng::BehaviourOf<NoiseWitness> {
public:
    // The tests expect exactly 1 after a single motion, so creating and hiding the object during
    // setup must not add to either count.
    int starts = 0;
    int stops = 0;
    void onEnable() override { ++starts; }
    void onDisable() override { ++stops; }
};

// Tests fill this positionally in the order excavator, truck, loader, so {false, true, false}
// enables the truck alone. Reordering the fields would silently change what those tests enable.
struct Groups {
    bool excavator = false;
    bool truck = false;
    bool loader = false;
};

class AudioControllerTest : public LevelSceneTest {
protected:
    using Wire = std::function<void(AudioController&)>;

    // The controller on "Audio" with its source, the three clips and every
    // noise object (hidden, under "Noises").
    void startAudio(Groups groups, int level = 2, Wire wire = {}) {
        // The lambda copies groups and wire, so it does not depend on the parameters of startAudio
        // staying alive.
        startScene(
            level,
            [groups, wire](eng::Scene& scene, eng::GameObject&) {
                eng::GameObject& holder = scene.createObject("Audio");
                auto& source = holder.addComponent<eng::AudioSource>();
                auto& audio = holder.addComponent<AudioController>();
                audio.ForExcavator = groups.excavator;
                audio.ForTruck = groups.truck;
                audio.ForWheelLoader = groups.loader;
                audio.Source = &source;
                audio.ExcavatorAudio = {BoomKnock, Knock, Filling};
                eng::GameObject& noises = scene.createObject("Noises");
                // Returns the hidden object to wire into a controller field. The name given here
                // is the one sounding() and witness() look up below "Noises".
                const auto noise = [&](const char* name) {
                    eng::GameObject& o = scene.createObject(name, &noises);
                    o.addComponent<NoiseWitness>();
                    o.setActive(false);
                    return &o;
                };
                audio.Excavatorcabsound = noise("Cab");
                audio.ExBoomSound = noise("Boom");
                audio.ExArmSound = noise("Arm");
                audio.ExBucketSound = noise("Bucket");
                audio.BucketEmptySound = noise("BucketEmpty");
                audio.BucketEmptySound1 = noise("BucketEmpty1");
                audio.TruckBackSound = noise("TruckBack");
                audio.TruckEmptySound = noise("TruckEmpty");
                audio.TruckEmptySound1 = noise("TruckEmpty1");
                // Runs after the normal wiring, so a test can remove or replace a reference set
                // above. The default empty function counts as false and is skipped.
                if (wire) {
                    wire(audio);
                }
            },
            false);
    }

    bool sounding(const std::string& noise) { return active("Noises/" + noise); }
    NoiseWitness& witness(const std::string& noise) {
        return *object("Noises/" + noise).getComponent<NoiseWitness>();
    }
    // The list accumulates over the life of the scene, so it shows how often a clip was played as
    // well as which one.
    std::vector<std::string> effects() {
        return object("Audio").getComponent<eng::AudioSource>()->oneShots();
    }
    // Taking a pointer to member lets one loop drive a different flag for each table row.
    static void cue(bool Blackboard::*flag, bool value) { GlobalScripts::board.*flag = value; }
};

// One moving part: the group that enables it, its three cue flags, the noise object it loops and
// the clip it plays at the end stop.
struct MotionChannel {
    const char* name;
    Groups groups;
    bool Blackboard::*goingUp;
    bool Blackboard::*goingDown;
    bool Blackboard::*atStop;
    const char* noise;
    const char* knock;
};
// Both arms use "Arm" and both buckets use "Bucket", since the loader has no noise objects of its
// own. The boom is the one row that knocks with BoomKnock.
const MotionChannel MotionChannels[] = {
    {"boom",
     {true, false, false},
     &Blackboard::BoomAudioGoingUp,
     &Blackboard::BoomAudioGoingDown,
     &Blackboard::BoomAudiofullAngle,
     "Boom",
     "BoomKnock"},
    {"arm",
     {true, false, false},
     &Blackboard::ArmAudioGoingUp,
     &Blackboard::ArmAudioGoingDown,
     &Blackboard::ArmAudiofullAngle,
     "Arm",
     "Knock"},
    {"bucket",
     {true, false, false},
     &Blackboard::BucketAudioRotatingUp,
     &Blackboard::BucketAudioRotatingDown,
     &Blackboard::BucketAudiofullAngle,
     "Bucket",
     "Knock"},
    {"truck bed",
     {false, true, false},
     &Blackboard::TruckAudioBackisGoingUp,
     &Blackboard::TruckAudioBackisGoingDown,
     &Blackboard::TruckAudiofullAngle,
     "TruckBack",
     "Knock"},
    {"loader arm",
     {false, false, true},
     &Blackboard::LoaderArmAudioGoingUp,
     &Blackboard::LoaderArmAudioGoingDown,
     &Blackboard::LoaderArmAudiofullAngle,
     "Arm",
     "Knock"},
    {"loader bucket",
     {false, false, true},
     &Blackboard::LoaderBucketAudioRotatingUp,
     &Blackboard::LoaderBucketAudioRotatingDown,
     &Blackboard::LoaderBucketAudiofullAngle,
     "Bucket",
     "Knock"},
};

TEST_F(AudioControllerTest, AMotionSoundsWhileItLastsAndStartsAndStopsOnlyOnChanges) {
    for (const MotionChannel& c : MotionChannels) {
        SCOPED_TRACE(c.name);
        GlobalScripts::resetToDefaults();
        startAudio(c.groups);
        cue(c.goingUp, true);
        frames(3);
        EXPECT_TRUE(sounding(c.noise));
        // Both flags change with no frame between them, so the controller goes straight from up to
        // down without seeing a pause. That is why the count of starts stays at 1.
        cue(c.goingUp, false);
        cue(c.goingDown, true);
        frames(3);
        EXPECT_EQ(witness(c.noise).starts, 1) << "one start for one motion";
        cue(c.goingDown, false);
        frames(3);
        EXPECT_FALSE(sounding(c.noise));
        EXPECT_EQ(witness(c.noise).stops, 1);
        EXPECT_TRUE(effects().empty()) << "no knock without the end stop";
    }
}

TEST_F(AudioControllerTest, ReachingTheEndStopKnocksOnceAndSilencesTheMotionUntilItClears) {
    for (const MotionChannel& c : MotionChannels) {
        SCOPED_TRACE(c.name);
        // Needed between rows: this test leaves goingUp raised, and the excavator and loader rows
        // would otherwise start with leftover cues.
        GlobalScripts::resetToDefaults();
        startAudio(c.groups);
        cue(c.goingUp, true);
        frames(1);
        cue(c.atStop, true);
        // Four frames with the stop held must still give a single knock, which the comparison with
        // a one-element list checks.
        frames(4);
        EXPECT_EQ(effects(), std::vector<std::string>{c.knock});
        EXPECT_FALSE(sounding(c.noise)) << "although the motion cue is still up";

        cue(c.atStop, false);
        frames(1);
        EXPECT_TRUE(sounding(c.noise)) << "moving on from the stop";
        // One start before the stop and one after it cleared, while goingUp stayed raised
        // throughout.
        EXPECT_EQ(witness(c.noise).starts, 2);
    }
}

TEST_F(AudioControllerTest, AMotionStartedAtTheEndStopMakesNoNoise) {
    for (const MotionChannel& c : MotionChannels) {
        SCOPED_TRACE(c.name);
        GlobalScripts::resetToDefaults();
        startAudio(c.groups);
        // The stop is raised one frame before the motion, so no noise is running when it is seen
        // and no knock is due.
        cue(c.atStop, true);
        frames(1);
        cue(c.goingDown, true);
        frames(3);
        EXPECT_FALSE(sounding(c.noise));
        EXPECT_TRUE(effects().empty());
    }
}

TEST_F(AudioControllerTest, OnlyTheEnabledGroupsListen) {
    // Only the truck listens. The four excavator and loader cues below must have no effect, and
    // the truck bed's cue shows that the controller is running at all.
    startAudio({false, true, false});
    GlobalScripts::BoomAudioGoingUp = true;
    GlobalScripts::CabAudioMoving = true;
    GlobalScripts::LoaderArmAudioGoingUp = true;
    GlobalScripts::BucketAudioFilling = true;
    GlobalScripts::TruckAudioBackisGoingUp = true;
    frames(2);
    EXPECT_FALSE(sounding("Boom"));
    EXPECT_FALSE(sounding("Cab"));
    EXPECT_FALSE(sounding("Arm"));
    EXPECT_TRUE(effects().empty());
    EXPECT_TRUE(sounding("TruckBack"));
}

TEST_F(AudioControllerTest, TheCabSwingsWhileItsCueIsUp) {
    startAudio({true, false, false});
    GlobalScripts::CabAudioMoving = true;
    frames(3);
    EXPECT_TRUE(sounding("Cab"));
    GlobalScripts::CabAudioMoving = false;
    frames(3);
    EXPECT_FALSE(sounding("Cab"));
    EXPECT_EQ(witness("Cab").starts, 1);
    EXPECT_EQ(witness("Cab").stops, 1);
}

TEST_F(AudioControllerTest, TheFillingSoundPlaysOncePerCue) {
    startAudio({true, false, false});
    GlobalScripts::BucketAudioFilling = true;
    frames(5);
    EXPECT_EQ(effects(), std::vector<std::string>{"Filling"});
    // The cue has to be seen low for a frame before raising it again counts as a new one; five
    // frames of a held cue gave one clip.
    GlobalScripts::BucketAudioFilling = false;
    frames(1);
    GlobalScripts::BucketAudioFilling = true;
    frames(2);
    EXPECT_EQ(effects(), (std::vector<std::string>{"Filling", "Filling"}));
}

TEST_F(AudioControllerTest, TheEmptyingAndDumpingNoisesHaveTheirOwnObjectAtTheirLevels) {
    struct Case {
        int level;
        bool Blackboard::*flag;
        Groups groups;
        const char* noise;
        const char* other;
    };
    // The level picks the object: levels 6 and 7 use the variant ending in 1, levels 2 and 3 the
    // plain one. Checking the other object as well catches both being switched on together.
    const Case cases[] = {
        {6, &Blackboard::BucketAudioEmpting, {true, false, false}, "BucketEmpty1", "BucketEmpty"},
        {2, &Blackboard::BucketAudioEmpting, {true, false, false}, "BucketEmpty", "BucketEmpty1"},
        {7, &Blackboard::TruckAudioEmpting, {false, true, false}, "TruckEmpty1", "TruckEmpty"},
        {3, &Blackboard::TruckAudioEmpting, {false, true, false}, "TruckEmpty", "TruckEmpty1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.noise) + " at level " + std::to_string(c.level));
        GlobalScripts::resetToDefaults();
        startAudio(c.groups, c.level);
        cue(c.flag, true);
        frames(2);
        EXPECT_TRUE(sounding(c.noise));
        EXPECT_FALSE(sounding(c.other));
        cue(c.flag, false);
        frames(2);
        EXPECT_FALSE(sounding(c.noise));
        EXPECT_EQ(witness(c.noise).starts, 1);
    }
}

TEST_F(AudioControllerTest, TheExcavatorAndTheLoaderShareTheArmAndBucketNoises) {
    startAudio({true, false, true});
    GlobalScripts::ArmAudioGoingUp = true;
    frames(1);
    EXPECT_TRUE(sounding("Arm"));
    GlobalScripts::LoaderArmAudioGoingUp = true;
    frames(1);
    // The loader's arm cue is still raised here. Its start was already handled in the frame
    // before, so nothing switches the shared object on again.
    GlobalScripts::ArmAudioGoingUp = false;
    frames(1);
    EXPECT_FALSE(sounding("Arm")) << "the excavator's stop silences the shared object";
    GlobalScripts::LoaderBucketAudioRotatingDown = true;
    frames(1);
    EXPECT_TRUE(sounding("Bucket")) << "the loader bucket drives the excavator's bucket noise";
}

TEST_F(AudioControllerTest, MissingSoundsAreNamedOnceAndSkipped) {
    startAudio({true, true, false}, 2, [](AudioController& audio) {
        audio.ExBoomSound = nullptr;
        audio.TruckEmptySound = nullptr;
        // Cuts off index 2, the filling clip, and keeps both knocks.
        audio.ExcavatorAudio.resize(2);
    });
    GlobalScripts::BoomAudioGoingUp = true;
    GlobalScripts::BucketAudioFilling = true;
    GlobalScripts::TruckAudioEmpting = true;
    frames(5);
    EXPECT_TRUE(logged(eng::LogLevel::Error, "'Audio': ExBoomSound is not assigned"));
    EXPECT_TRUE(logged(eng::LogLevel::Error, "'Audio': TruckEmptySound is not assigned"));
    EXPECT_TRUE(logged(eng::LogLevel::Error, "'Audio': ExcavatorAudio holds 2 clips"));
    // One error each for the boom noise, the truck noise and the short clip list, although all
    // three cues stay raised for five frames.
    EXPECT_EQ(errorCount(), 3u) << "reported at start, not every frame";
    EXPECT_TRUE(effects().empty());
}

} // namespace
