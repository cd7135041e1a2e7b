#pragma once
// Marks its object for the air battle's scenes; it has no behaviour of its own.
#include "engine/core/Behaviour.h"

class Plane_AI : public eng::BehaviourOf<Plane_AI> {};
