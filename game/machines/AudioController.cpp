/*
 * Polls the shared motion cues each frame and turns their changes into noises switched on or off
 * and clips played once. Three scene flags choose which channel groups run, and each channel
 * passes its condition, its own latch and two actions to onEdges. Moving parts share one routine
 * driven by a table of member pointers; the cab, filling and emptying channels have small routines
 * of their own. What a group lacks is logged at start, and the play helpers later skip it
 * silently.
 */
#include "game/machines/AudioController.h"

#include "engine/log/Log.h"
#include "game/machines/EdgeLatch.h"
#include "game/state/MissionKinds.h"

namespace {
// Positions in the scene's ExcavatorAudio list, so the list order must match. BucketFilling has to
// stay the highest index, because reportMissing derives the number of clips an excavator needs
// from it.
constexpr std::size_t BoomKnock = 0;
constexpr std::size_t EndStopKnock = 1;
constexpr std::size_t BucketFilling = 2;
} // namespace

void AudioController::start() {
    reportMissing();
}

void AudioController::update() {
    // Each table holds pointers to members, not values, so one compile-time constant serves every
    // instance; runMotion applies it to this object and to the shared board. Each channel needs a
    // latch of its own, even where two channels name the same noise object.
    static constexpr MotionChannel Boom{
        &AudioController::OnetimeBoomSound, &Blackboard::BoomAudioGoingUp,
        &Blackboard::BoomAudioGoingDown,    &Blackboard::BoomAudiofullAngle,
        &AudioController::ExBoomSound,      BoomKnock};
    static constexpr MotionChannel Arm{
        &AudioController::OnetimeArmSound, &Blackboard::ArmAudioGoingUp,
        &Blackboard::ArmAudioGoingDown,    &Blackboard::ArmAudiofullAngle,
        &AudioController::ExArmSound,      EndStopKnock};
    static constexpr MotionChannel Bucket{
        &AudioController::OnetimeBucketSound, &Blackboard::BucketAudioRotatingUp,
        &Blackboard::BucketAudioRotatingDown, &Blackboard::BucketAudiofullAngle,
        &AudioController::ExBucketSound,      EndStopKnock};
    static constexpr MotionChannel TruckBed{&AudioController::OnetimeTruckBackMovingSound,
                                            &Blackboard::TruckAudioBackisGoingUp,
                                            &Blackboard::TruckAudioBackisGoingDown,
                                            &Blackboard::TruckAudiofullAngle,
                                            &AudioController::TruckBackSound,
                                            EndStopKnock};
    static constexpr MotionChannel LoaderArm{&AudioController::OnetimeLoaderArmSound,
                                             &Blackboard::LoaderArmAudioGoingUp,
                                             &Blackboard::LoaderArmAudioGoingDown,
                                             &Blackboard::LoaderArmAudiofullAngle,
                                             &AudioController::ExArmSound,
                                             EndStopKnock};
    static constexpr MotionChannel LoaderBucket{&AudioController::OnetimeLoaderBucketSound,
                                                &Blackboard::LoaderBucketAudioRotatingUp,
                                                &Blackboard::LoaderBucketAudioRotatingDown,
                                                &Blackboard::LoaderBucketAudiofullAngle,
                                                &AudioController::ExBucketSound,
                                                EndStopKnock};

    // The flags are independent: with several set, each group runs in the same frame, in this
    // order.
    if (ForExcavator) {
        cabChannel();
        runMotion(Boom);
        runMotion(Arm);
        runMotion(Bucket);
        bucketFillingChannel();
        bucketEmptingChannel();
    }
    if (ForTruck) {
        runMotion(TruckBed);
        truckEmptingChannel();
    }
    if (ForWheelLoader) {
        runMotion(LoaderArm);
        runMotion(LoaderBucket);
    }
}

// Sounds while moving short of its end stop; reaching the stop knocks once
// and silences it until the stop clears.
void AudioController::runMotion(const MotionChannel& channel) {
    // Either direction counts as moving. With goingUp true and atStop false the condition holds
    // and the noise starts; when atStop turns true the condition fails although the part is still
    // being driven, and the second action runs.
    const Blackboard& cues = GlobalScripts::board;
    const bool moving = cues.*channel.goingUp || cues.*channel.goingDown;
    const bool atStop = cues.*channel.atStop;
    // The actions capture this reference and other locals by reference, so they are valid only
    // while this call is running and must not be stored.
    const eng::Ref<eng::GameObject>& noise = this->*channel.noise;
    onEdges(
        moving && !atStop, this->*channel.latch, [&noise] { setNoise(noise, true); },
        [&] {
            // The condition also ends when the movement cue simply drops. Checking atStop here
            // separates the two cases: a part released halfway goes quiet without a knock.
            if (atStop) {
                playOnce(channel.knock);
            }
            setNoise(noise, false);
        });
}

void AudioController::cabChannel() {
    onEdges(
        GlobalScripts::CabAudioMoving, OnetimeCabSound,
        [this] { setNoise(Excavatorcabsound, true); },
        [this] { setNoise(Excavatorcabsound, false); });
}

// The filling sound is a one-shot that runs out by itself, so the end of the cue has nothing to
// switch off and its action is empty.
void AudioController::bucketFillingChannel() {
    onEdges(
        GlobalScripts::BucketAudioFilling, OnetimeBucketFillingSound,
        [this] { playOnce(BucketFilling); }, [] {});
}

// The noise object is chosen by the level at each start and each stop: the
// second loading and the second dumping have noises of their own.
void AudioController::bucketEmptingChannel() {
    // The spelled-out return type keeps this a reference to the member; a deduced one would copy
    // the Ref. Calling it inside the actions means the level is looked up only when one of them
    // runs.
    const auto noise = [this]() -> const eng::Ref<eng::GameObject>& {
        return MissionKinds::isSecond(GlobalScripts::CurrLevelIndex, Mission::Loading)
                   ? BucketEmptySound1
                   : BucketEmptySound;
    };
    onEdges(
        GlobalScripts::BucketAudioEmpting, OnetimeBucketEmptingSound,
        [&] { setNoise(noise(), true); }, [&] { setNoise(noise(), false); });
}

void AudioController::truckEmptingChannel() {
    // Same scheme as for the bucket, but tested against the dumping mission: at level index 7 the
    // second noise is used.
    const auto noise = [this]() -> const eng::Ref<eng::GameObject>& {
        return MissionKinds::isSecond(GlobalScripts::CurrLevelIndex, Mission::Dumping)
                   ? TruckEmptySound1
                   : TruckEmptySound;
    };
    onEdges(
        GlobalScripts::TruckAudioEmpting, OnetimeTruckEmptingSound,
        [&] { setNoise(noise(), true); }, [&] { setNoise(noise(), false); });
}

// Missing sounds were reported at start; here they are skipped.
void AudioController::playOnce(std::size_t clip) {
    eng::AudioSource* source = Source.get();
    // The bounds check covers a list shorter than the channel expects: with two clips, index 2
    // plays nothing. An entry that exists but has no clip assigned still reaches playOneShot.
    if (source != nullptr && clip < ExcavatorAudio.size()) {
        source->playOneShot(ExcavatorAudio[clip]);
    }
}

// An empty reference is passed over without a log entry, since reportMissing has already named it.
void AudioController::setNoise(const eng::Ref<eng::GameObject>& noise, bool on) {
    if (eng::GameObject* object = noise.get()) {
        object->setActive(on);
    }
}

// Puts the object's scene path in front of the message, so that one of several controllers can be
// told apart in the log. It only logs; the caller carries on.
void AudioController::fault(const std::string& what) const {
    eng::Debug::logError("AudioController on '" + gameObject().path() + "': " + what);
}

void AudioController::requireObject(const eng::Ref<eng::GameObject>& object,
                                    std::string_view field) const {
    if (!object) {
        fault(std::string(field) + " is not assigned; its noise is skipped");
    }
}

// Reports a short list once, then checks only the entries that exist. With a count of 3 and one
// clip, the size is reported and index 0 alone is examined.
void AudioController::requireClips(std::size_t count) const {
    if (ExcavatorAudio.size() < count) {
        fault("ExcavatorAudio holds " + std::to_string(ExcavatorAudio.size()) +
              " clips; these channels need " + std::to_string(count));
    }
    for (std::size_t i = 0; i < count && i < ExcavatorAudio.size(); ++i) {
        if (!ExcavatorAudio[i].assigned()) {
            fault("ExcavatorAudio[" + std::to_string(i) + "] is not assigned");
        }
    }
}

// What the enabled channel groups need; each missing piece is reported once,
// here, and its sounds are skipped while the level runs.
void AudioController::reportMissing() const {
    // With no group enabled nothing will ever play, so even a missing Source is not worth an
    // error.
    if (!ForExcavator && !ForTruck && !ForWheelLoader) {
        return;
    }
    if (!Source) {
        fault("Source is not assigned; no effect plays");
    }
    // A count is one more than the highest index used: 3 with the excavator, 2 for a truck or
    // loader alone.
    requireClips(ForExcavator ? BucketFilling + 1 : EndStopKnock + 1);
    if (ForExcavator) {
        requireObject(Excavatorcabsound, "Excavatorcabsound");
        requireObject(ExBoomSound, "ExBoomSound");
        requireObject(BucketEmptySound, "BucketEmptySound");
        requireObject(BucketEmptySound1, "BucketEmptySound1");
    }
    // The excavator and the loader use the same two objects; the joint condition reports each once
    // even when both groups are on.
    if (ForExcavator || ForWheelLoader) {
        requireObject(ExArmSound, "ExArmSound");
        requireObject(ExBucketSound, "ExBucketSound");
    }
    if (ForTruck) {
        requireObject(TruckBackSound, "TruckBackSound");
        requireObject(TruckEmptySound, "TruckEmptySound");
        requireObject(TruckEmptySound1, "TruckEmptySound1");
    }
}
