/*
 * Forwards the static calls to the bound ApplicationState; openURL and quit only note the request
 * there, and Engine::endFrame acts on quitRequested.
 */
#include "engine/app/Application.h"

#include "engine/core/BoundState.h"

namespace eng {

void Application::bind(ApplicationState* state) {
    BoundState<ApplicationState>::bind(state);
}

ApplicationState& Application::state() {
    return BoundState<ApplicationState>::get();
}

void Application::openURL(std::string_view url) {
    state().openedUrls.emplace_back(url);
}

void Application::quit() {
    state().quitRequested = true;
}

} // namespace eng
