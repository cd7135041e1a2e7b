#include "game/menus/Tweening.h"

#include "engine/core/Transform.h"
#include "kits/tween/Tween.h"

void Tweening::onEnable() {
    kits::tween::Tween::moveTo(
        gameObject(),
        {{"x", 0}, {"time", SlideTime}, {"islocal", true}, {"easeType", ElasticEaseOut}});
}

// Back to the start of the slide, ready for the next show.
void Tweening::onDisable() {
    transform().setLocalPosition(HiddenAt);
}
