#pragma once
// A collider's world box (Collider::bounds()); the type is shared with meshes.
#include "engine/render/Bounds.h"
