#pragma once
// The process-wide blackboard: the current level, the level carousel position,
// the driving mode, and the flags through which the machine controls, sensors,
// digger and audio talk without holding references to one another. Scene loads
// never reset it.
//
// Every field is written once, in the list below, with its type and its value
// at process start; the storage, the reset and the listing for dumps are all
// made from that list, so none of them can miss a field.
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <functional>
#include <string_view>
#include <variant>

enum class GameState { GameReady = 0, GamePlaying = 1 };

// X(type, name, value at process start), in declaration order.
#define SNOWBOUND_BLACKBOARD_FIELDS(X)                                                             \
    X(int, mainmenu_checkbt, 0)                                                                    \
    X(GameState, gameState, GameState::GameReady)                                                  \
    X(float, damage_player, 0.0f)                                                                  \
    X(bool, HeadShot, false)                                                                       \
    X(bool, isreset, false)                                                                        \
    X(int, DimndCount, 0)                                                                          \
    X(int, CurrLevelIndex, 8)                                                                      \
    X(int, tweenCheck, 0)                                                                          \
    X(bool, currIndex, false)                                                                      \
    X(int, countBottle, 0)                                                                         \
    X(bool, playerPassed, false)                                                                   \
    X(int, Try, 0)                                                                                 \
    X(int, DriveSetting, 0)                                                                        \
    X(bool, OnDrivo, false)                                                                        \
    X(bool, RequiredAngleFill, true)                                                               \
    X(bool, RequiredAngleEmpty, false)                                                             \
    X(bool, bucketfilled, false)                                                                   \
    X(bool, bucketEmpty, true)                                                                     \
    X(bool, bucketMoved, false)                                                                    \
    X(bool, bucketinGround, false)                                                                 \
    X(bool, bucketinTruck, false)                                                                  \
    X(bool, TruckisFull, false)                                                                    \
    X(bool, TruckisEmpty, true)                                                                    \
    X(bool, TruckEmptyAngle, false)                                                                \
    X(bool, TruckfullAngle, false)                                                                 \
    X(bool, SuccessCondition, false)                                                               \
    X(bool, TruckAudioBackisGoingUp, false)                                                        \
    X(bool, TruckAudioBackisGoingDown, false)                                                      \
    X(bool, ArmAudioGoingUp, false)                                                                \
    X(bool, ArmAudioGoingDown, false)                                                              \
    X(bool, BoomAudioGoingUp, false)                                                               \
    X(bool, BoomAudioGoingDown, false)                                                             \
    X(bool, BucketAudioRotatingDown, false)                                                        \
    X(bool, BucketAudioRotatingUp, false)                                                          \
    X(bool, BucketAudioFilling, false)                                                             \
    X(bool, BucketAudioEmpting, false)                                                             \
    X(bool, TruckAudioEmpting, false)                                                              \
    X(bool, CabAudioMoving, false)                                                                 \
    X(bool, BucketAudiofullAngle, false)                                                           \
    X(bool, TruckAudiofullAngle, false)                                                            \
    X(bool, BoomAudiofullAngle, false)                                                             \
    X(bool, ArmAudiofullAngle, false)                                                              \
    X(bool, LoaderArmAudioGoingUp, false)                                                          \
    X(bool, LoaderArmAudioGoingDown, false)                                                        \
    X(bool, LoaderArmAudiofullAngle, false)                                                        \
    X(bool, LoaderBucketAudiofullAngle, false)                                                     \
    X(bool, LoaderBucketAudioRotatingDown, false)                                                  \
    X(bool, LoaderBucketAudioRotatingUp, false)                                                    \
    X(bool, LoaderBucketAudioFilling, false)                                                       \
    X(bool, LOaderBucketAudioEmpting, false)                                                       \
    X(bool, LoaderRequiredAngleFill, false)                                                        \
    X(bool, LoaderRequiredAngleEmpty, false)                                                       \
    X(bool, Loaderbucketfilled, false)                                                             \
    X(bool, LoaderbucketEmpty, true)                                                               \
    X(bool, SuccessConditionforSnow, false)                                                        \
    X(eng::Ref<eng::Transform>, Diggerposition, {})                                                \
    X(bool, LoaderbucketinGround, false)

// The blackboard's values as one record; a default-made one holds the values
// at process start.
struct Blackboard {
#define SNOWBOUND_BLACKBOARD_MEMBER(type, name, initial) type name = initial;
    SNOWBOUND_BLACKBOARD_FIELDS(SNOWBOUND_BLACKBOARD_MEMBER)
#undef SNOWBOUND_BLACKBOARD_MEMBER

    // Calls visit(name, field) for every field, in declaration order.
    template <class Self, class Visit> static void forEach(Self& board, Visit&& visit) {
#define SNOWBOUND_BLACKBOARD_VISIT(type, name, initial) visit(std::string_view(#name), board.name);
        SNOWBOUND_BLACKBOARD_FIELDS(SNOWBOUND_BLACKBOARD_VISIT)
#undef SNOWBOUND_BLACKBOARD_VISIT
    }
};

class GlobalScripts {
public:
    using GameState = ::GameState;

    // The one live record; the fields below are its members under their own names.
    static constinit inline Blackboard board;

#define SNOWBOUND_BLACKBOARD_ALIAS(type, name, initial) static inline type& name = board.name;
    SNOWBOUND_BLACKBOARD_FIELDS(SNOWBOUND_BLACKBOARD_ALIAS)
#undef SNOWBOUND_BLACKBOARD_ALIAS

    // A field's value as dumps and tests read it: the game state as its number,
    // the transform reference as its object's path, or empty.
    using FieldValue = std::variant<bool, int, float, std::string_view>;
    static void forEachField(const std::function<void(std::string_view, FieldValue)>& visit);
    // The same for any record, the live one or a fresh one.
    static void forEachField(const Blackboard& record,
                             const std::function<void(std::string_view, FieldValue)>& visit);

    // Back to the values at process start (test fixtures).
    static void resetToDefaults() {
        board = Blackboard{};
    }
};
