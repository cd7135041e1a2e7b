/*
 * Keeps reset callbacks and runs them in registration order; the function-local list is built on
 * first use, so namespace-scope registrars can use it during static initialisation.
 */
#include "engine/core/Statics.h"

#include <vector>

namespace eng {
namespace {
std::vector<Statics::Reset>& resets() {
    static std::vector<Statics::Reset> all;
    return all;
}
} // namespace

bool Statics::registerReset(Reset reset) {
    resets().push_back(std::move(reset));
    return true;
}

void Statics::resetAll() {
    for (auto& reset : resets()) {
        reset();
    }
}

} // namespace eng
