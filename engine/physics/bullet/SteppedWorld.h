#pragma once
// A Bullet dynamics world stepped exactly once per call, by any step length:
// one engine physics step is one Bullet step, with no sub-stepping,
// interpolation or minimum step.
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

namespace eng::bullet {

class SteppedWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void stepOnce(btScalar dt);
};

} // namespace eng::bullet
