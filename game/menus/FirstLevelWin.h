#pragma once
// A marker left on the first level's win screen; it does nothing.
#include "engine/core/Behaviour.h"

class FirstLevelWin : public eng::BehaviourOf<FirstLevelWin> {};
