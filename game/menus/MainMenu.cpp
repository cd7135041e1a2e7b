/*
 * Handles the menu's buttons: each handler plays the click, then changes scene, swaps the menu for
 * the exit dialog or back, or quits. Exit and ButtonNo are mirror images that share
 * showMenuButtons, and quitting goes through ButtonYes alone.
 */
#include "game/menus/MainMenu.h"

#include "engine/app/Application.h"
#include "engine/core/Statics.h"
#include "game/menus/MenuScreen.h"

namespace {
// Registers, during static initialisation, a callback that puts the shared flags back to the
// initial values declared in the class. The two sets of values have to be kept in step.
const bool registered = eng::Statics::registerReset([] {
    MainMenu::ads = false;
    MainMenu::mainmenufirst = true;
    MainMenu::adsalternative = true;
});
} // namespace

void MainMenu::start() {
    Exitadd = false;
}

void MainMenu::Play() {
    playClick(*this, buttonSound);
    loadSceneBeside(*this, +1);
}

void MainMenu::Continue() {
    playClick(*this, buttonSound);
    mainmenufirst = false;
    loadSceneBeside(*this, +1);
}

void MainMenu::Exit() {
    playClick(*this, buttonSound);
    dialogexit->setActive(true);
    showMenuButtons(false);
}

void MainMenu::ButtonNo() {
    playClick(*this, buttonSound);
    dialogexit->setActive(false);
    showMenuButtons(true);
}

void MainMenu::ButtonYes() {
    playClick(*this, buttonSound);
    eng::Application::quit();
}

void MainMenu::FeedBack() {
    playClick(*this, buttonSound);
}

void MainMenu::moreapps() {
    playClick(*this, buttonSound);
}

// Switches these four objects together, so the menu is hidden while the exit dialog is up and
// returns when it is declined.
void MainMenu::showMenuButtons(bool shown) {
    play->setActive(shown);
    feedback->setActive(shown);
    exitbt->setActive(shown);
    playerobj1->setActive(shown);
}

const eng::Operations& MainMenu::operations() const {
    using Self = MainMenu;
    static const eng::Operations table{
        eng::operation<&Self::Play>(),      eng::operation<&Self::Continue>(),
        eng::operation<&Self::Exit>(),      eng::operation<&Self::ButtonNo>(),
        eng::operation<&Self::ButtonYes>(), eng::operation<&Self::FeedBack>(),
        eng::operation<&Self::moreapps>(),  eng::operation<&Self::mopubrewardedvideo>(),
    };
    return table;
}
