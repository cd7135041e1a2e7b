/*
 * Gives a machine part a box mesh and a paint colour from its look in the data. Colour and boxes
 * are read and checked first, so a bad look is refused before the part is changed.
 */
#include "content/MachineLooks.h"

#include "content/BoxMesh.h"
#include "content/DataFile.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <memory>
#include <string>
#include <vector>

namespace content {
namespace {

constexpr float sizeLimit = 50.0f;
// Also the shortest reach that gets a spanning box, which keeps spanTo from dividing by zero.
constexpr float thinnest = 0.01f;

eng::Color colourOf(const DataField& colour) {
    if (colour.size() != 3) {
        colour.fail("expected three numbers [r, g, b], each 0 to 1");
    }
    return {colour[0].number(0.0f, 1.0f), colour[1].number(0.0f, 1.0f),
            colour[2].number(0.0f, 1.0f), 1.0f};
}

eng::Vec3 sizeOf(const DataField& size) {
    const eng::Vec3 value = size.vector3(sizeLimit);
    if (value.x < thinnest || value.y < thinnest || value.z < thinnest) {
        size.fail("every side of a box must be longer than 0");
    }
    return value;
}

std::vector<MeshBox> boxesOf(const DataField& look) {
    std::vector<MeshBox> boxes;
    const DataField list = look["boxes"];
    if (list.size() == 0) {
        list.fail("a look needs at least one box");
    }
    for (const DataField& box : list.elements()) {
        boxes.push_back({sizeOf(box["size"]), box["offset"].vector3(sizeLimit), {}});
    }
    return boxes;
}

// One box from the pivot to the next joint, turned along the way to it.
MeshBox spanTo(const DataField& look, eng::Vec3 reach) {
    // The box is centred halfway along the reach with its long side on z, then turned towards the
    // joint. A reach of (0, 0, 4) gives a box 4 long around z = 2, running from 0 to 4.
    const DataField thickness = look["thickness"];
    if (thickness.size() != 2) {
        thickness.fail("expected two numbers [across, up]");
    }
    const float length = glm::length(reach);
    return {{thickness[0].number(thinnest, sizeLimit), thickness[1].number(thinnest, sizeLimit),
             length},
            reach * 0.5f,
            eng::math::lookRotation(reach / length)};
}

} // namespace

void addLook(eng::GameObject& part, const DataField& look, std::optional<eng::Vec3> reach) {
    const eng::Color colour = colourOf(look["colour"]);
    const std::vector<MeshBox> boxes =
        reach && glm::length(*reach) > thinnest ? std::vector{spanTo(look, *reach)} : boxesOf(look);
    part.addComponent<eng::MeshFilter>().sharedMesh = boxMesh(part.name + "Shape", boxes);
    // A part with a renderer already (a track scrolling its material) keeps
    // its material, now in the look's colour.
    auto* renderer = part.getComponent<eng::MeshRenderer>();
    if (renderer == nullptr) {
        renderer = &part.addComponent<eng::MeshRenderer>();
    }
    if (!renderer->sharedMaterial) {
        renderer->sharedMaterial = std::make_shared<eng::Material>(part.name + "Paint");
    }
    // Written into the shared material itself, so any other renderer holding the same material
    // changes colour too.
    renderer->sharedMaterial->color = colour;
}

} // namespace content
