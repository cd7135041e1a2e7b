/*
 * Enables a close button through a delayed call to a method that is also listed as an operation.
 */
#include "game/menus/Intrectable.h"

#include "game/menus/MenuScreen.h"

void Intrectable::start() {
    invoke<&Intrectable::Interactable>(Delay);
}

// An unset closeBtn is reported only here, once the delay has passed.
void Intrectable::Interactable() {
    if (eng::Button* button = closeBtn.get()) {
        button->interactable = true;
        return;
    }
    reportScreenError(*this, "closeBtn is not set");
}

const eng::Operations& Intrectable::operations() const {
    static const eng::Operations table{eng::operation<&Intrectable::Interactable>()};
    return table;
}
