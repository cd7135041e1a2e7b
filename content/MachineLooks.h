#pragma once
// The shapes that show a machine's parts in pictures: a part given a look
// (machines.json's `looks`) gets a box mesh in its own colour, drawn where
// the part's transform puts it. Shapes only: colliders and physics are
// untouched.
#include "engine/core/Math.h"

#include <optional>

namespace eng {
class GameObject;
}

namespace content {

class DataField;

// A part's `look`: a `colour` [r, g, b] (0 to 1) and
// either `boxes` (each a `size` and an `offset` in the part's space) or, for
// a part that reaches to its next joint (`reach`, the joint's position in the
// part's space), a `thickness` [across, up]: one box from the part's pivot to
// that joint, as long as the part is.
void addLook(eng::GameObject& part, const DataField& look,
             std::optional<eng::Vec3> reach = std::nullopt);

} // namespace content
