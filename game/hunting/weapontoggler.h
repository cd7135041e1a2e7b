#pragma once
// The carousel of three weapon icons (see WeaponCarousel).
#include "game/hunting/WeaponCarousel.h"

class weapontoggler final : public WeaponCarousel<weapontoggler, 3> {};
