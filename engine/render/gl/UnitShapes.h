#pragma once
// The shapes colliders are drawn with, at unit size around the origin: a
// cube of side 1, a sphere of radius 1, and a cylinder of radius 1 from
// y = -1 to 1 (a capsule is that cylinder with a sphere at each end).
#include "engine/render/gl/MeshData.h"

namespace eng::gl {

MeshData unitCube();
MeshData unitSphere();
MeshData unitCylinder();

} // namespace eng::gl
