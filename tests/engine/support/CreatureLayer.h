#pragma once
// The layer the physics tests put creatures on, and its mask.

namespace engine_tests {

inline constexpr int creatureLayer = 13;
inline constexpr int creatureMask = 1 << creatureLayer;

} // namespace engine_tests
