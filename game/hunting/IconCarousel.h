#pragma once
// What the weapon icon carousels share: show one icon of a row and hide the
// others, and step an index round a row of a fixed length.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <vector>

namespace icon_carousel {

// `index` with -1 taken to `last` and last + 1 to 0 (the arrows step by one).
int wrapped(int index, int last);

// Shows icons[index] and hides every other icon; unset icons are skipped. An
// index with no icon is reported, naming `owner`, and hides them all.
void showOnly(const std::vector<eng::Ref<eng::GameObject>>& icons, int index,
              const eng::Component& owner);

// Reported, naming `owner`, when fewer than `wanted` icons are set.
void checkIcons(const std::vector<eng::Ref<eng::GameObject>>& icons, int wanted,
                const eng::Component& owner);

} // namespace icon_carousel
