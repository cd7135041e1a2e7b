/*
 * Instantiates the named template on awake; an empty name or a std::out_of_range from the call
 * ends in a reported error, and the object carries on without its environment.
 */
#include "game/menus/Start1.h"

#include "engine/core/TemplateStore.h"
#include "engine/core/Transform.h"
#include "game/menus/MenuScreen.h"

#include <stdexcept>

void Start1::awake() {
    if (Envirement.empty()) {
        reportScreenError(*this, "no environment template is set");
        return;
    }
    try {
        eng::instantiate(Envirement, transform().position(), transform().rotation());
    } catch (const std::out_of_range& missing) {
        reportScreenError(*this, missing.what());
    }
}
