#pragma once
// The objective records of the gameplay scenes: each level is a list of
// objectives, each objective the scene objects that belong to it. Editor data.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <vector>

enum class ObjectiveTypes { Secure = 0, Kill = 1, Rescue = 2 };

struct AssociatedObject {
    bool DisableOnNext = false; // deactivated when the next objective begins
    eng::Ref<eng::GameObject> AObject;
};

struct Objective {
    ObjectiveTypes type = ObjectiveTypes::Secure;
    std::vector<AssociatedObject> AsociatedObjects;
};

struct Level {
    std::vector<Objective> All; // in play order
};
