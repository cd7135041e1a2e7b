#pragma once
// Sits on a traffic car that follows a path (the tween package's path mover
// on the same object). Every physics step it spins the four wheels about
// their own x axes; a car without exactly four wheels assigned never spins
// them. Oncollid, called on the car a machine hit, stops it on its path,
// sets it on fire and recolours its body's material, which is an asset: every
// car sharing it turns that colour.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"

#include <memory>
#include <vector>

class RotationHelper : public eng::BehaviourOf<RotationHelper> {
public:
    float multiplier = 1.0f; // wheel spin factor: 10 x multiplier degrees a second
    std::vector<eng::Ref<eng::GameObject>> tire; // the four wheels
    eng::Ref<eng::GameObject> fire;              // hidden until the crash; may be unset
    std::shared_ptr<eng::Material> CarMaterial;  // the body's material asset; may be unset
    eng::Color CarColor;                         // body colour at start
    eng::Color DistroyColor;                     // body colour after the crash

    void Oncollid();

    void start() override;
    void fixedUpdate() override;

    const eng::Operations& operations() const override;
};
