#pragma once
// The process-wide blackboard: the current level, the level carousel position,
// the driving mode, and the flags through which the machine controls, sensors,
// digger and audio talk without holding references to one another. Scene loads
// never reset it.
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <functional>
#include <string_view>
#include <variant>

class GlobalScripts {
public:
    enum class GameState { GameReady = 0, GamePlaying = 1 };

    static inline int mainmenu_checkbt = 0;
    static inline GameState gameState = GameState::GameReady;
    static inline float damage_player = 0.0f;
    static inline bool HeadShot = false;
    static inline bool isreset = false;
    static inline int DimndCount = 0;
    static inline int CurrLevelIndex = 8;
    static inline int tweenCheck = 0;
    static inline bool currIndex = false;
    static inline int countBottle = 0;
    static inline bool playerPassed = false;
    static inline int Try = 0;
    static inline int DriveSetting = 0;
    static inline bool OnDrivo = false;
    static inline bool RequiredAngleFill = true;
    static inline bool RequiredAngleEmpty = false;
    static inline bool bucketfilled = false;
    static inline bool bucketEmpty = true;
    static inline bool bucketMoved = false;
    static inline bool bucketinGround = false;
    static inline bool bucketinTruck = false;
    static inline bool TruckisFull = false;
    static inline bool TruckisEmpty = true;
    static inline bool TruckEmptyAngle = false;
    static inline bool TruckfullAngle = false;
    static inline bool SuccessCondition = false;
    static inline bool TruckAudioBackisGoingUp = false;
    static inline bool TruckAudioBackisGoingDown = false;
    static inline bool ArmAudioGoingUp = false;
    static inline bool ArmAudioGoingDown = false;
    static inline bool BoomAudioGoingUp = false;
    static inline bool BoomAudioGoingDown = false;
    static inline bool BucketAudioRotatingDown = false;
    static inline bool BucketAudioRotatingUp = false;
    static inline bool BucketAudioFilling = false;
    static inline bool BucketAudioEmpting = false;
    static inline bool TruckAudioEmpting = false;
    static inline bool CabAudioMoving = false;
    static inline bool BucketAudiofullAngle = false;
    static inline bool TruckAudiofullAngle = false;
    static inline bool BoomAudiofullAngle = false;
    static inline bool ArmAudiofullAngle = false;
    static inline bool LoaderArmAudioGoingUp = false;
    static inline bool LoaderArmAudioGoingDown = false;
    static inline bool LoaderArmAudiofullAngle = false;
    static inline bool LoaderBucketAudiofullAngle = false;
    static inline bool LoaderBucketAudioRotatingDown = false;
    static inline bool LoaderBucketAudioRotatingUp = false;
    static inline bool LoaderBucketAudioFilling = false;
    static inline bool LOaderBucketAudioEmpting = false;
    static inline bool LoaderRequiredAngleFill = false;
    static inline bool LoaderRequiredAngleEmpty = false;
    static inline bool Loaderbucketfilled = false;
    static inline bool LoaderbucketEmpty = true;
    static inline bool SuccessConditionforSnow = false;
    static inline eng::Ref<eng::Transform> Diggerposition;
    static inline bool LoaderbucketinGround = false;

    // Every field by name, in declaration order, for dumps and tests. The
    // transform reference reads as its object's path, or empty.
    using FieldValue = std::variant<bool, int, float, std::string_view>;
    static void forEachField(const std::function<void(std::string_view, FieldValue)>& visit);

    // Back to the values at process start (test fixtures).
    static void resetToDefaults();
};
