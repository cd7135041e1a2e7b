#pragma once
// The terrain deformer of a snow mission. It picks the terrain the level digs
// in, prepares the truck and the loading state of the level, backs up the
// terrain's heights and texture weights before the first frame and writes
// them back when the level ends, lowers square blocks of the heightmap under
// the bucket, paints a texture layer in a circle, and offers the small
// operations the digging cycle and the excavator controls call (particles,
// audio flags, load notices, mission success).
//
// It sits on the object tagged "ExcavatorManager" and is the level
// controller's TerrainReset. Blocks reaching past the map's edge are clipped
// to the map. The terrain, backup and deformation are TerrainDeformer's.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"
#include "engine/terrain/Terrain.h"
#include "game/state/TerrainReset.h"
#include "game/terrain/TerrainDeformer.h"

#include <string>
#include <string_view>
#include <vector>

class RaiseLowerTerrain : public eng::ComponentOf<RaiseLowerTerrain, TerrainDeformer>,
                          public TerrainReset {
public:
    static inline eng::InstanceRef<RaiseLowerTerrain> instance;

    // myTerrain is chosen per level when created; Diggerposition is the
    // excavator bucket, set by the Digger.
    std::vector<eng::Ref<eng::Terrain>> Terrain; // the three candidate terrains
    eng::Ref<eng::Transform> diggerPosition1;    // the loader bucket (road clearing)
    int numberofbuckets = 0;                     // loads put into the truck
    eng::Ref<eng::GameObject> MudOBJ;
    eng::Ref<eng::GameObject> MudOBJ1; // the second loading and dumping
    eng::Ref<eng::GameObject> TruckCol;
    eng::Ref<eng::GameObject> BucketMud;
    eng::Ref<eng::GameObject> BucketMud1; // the second loading
    eng::Ref<eng::GameObject> OutsideMudOBj;
    eng::Ref<eng::GameObject> OutsideMudOBj1;                 // the second dumping
    std::vector<eng::Ref<eng::Transform>> MudPosition;        // entries 0..4
    std::vector<eng::Ref<eng::Transform>> OutsideMudPosition; // entries 0..3
    std::vector<eng::Ref<eng::Transform>> FilledText;         // entries 1..4 used
    std::vector<eng::Ref<eng::GameObject>> particals;         // one per loading, in order
    eng::Ref<eng::GameObject> TruckEmptyParticals;
    eng::Ref<eng::GameObject> TruckEmptyParticals1; // the second dumping

    void awake() override;
    void start() override;
    // The digging cycle (DiggingCycle, game/terrain/DiggingCycle.h).
    void update() override;
    void onApplicationQuit() override;

    // Writes the backup back; resetTerrain() also logs "Terrain Reset".
    void resetTerrain();
    void ResetTerrain() override;

    void ActivateParticals();
    void particalsoff();
    void AudioOff();
    // Waits 4 s of game time, then hides `temp`.
    eng::Routine Textoff(eng::Ref<eng::GameObject> temp);
    void Success();
    void SuccessCondition(int temp);
    // Shows a full truck (the dumping levels).
    void FullTruck();

    const eng::Operations& operations() const override;

private:
    // The component's own digging cycle, kept beside the bucket sensor.
    friend struct DiggingCycle;

    void chooseTerrain();
    void setUpTruck();
    void showTerrains();
    void restore();
    void reportToObjective() const;
    eng::GameObject& need(const eng::Ref<eng::GameObject>& object, std::string_view field) const;
    template <class T>
    T& needEntry(const std::vector<eng::Ref<T>>& entries, std::string_view field,
                 std::size_t entry) const;

    bool checkforsuccess = true;
};
