#include "game/state/GlobalScripts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"

#include <string>

namespace {
const bool registered = eng::Statics::registerReset([] { GlobalScripts::resetToDefaults(); });
}

void GlobalScripts::resetToDefaults() {
    mainmenu_checkbt = 0;
    gameState = GameState::GameReady;
    damage_player = 0.0f;
    HeadShot = false;
    isreset = false;
    DimndCount = 0;
    CurrLevelIndex = 8;
    tweenCheck = 0;
    currIndex = false;
    countBottle = 0;
    playerPassed = false;
    Try = 0;
    DriveSetting = 0;
    OnDrivo = false;
    RequiredAngleFill = true;
    RequiredAngleEmpty = false;
    bucketfilled = false;
    bucketEmpty = true;
    bucketMoved = false;
    bucketinGround = false;
    bucketinTruck = false;
    TruckisFull = false;
    TruckisEmpty = true;
    TruckEmptyAngle = false;
    TruckfullAngle = false;
    SuccessCondition = false;
    TruckAudioBackisGoingUp = false;
    TruckAudioBackisGoingDown = false;
    ArmAudioGoingUp = false;
    ArmAudioGoingDown = false;
    BoomAudioGoingUp = false;
    BoomAudioGoingDown = false;
    BucketAudioRotatingDown = false;
    BucketAudioRotatingUp = false;
    BucketAudioFilling = false;
    BucketAudioEmpting = false;
    TruckAudioEmpting = false;
    CabAudioMoving = false;
    BucketAudiofullAngle = false;
    TruckAudiofullAngle = false;
    BoomAudiofullAngle = false;
    ArmAudiofullAngle = false;
    LoaderArmAudioGoingUp = false;
    LoaderArmAudioGoingDown = false;
    LoaderArmAudiofullAngle = false;
    LoaderBucketAudiofullAngle = false;
    LoaderBucketAudioRotatingDown = false;
    LoaderBucketAudioRotatingUp = false;
    LoaderBucketAudioFilling = false;
    LOaderBucketAudioEmpting = false;
    LoaderRequiredAngleFill = false;
    LoaderRequiredAngleEmpty = false;
    Loaderbucketfilled = false;
    LoaderbucketEmpty = true;
    SuccessConditionforSnow = false;
    Diggerposition = nullptr;
    LoaderbucketinGround = false;
}

void GlobalScripts::forEachField(const std::function<void(std::string_view, FieldValue)>& visit) {
    visit("mainmenu_checkbt", mainmenu_checkbt);
    visit("gameState", static_cast<int>(gameState));
    visit("damage_player", damage_player);
    visit("HeadShot", HeadShot);
    visit("isreset", isreset);
    visit("DimndCount", DimndCount);
    visit("CurrLevelIndex", CurrLevelIndex);
    visit("tweenCheck", tweenCheck);
    visit("currIndex", currIndex);
    visit("countBottle", countBottle);
    visit("playerPassed", playerPassed);
    visit("Try", Try);
    visit("DriveSetting", DriveSetting);
    visit("OnDrivo", OnDrivo);
    visit("RequiredAngleFill", RequiredAngleFill);
    visit("RequiredAngleEmpty", RequiredAngleEmpty);
    visit("bucketfilled", bucketfilled);
    visit("bucketEmpty", bucketEmpty);
    visit("bucketMoved", bucketMoved);
    visit("bucketinGround", bucketinGround);
    visit("bucketinTruck", bucketinTruck);
    visit("TruckisFull", TruckisFull);
    visit("TruckisEmpty", TruckisEmpty);
    visit("TruckEmptyAngle", TruckEmptyAngle);
    visit("TruckfullAngle", TruckfullAngle);
    visit("SuccessCondition", SuccessCondition);
    visit("TruckAudioBackisGoingUp", TruckAudioBackisGoingUp);
    visit("TruckAudioBackisGoingDown", TruckAudioBackisGoingDown);
    visit("ArmAudioGoingUp", ArmAudioGoingUp);
    visit("ArmAudioGoingDown", ArmAudioGoingDown);
    visit("BoomAudioGoingUp", BoomAudioGoingUp);
    visit("BoomAudioGoingDown", BoomAudioGoingDown);
    visit("BucketAudioRotatingDown", BucketAudioRotatingDown);
    visit("BucketAudioRotatingUp", BucketAudioRotatingUp);
    visit("BucketAudioFilling", BucketAudioFilling);
    visit("BucketAudioEmpting", BucketAudioEmpting);
    visit("TruckAudioEmpting", TruckAudioEmpting);
    visit("CabAudioMoving", CabAudioMoving);
    visit("BucketAudiofullAngle", BucketAudiofullAngle);
    visit("TruckAudiofullAngle", TruckAudiofullAngle);
    visit("BoomAudiofullAngle", BoomAudiofullAngle);
    visit("ArmAudiofullAngle", ArmAudiofullAngle);
    visit("LoaderArmAudioGoingUp", LoaderArmAudioGoingUp);
    visit("LoaderArmAudioGoingDown", LoaderArmAudioGoingDown);
    visit("LoaderArmAudiofullAngle", LoaderArmAudiofullAngle);
    visit("LoaderBucketAudiofullAngle", LoaderBucketAudiofullAngle);
    visit("LoaderBucketAudioRotatingDown", LoaderBucketAudioRotatingDown);
    visit("LoaderBucketAudioRotatingUp", LoaderBucketAudioRotatingUp);
    visit("LoaderBucketAudioFilling", LoaderBucketAudioFilling);
    visit("LOaderBucketAudioEmpting", LOaderBucketAudioEmpting);
    visit("LoaderRequiredAngleFill", LoaderRequiredAngleFill);
    visit("LoaderRequiredAngleEmpty", LoaderRequiredAngleEmpty);
    visit("Loaderbucketfilled", Loaderbucketfilled);
    visit("LoaderbucketEmpty", LoaderbucketEmpty);
    visit("SuccessConditionforSnow", SuccessConditionforSnow);
    const eng::Transform* digger = Diggerposition.get();
    const std::string diggerPath = digger != nullptr ? digger->gameObject().path() : std::string();
    visit("Diggerposition", std::string_view(diggerPath));
    visit("LoaderbucketinGround", LoaderbucketinGround);
}
