#pragma once
// The target point of a driving level. The first machine named "Truck",
// "Excavator" or "wheel loader" to enter its volume ends the drive: the
// mission manager (the object tagged "ExcavatorManager") freezes it or, at
// the dumping levels, puts the truck at the dump site; the checkpoint then
// hides itself, and its report to the objective tracker still arrives 3 s
// after the contact.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <string>

class ExcavatorManager;

class Checkpoint : public eng::BehaviourOf<Checkpoint> {
public:
    eng::Ref<eng::GameObject> temp; // the mission manager's object, found at start

    void start() override;
    void onTriggerEnter(eng::Collider& col) override;

    // Re-arms the latch.
    void setcheck();
    // One objective report.
    void success();

    bool armed() const { return CheckOneTime; }

    const eng::Operations& operations() const override;

private:
    void reachedBy(eng::Collider& col);
    void endDumpDrive(int level, eng::Collider& col);
    ExcavatorManager* manager() const;
    std::string where() const;

    bool CheckOneTime = true;
};
