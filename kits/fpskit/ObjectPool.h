#pragma once
// Pooled objects by integer pool index. Each index names a template of the
// engine's template store. spawn(index, position, rotation) takes a kept
// object of that index (the most recently recycled one) or makes a new copy
// of its template, puts it at the pose, makes it active and returns it: its
// created and enabled hooks have run by then. recycle(object, index)
// deactivates the object and keeps it for the next spawn of that index;
// recycling an object already kept changes nothing.
//
// One pool per level scene, reached through `instance` (set when it awakes).
// Kept objects stay in their scene and go with it.
//
// A spawn of an index with neither a template nor a kept object, or whose
// template the store lacks, is logged as an error naming the pool and the
// index and gives nullptr. A recycle of an object being destroyed is logged
// as a warning and ignored.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Statics.h"

#include <string>
#include <vector>

namespace eng {
class GameObject;
}

namespace kits::fpskit {

struct PoolTemplate {
    int index = 0;
    std::string templateName; // in the engine's template store
};

// What one pool index has done so far, for dumps.
struct PoolCounts {
    int index = 0;
    int made = 0;     // copies made from the template
    int spawned = 0;  // spawns served (new copies and kept objects)
    int recycled = 0; // recycles taken (repeats of a kept object not counted)
    int kept = 0;     // objects waiting now
};

class ObjectPool : public eng::BehaviourOf<ObjectPool> {
public:
    static inline eng::InstanceRef<ObjectPool> instance;

    std::vector<PoolTemplate> templates; // configured; one entry per index

    // Adds or replaces the template of an index.
    void setTemplate(int index, std::string templateName);

    eng::GameObject* spawn(int index, eng::Vec3 position, eng::Quat rotation);
    void recycle(eng::GameObject& object, int index);

    // Whether the object waits in any index of this pool.
    bool isKept(const eng::GameObject& object) const;
    PoolCounts counts(int index) const;
    // Every index that has a template or has been used, in ascending order.
    std::vector<PoolCounts> allCounts() const;

    void awake() override;
    void onDestroy() override;

private:
    struct Bin {
        int index = 0;
        std::vector<eng::Ref<eng::GameObject>> kept;
        PoolCounts counts;
    };
    Bin& binFor(int index);
    const Bin* findBin(int index) const;
    const PoolTemplate* findTemplate(int index) const;
    eng::GameObject* takeKept(Bin& bin);
    eng::GameObject* makeCopy(Bin& bin, eng::Vec3 position, eng::Quat rotation);

    std::vector<Bin> bins_;
};

} // namespace kits::fpskit
