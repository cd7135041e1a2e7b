/*
 * Takes the level index from GlobalScripts into remainder and uses it to pick both the content
 * root to activate and the statement to write. awake activates the content, start repeats that and
 * writes the text, and the first update copies the enemy count from ObjectiveHandler. An index
 * without content is logged, and the statement is still written if the table has one for it.
 */
#include "game/flow/LevelManger.h"

#include "engine/log/Log.h"
#include "game/flow/ObjectiveHandler.h"
#include "game/flow/OwnSound.h"
#include "game/state/GlobalScripts.h"

#include <string>

// The position in the array is the level index, so entries must not be reordered. Adjacent
// literals without a comma between them form one entry, as in the hunting texts.
const std::array<std::string_view, 15> LevelManger::Statements{
    "Drive the Snow dumper Truck to the Snow pile.",
    "Drive the Snow Excavator to the Snow Pile.",
    "Use Excavator and put Snow pile into the Truck",
    "Drive Truck to the destination and dump the Snow.",
    "There to much Snow Gathered is this city. Its Time to Clear it All. Go to Site. \n ",
    "Take Excavator to Blocked Site ",
    "Fill Dumper with Snow . ",
    "Now Take all Truck to waste Site and Dispose All Snow Ice there.",
    "Roads Are Blocked With Snow. Clear The Snow From Roads.",
    "Explore Your Surrounding and Find Deers \n  Hunt 30 deers in this Forest",
    "Its Time to Show Your Hunting Skills. \n You have to Hunt 2 Deers to Clear this level. "
    "Have Fun!",
    "Its Time to Show Your Hunting Skills. \n You have to Hunt 4 Deers to Clear this level. "
    "Have Fun!",
    "Its Time to Show Your Hunting Skills. \n You have to Hunt 6 Deers to Clear this level. "
    "Have Fun!",
    "Its Time to Show Your Hunting Skills. \n You have to Hunt 10 Deers to Clear this level. "
    "Have Fun!",
    "Its Time to Show Your Hunting Skills. \n You have to Hunt 15 Deers to Clear this level. "
    "Have Fun!",
};

namespace {
constexpr std::string_view StuntParking =
    "Perform stunts and park your car in the truck trailer with open doors.";
constexpr std::string_view FlipParking =
    "Perform 360 degree flips from flip ramp and park car in the truck trailer.";
constexpr std::string_view TrailerRace =
    "Race Along the truck trailer and do change you lane by crossing under the truck trailer "
    "when it is in the air.Avoid Hitting with drums .  ";
constexpr int LevelsPerStuntText = 5;
// Must equal the number of stunt texts times LevelsPerStuntText, here 3 * 5, or showStatment could
// index past its array.
constexpr int StuntLevels = 15;

std::string where(const LevelManger& manager) {
    return "LevelManger on '" + manager.gameObject().path() + "'";
}
} // namespace

void LevelManger::awake() {
    totalcheck = true;
    remainder = GlobalScripts::CurrLevelIndex;
    activateLevelContent();
}

void LevelManger::start() {
    totalcheck = true;
    // Read again, so an index changed since awake decides the statement; content that awake
    // already activated is not switched off.
    remainder = GlobalScripts::CurrLevelIndex;
    activateLevelContent();
    Inatance = this;
    change = false;
    writeStatement();
}

void LevelManger::update() {
    if (totalcheck) {
        sampleEnemies();
    }
}

void LevelManger::activateLevelContent() {
    const auto levels = ActiveLevels.size();
    std::string fault;
    // The negative test comes first because casting -1 to an unsigned size would give a huge
    // number. With 10 entries, indices 0 to 9 pass and 10 is a fault.
    if (remainder < 0 || static_cast<std::size_t>(remainder) >= levels) {
        fault = "level index " + std::to_string(remainder) +
                " has no entry in ActiveLevels (length " + std::to_string(levels) + ")";
    } else if (eng::GameObject* content = ActiveLevels[static_cast<std::size_t>(remainder)].get()) {
        content->setActive(true);
        return;
    } else {
        fault = "ActiveLevels[" + std::to_string(remainder) + "] is not assigned";
    }
    // awake and start both come through here, so the same fault would otherwise be logged twice.
    if (!contentReported) {
        contentReported = true;
        eng::Debug::logError(where(*this) + ": " + fault + "; no level content shown");
    }
}

// Levels without a statement keep the line as the scene wrote it.
void LevelManger::writeStatement() {
    if (remainder >= 0 && static_cast<std::size_t>(remainder) < Statements.size()) {
        textStatment->text = Statements[static_cast<std::size_t>(remainder)];
    }
}

void LevelManger::sampleEnemies() {
    // Cleared before the lookup, so a scene without a tracker logs one error instead of one per
    // frame.
    totalcheck = false;
    if (ObjectiveHandler* tracker = ObjectiveHandler::instance.get()) {
        totalenemies = tracker->Enemies;
        return;
    }
    eng::Debug::logError(where(*this) + ": the scene has no ObjectiveHandler to count enemies of");
}

void LevelManger::showStatment(int currentLevel) {
    if (currentLevel < 0 || currentLevel >= StuntLevels) {
        return;
    }
    static constexpr std::array<std::string_view, 3> texts{StuntParking, FlipParking, TrailerRace};
    // Integer division maps levels 0 to 4 to the first text, 5 to 9 to the second and 10 to 14 to
    // the third; level 7 gives 7 / 5 = 1, the flip text.
    textStatment->text = texts[static_cast<std::size_t>(currentLevel / LevelsPerStuntText)];
}

void LevelManger::playSound() {
    playOnOwnSource(*this, clip);
}

const eng::Operations& LevelManger::operations() const {
    static const eng::Operations table{
        eng::operation<&LevelManger::showStatment>(),
        eng::operation<&LevelManger::playSound>(),
        eng::operation<&LevelManger::resetPosition>(),
    };
    return table;
}
