/*
 * Gives plain planes an empty death hook that subclasses extend.
 */
#include "game/aircombat/FlightOnDead.h"

void FlightOnDead::OnDead(eng::GameObject* /*killer*/) {}
