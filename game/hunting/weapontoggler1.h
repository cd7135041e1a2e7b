#pragma once
// The carousel of four weapon icons (see WeaponCarousel).
#include "game/hunting/WeaponCarousel.h"

class weapontoggler1 final : public WeaponCarousel<weapontoggler1, 4> {};
