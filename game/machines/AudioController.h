#pragma once
// Machine audio: turns the motion cues of GlobalScripts into sound. Each
// channel is idle (armed) or sounding. A continuous noise is a scene object
// with a looping sound, started and stopped by activating and deactivating
// it; short effects (end-stop knocks, the filling sound) play once on
// `Source`. Sounds start and stop only when a channel changes state.
//
// ExcavatorAudio: [0] the boom's end-stop knock, [1] the end-stop knock of
// the arm, bucket, truck bed and loader, [2] the bucket filling.
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/state/GlobalScripts.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class AudioController : public eng::BehaviourOf<AudioController> {
public:
    bool ForExcavator = false;
    bool ForTruck = false;
    bool ForWheelLoader = false;
    eng::Ref<eng::AudioSource> Source;
    std::vector<eng::AudioClip> ExcavatorAudio;
    eng::Ref<eng::GameObject> Excavatorcabsound;
    eng::Ref<eng::GameObject> ExBoomSound;
    eng::Ref<eng::GameObject> ExArmSound;    // also the loader arm's
    eng::Ref<eng::GameObject> ExBucketSound; // also the loader bucket's
    eng::Ref<eng::GameObject> BucketEmptySound;
    eng::Ref<eng::GameObject> BucketEmptySound1; // at level index 6
    eng::Ref<eng::GameObject> TruckBackSound;
    eng::Ref<eng::GameObject> TruckEmptySound;
    eng::Ref<eng::GameObject> TruckEmptySound1; // at level index 7

    void start() override;
    void update() override;

private:
    // One motion channel: its latch, its cues and what it sounds.
    struct MotionChannel {
        bool AudioController::*latch;
        bool Blackboard::*goingUp;
        bool Blackboard::*goingDown;
        bool Blackboard::*atStop;
        eng::Ref<eng::GameObject> AudioController::*noise;
        std::size_t knock; // index into ExcavatorAudio
    };

    void runMotion(const MotionChannel& channel);
    void cabChannel();
    void bucketFillingChannel();
    void bucketEmptingChannel();
    void truckEmptingChannel();
    void playOnce(std::size_t clip);
    static void setNoise(const eng::Ref<eng::GameObject>& noise, bool on);
    void reportMissing() const;
    void requireObject(const eng::Ref<eng::GameObject>& object, std::string_view field) const;
    void requireClips(std::size_t count) const;
    void fault(const std::string& what) const;

    bool OnetimeCabSound = true;
    bool OnetimeBoomSound = true;
    bool OnetimeArmSound = true;
    bool OnetimeBucketSound = true;
    bool OnetimeBucketFillingSound = true;
    bool OnetimeBucketEmptingSound = true;
    bool OnetimeTruckBackMovingSound = true;
    bool OnetimeTruckEmptingSound = true;
    bool OnetimeLoaderArmSound = true;
    bool OnetimeLoaderBucketSound = true;
};
