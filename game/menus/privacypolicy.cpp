/*
 * Switches the policy panel between open and closed by activating and deactivating three objects.
 * Both button handlers go through showPolicy with opposite flags, and it gives the opening button
 * the reverse of what the other two get.
 */
#include "game/menus/privacypolicy.h"

#include "game/menus/MenuScreen.h"

#include <string>
#include <string_view>

namespace {
// An unset object is reported by its field's name; the others still change.
void show(const eng::Behaviour& screen, const eng::Ref<eng::GameObject>& object,
          std::string_view field, bool shown) {
    if (eng::GameObject* o = object.get()) {
        o->setActive(shown);
        return;
    }
    reportScreenError(screen, std::string(field) + " is not set");
}
} // namespace

void privacypolicy::OnPrivacyButtonClicked() {
    showPolicy(true);
}

void privacypolicy::OnExitButtonClicked() {
    showPolicy(false);
}

void privacypolicy::showPolicy(bool shown) {
    show(*this, scrollview, "scrollview", shown);
    show(*this, crossbt, "crossbt", shown);
    show(*this, privacyButton, "privacyButton", !shown);
}

const eng::Operations& privacypolicy::operations() const {
    using Self = privacypolicy;
    // Built on the first call and shared by all instances, as it names member functions and holds
    // no object.
    static const eng::Operations table{
        eng::operation<&Self::OnPrivacyButtonClicked>(),
        eng::operation<&Self::OnExitButtonClicked>(),
    };
    return table;
}
