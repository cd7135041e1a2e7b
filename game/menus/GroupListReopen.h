#pragma once
// On the mode list: when the gameplay scene has sent the player back from a
// level it could not play (LevelContentCheck), opens the level-group list
// that level belongs to, as its mode entry would, so the player is back on
// the list he chose the level from. The request holds for the next mode list
// that starts, and only for it; a level of no group leaves the mode list as
// it opens.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/menus/LevelGroupSelection.h"
#include "game/menus/MissionSelection.h"

#include <optional>
#include <vector>

class GroupListReopen : public eng::BehaviourOf<GroupListReopen> {
public:
    // The next mode list to start opens the group list of `level`.
    static void request(int level) { pendingLevel = level; }
    static inline std::optional<int> pendingLevel;

    eng::Ref<MissionSelection> modes;                 // whose scroll the group list covers
    std::vector<eng::Ref<LevelGroupSelection>> lists; // the group lists, each on its panel

    void start() override;

private:
    LevelGroupSelection* listOf(int level) const;
};
