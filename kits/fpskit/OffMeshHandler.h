#pragma once
// What takes a creature out of play when its spawn routine finds it standing
// off the navigation mesh. The AI looks for one on its own object; the game's
// creature damage implements it (it recycles or destroys the creature as the
// creature came from the pool or from a template).
namespace kits::fpskit {

class AI;

class OffMeshHandler {
public:
    virtual ~OffMeshHandler() = default;
    // Called once per spawn, from the AI's spawn routine.
    virtual void removeOffMesh(AI& ai) = 0;
};

} // namespace kits::fpskit
