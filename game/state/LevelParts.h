#pragma once
// The parts a gameplay scene's flow plays, as the pieces below the flow see
// them: the objective tracker takes the mission's reports, the level
// controller starts the play and fails the level. The scene's behaviour that
// plays a part takes it as it wakes (the last one woken has it); the pieces
// reach it through current(), without knowing its class.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Statics.h"

#include <string>
#include <string_view>

template <class Part> class LevelPart {
public:
    // The behaviour playing the part, or nullptr when the scene has none.
    static Part* current() { return dynamic_cast<Part*>(player_.get()); }
    // As current(), but an absent one throws MissingReferenceError naming the part.
    static Part& require(std::string_view part) {
        Part* player = current();
        if (player == nullptr) {
            throw eng::MissingReferenceError("missing reference: no " + std::string(part) +
                                             " in the scene");
        }
        return *player;
    }

    virtual ~LevelPart() = default;

protected:
    static void take(eng::Behaviour& player) { player_ = &player; }

private:
    static inline eng::InstanceRef<eng::Behaviour> player_;
};

// The objective tracker.
class ObjectiveReports : public LevelPart<ObjectiveReports> {
public:
    // One report of a mission: an arrival, a load delivered, a kill.
    virtual void EnemyKilled() = 0;
};

// The level controller.
class LevelOutcome : public LevelPart<LevelOutcome> {
public:
    // Play begins (or begins again).
    virtual void StartGame() = 0;
    // The level fails after `time` seconds.
    virtual void OnFailAfter(float time) = 0;
};
