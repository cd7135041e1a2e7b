#include "game/menus/DestroyByTime.h"

#include "engine/core/Runtime.h"
#include "game/menus/MenuScreen.h"

#include <charconv>
#include <string>

namespace {
std::string seconds(float value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}
} // namespace

void DestroyByTime::start() {
    // A negative or not-a-number lifetime is an editor fault; the object goes
    // at the end of this frame, as with no lifetime at all.
    if (!(lifetime >= 0.0f)) {
        reportScreenError(*this, "lifetime " + seconds(lifetime) +
                                     " is not 0 or more seconds; removed at once");
        eng::destroy(gameObject());
        return;
    }
    eng::destroy(gameObject(), lifetime);
}
