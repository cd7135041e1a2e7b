#pragma once
// Records which folder of the streaming-assets area belongs to this game:
// when created it logs `gameid` and stores it under "GameId", where the
// consent, splash and privacy screens read it.
#include "engine/core/Behaviour.h"

#include <string>

class GameId : public eng::BehaviourOf<GameId> {
public:
    std::string gameid; // the name of this game's folder

    void awake() override;
};
