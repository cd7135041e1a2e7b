#include "engine/gui/GUI.h"

#include "engine/core/Statics.h"
#include "engine/log/Log.h"
#include "engine/render/Texture2D.h"

#include <cmath>
#include <string>
#include <vector>

namespace eng {
namespace {

// Room a pass's list starts with; a list that outgrows it keeps the larger
// room from then on.
constexpr std::size_t drawRoom = 256;
constexpr std::size_t nameRoom = 8192;

struct DrawListState {
    std::vector<GuiDraw> draws;
    // The names of this pass's draws, end to end; entries view into it by
    // offset until the pass ends, when their views are set.
    std::string names;
    std::vector<std::size_t> nameOffsets;
    bool inPass = false;
    int pass = 0;
    bool viewsCurrent = true;
};

DrawListState& state() {
    static DrawListState list;
    return list;
}

const bool registered = Statics::registerReset([] { GUI::reset(); });

bool finite(const Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) &&
           std::isfinite(r.height);
}

std::string describe(const Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) +
           ", " + std::to_string(r.height) + ")";
}

void reserveRoom(DrawListState& list) {
    if (list.draws.capacity() < drawRoom) {
        list.draws.reserve(drawRoom);
        list.nameOffsets.reserve(drawRoom);
    }
    if (list.names.capacity() < nameRoom) {
        list.names.reserve(nameRoom);
    }
}

// The names' buffer may move as it grows, so views are set only when read.
void refreshViews(DrawListState& list) {
    if (list.viewsCurrent) {
        return;
    }
    for (std::size_t i = 0; i < list.draws.size(); ++i) {
        const std::size_t begin = list.nameOffsets[i];
        const std::size_t end =
            i + 1 < list.draws.size() ? list.nameOffsets[i + 1] : list.names.size();
        list.draws[i].name = std::string_view(list.names).substr(begin, end - begin);
    }
    list.viewsCurrent = true;
}

bool accepted(std::string_view what, const Rect& rect) {
    DrawListState& list = state();
    if (!list.inPass) {
        Debug::logError("GUI." + std::string(what) + " at " + describe(rect) +
                        " outside a GUI pass: draw from onGUI");
        return false;
    }
    if (!finite(rect)) {
        Debug::logError("GUI." + std::string(what) + ": the rectangle " + describe(rect) +
                        " is not numbers");
        return false;
    }
    return true;
}

void record(GuiDrawKind kind, const Rect& rect, std::string_view name, const Texture2D* texture) {
    DrawListState& list = state();
    list.nameOffsets.push_back(list.names.size());
    list.names.append(name);
    list.draws.push_back(GuiDraw{kind, rect, {}, texture});
    list.viewsCurrent = false;
}

} // namespace

void GUI::drawTexture(Rect rect, const Texture2D& texture) {
    if (accepted("drawTexture", rect)) {
        record(GuiDrawKind::Texture, rect, texture.name, &texture);
    }
}

void GUI::drawTexture(Rect rect, const std::shared_ptr<Texture2D>& texture) {
    if (!texture) {
        Debug::logError("GUI.drawTexture at " + describe(rect) + ": no texture given");
        return;
    }
    drawTexture(rect, *texture);
}

void GUI::drawTexture(Rect rect, std::string_view textureName) {
    if (textureName.empty()) {
        Debug::logError("GUI.drawTexture at " + describe(rect) + ": no texture name given");
        return;
    }
    if (accepted("drawTexture", rect)) {
        record(GuiDrawKind::Texture, rect, textureName, nullptr);
    }
}

std::span<const GuiDraw> GUI::drawList() {
    DrawListState& list = state();
    refreshViews(list);
    return list.draws;
}

bool GUI::inPass() {
    return state().inPass;
}

int GUI::passIndex() {
    return state().pass;
}

void GUI::beginPass(int index) {
    DrawListState& list = state();
    reserveRoom(list);
    list.draws.clear();
    list.nameOffsets.clear();
    list.names.clear();
    list.viewsCurrent = true;
    list.inPass = true;
    list.pass = index;
}

void GUI::endPass() {
    DrawListState& list = state();
    refreshViews(list);
    list.inPass = false;
}

void GUI::reset() {
    DrawListState& list = state();
    list.draws.clear();
    list.nameOffsets.clear();
    list.names.clear();
    list.viewsCurrent = true;
    list.inPass = false;
    list.pass = 0;
}

} // namespace eng
