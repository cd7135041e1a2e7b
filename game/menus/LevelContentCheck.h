#pragma once
// Refuses a level index that the gameplay scene has no content for. It is
// the scene's first object, so it wakes before anything else of the scene:
// for a level whose content root the level content (`levels`) lacks, it logs
// one error naming the level, stands the rest of the scene down (nothing of
// it wakes, so nothing else runs or reports the same fault) and sends the
// player back to the level list: the mode list, with the list of that
// level's group open (GroupListReopen).
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/flow/LevelManger.h"

#include <string_view>

class LevelContentCheck : public eng::BehaviourOf<LevelContentCheck> {
public:
    eng::Ref<LevelManger> levels; // a content root per level index

    void awake() override;

    bool hasContent(int level) const;

private:
    void standSceneDown();
};
