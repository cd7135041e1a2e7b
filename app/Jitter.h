#pragma once
// Another hand playing the same script: every recorded input perturbed from a
// seed, the same way for the same seed on every machine.
//
// - Each step's time moves by up to `maxShift` seconds either way.
// - A hold (an axis step with a value, up to the next step on that axis) is
//   lengthened or shortened by up to `maxStretch` of its length: the step
//   that ends it follows the jittered start by the scaled length.
// - Each axis value is scaled by 1 +- `maxScale` (and kept within -1..1).
// - A drag of a touch (from its "began") or of the held pointer (from its
//   press) reaches `1 +- maxStretch` times as far from where it started.
//
// The script keeps its meaning: steps stay in the order of their recorded
// times (one that would land before the step recorded before it lands with
// it, so a release never comes before its press and a click before the drag
// it opened stays before it), and no step moves before 0. What a step waits
// for (an axis held until a condition, a click that waits for its button)
// and how long it may wait are not jittered.
#include "app/ScriptStep.h"

#include <cstdint>
#include <vector>

namespace app {

inline constexpr double maxShift = 0.25;  // seconds
inline constexpr double maxScale = 0.2;   // of an axis value
inline constexpr double maxStretch = 0.2; // of a hold's length or a drag's reach

// The steps as the hand of `seed` plays them, in the same order.
std::vector<ScriptStep> jittered(std::vector<ScriptStep> steps, std::uint64_t seed);

} // namespace app
