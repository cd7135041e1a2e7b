#include "engine/app/Application.h"

namespace eng {
namespace {
ApplicationState* bound = nullptr;
}

void Application::bind(ApplicationState* state) {
    bound = state;
}

ApplicationState& Application::state() {
    static ApplicationState idle;
    return bound != nullptr ? *bound : idle;
}

void Application::openURL(std::string_view url) {
    state().openedUrls.emplace_back(url);
}

void Application::quit() {
    state().quitRequested = true;
}

} // namespace eng
