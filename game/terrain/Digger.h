#pragma once
// The bucket's contact sensor, on the excavator's bucket and on the wheel
// loader's. It tells the shared flags when the bucket is in the ground or
// over the truck bed, hands the bucket's transform to the mission's
// RaiseLowerTerrain (on `Position`), counts the snow pieces the bucket sweeps
// up ("Left" and "Right" 0.5, "Center" 1) and re-attaches the snow box the
// loader pushes. On the loader (`ForLoadersOnly`) the sweep grows the snow
// shown in the bucket through 23 fill stages.
//
// The deformer's side of the dig is DiggingCycle (game/terrain/DiggingCycle.h).
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

class RaiseLowerTerrain;

class Digger : public eng::BehaviourOf<Digger> {
public:
    static constexpr std::size_t FillStages = 23;

    eng::Ref<eng::GameObject> Position;                 // carries the mission's RaiseLowerTerrain
    eng::Ref<eng::GameObject> snowMesh;                 // the piece the fill stages place
    std::vector<eng::Ref<eng::GameObject>> SnowMeshes;  // entries 0..6
    std::vector<eng::Ref<eng::Transform>> SnowPosition; // one pose per fill stage
    eng::Ref<eng::GameObject> Parent;                   // where the snow box is re-attached
    eng::Ref<eng::GameObject> OBJ;                      // the snow box, with its parentTrigger
    bool ForLoadersOnly = false;                        // the fill stages run only then

    void start() override;
    void update() override;
    void onTriggerEnter(eng::Collider& col) override;
    void onTriggerExit(eng::Collider& col) override;

    float sweptUp() const { return counter; }

private:
    void runFillStages();
    void fire(std::size_t stage);
    void place(std::size_t stage);
    void growSides(float dy);
    eng::GameObject* mesh(std::size_t entry);
    bool onWheelLoader();
    void enterGround();
    void sweep(eng::GameObject& piece);
    void reattachSnowBox();
    void reportOnce(std::size_t stage, const std::string& fault);
    std::string where() const;

    std::array<bool, FillStages> onetimecheck{}; // true: the stage has not fired yet
    std::array<bool, FillStages> faultReported{};
    float counter = 0.0f;
};
