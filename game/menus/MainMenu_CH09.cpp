/*
 * Handles the main menu's buttons, sending most presses to analytics under one screen name before
 * acting on them. Scene changes go through the shared menu helpers, the store pages through the
 * store kit, and the exit dialog stands between Exit and the actual quit.
 */
#include "game/menus/MainMenu_CH09.h"

#include "engine/app/Application.h"
#include "game/flow/CustomAnalytics.h"
#include "game/menus/MenuScreen.h"
#include "kits/store/Store.h"

#include <string_view>

namespace {
constexpr std::string_view Screen = "MainMenu";

// Passes the button's label first and the screen's name second. The label is sent exactly as
// written, so a trailing space in it is part of what gets logged.
void report(std::string_view button) {
    CustomAnalytics::logLevelStarted(button, Screen);
}
} // namespace

void MainMenu_CH09::Play() {
    report("Play ");
    playClick(*this, buttonSound);
    loadSceneBeside(*this, +1);
}

void MainMenu_CH09::Continue() {
    playClick(*this, buttonSound);
    loadSceneBeside(*this, +1);
}

void MainMenu_CH09::FeedBack() {
    report("Rate ");
    playClick(*this, buttonSound);
    kits::store::Store::openGamePage();
}

void MainMenu_CH09::moreapps() {
    report("More ");
    playClick(*this, buttonSound);
    kits::store::Store::openDeveloperPage();
}

void MainMenu_CH09::Exit() {
    report("Exit ");
    playClick(*this, buttonSound);
    // Only shows the dialog; ButtonYes quits and ButtonNo hides it again.
    dialogexit->setActive(true);
}

void MainMenu_CH09::ButtonYes() {
    report("Exit_Yes");
    playClick(*this, buttonSound);
    eng::Application::quit();
}

void MainMenu_CH09::ButtonNo() {
    report("Exit_No");
    playClick(*this, buttonSound);
    dialogexit->setActive(false);
}

const eng::Operations& MainMenu_CH09::operations() const {
    using Self = MainMenu_CH09;
    static const eng::Operations table{
        eng::operation<&Self::Play>(),     eng::operation<&Self::Continue>(),
        eng::operation<&Self::FeedBack>(), eng::operation<&Self::moreapps>(),
        eng::operation<&Self::Exit>(),     eng::operation<&Self::ButtonYes>(),
        eng::operation<&Self::ButtonNo>(),
    };
    return table;
}
