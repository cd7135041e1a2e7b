#include "engine/physics/bullet/SteppedWorld.h"

namespace eng::bullet {

void SteppedWorld::stepOnce(btScalar dt) {
    // Kinematic objects take their velocities from how far they were moved.
    saveKinematicState(dt);
    applyGravity();
    internalSingleStepSimulation(dt);
    clearForces();
}

} // namespace eng::bullet
