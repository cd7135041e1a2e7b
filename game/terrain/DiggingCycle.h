#pragma once
// The digging cycle of RaiseLowerTerrain, run on its component: the
// per-frame dig, fill, dump and tip steps and the truck-emptying routine.
// The bucket sensors (Digger) set the shared flags it reads.
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

class RaiseLowerTerrain;

struct DiggingCycle {
    // Steps A (dump), B (loader dig), C (excavator dig and fill) and D
    // (truck tipping), in that order, once a frame.
    static void frame(RaiseLowerTerrain& deformer);
    // The truck empties at the waste site and, at the dumping levels, ends
    // the mission. Started by step D on the deformer.
    static eng::Routine EmptyTruck(RaiseLowerTerrain& deformer);
    // Keeps the last terrain-relative bucket position lowered (`pos`).
    static void notePosition(RaiseLowerTerrain& deformer, eng::Vec3 point);
};
