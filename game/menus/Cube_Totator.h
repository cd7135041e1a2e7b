#pragma once
// A marker left on some cubes in the scenes; it does nothing.
#include "engine/core/Behaviour.h"

class Cube_Totator : public eng::BehaviourOf<Cube_Totator> {};
