/*
 * Builds the main menu, the mode list and the level list. Each scene gets a camera and canvas,
 * then its screen component, and after that the buttons, which are bound to that component's
 * methods and so need it to exist. Panels and buttons that the screen must reach later are stored
 * in its fields. Entries and cards go into levelsContent in data order, so their position there is
 * their number. The level-group lists are not scenes but hidden panels within the mode list.
 */
#include "content/MenuScenes.h"

#include "content/AdPlacements.h"
#include "content/ConsentScene.h"
#include "content/DataFile.h"
#include "content/SceneKit.h"
#include "content/SnowMissions.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ads/BackToMainMenuAd.h"
#include "game/ads/LoadingAd.h"
#include "game/ads/PelmoraIconAd.h"
#include "game/ads/SelectionSceneAds.h"
#include "game/menus/GroupListReopen.h"
#include "game/menus/MainMenu_CH09.h"
#include "game/menus/MenuScreen.h"
#include "game/menus/MissionFourSelection.h"
#include "game/menus/MissionOneSelection.h"
#include "game/menus/MissionSelection.h"
#include "game/menus/MissionThreeSelection.h"
#include "game/menus/MissionTwoSelection.h"
#include "game/menus/MoreGames.h"
#include "game/menus/RateUS.h"
#include "game/state/SceneNames.h"

#include <fmt/format.h>

#include <array>
#include <string>

namespace content {
namespace {

// The number of VehicleSet panels made, and so the length of the level list's VehicleSets.
constexpr int vehicleLineUps = 3;
// Must not exceed the ten methods listed in addGroupButtons: an eleventh would index past that
// array and fail to compile.
constexpr int groupButtons = 10;

// Each screen's data sits under its own key at the root of menus.json.
DataField menuData(std::string_view screen) {
    return DataFile::load("menus.json").root()[screen];
}

eng::GameObject& addCanvas(eng::Scene& scene) {
    addMainCamera(scene);
    return scene.createObject("Canvas");
}

// The loading overlay with its bar and percentage.
struct LoadingOverlay {
    // The slider and text are returned beside the panel because the level list drives them; the
    // mode list and the group lists keep the panel alone.
    eng::GameObject& panel;
    eng::Slider& slider;
    eng::Text& text;
};
LoadingOverlay addLoadingOverlay(eng::Scene& scene, eng::GameObject& canvas) {
    eng::GameObject& panel = addPanel(scene, &canvas, "loading", false);
    addBackdrop(panel, PageBackdrop);
    addPlacement<LoadingAd>(panel, "loading");
    auto& slider = scene.createObject("LoadingSlider", &panel).addComponent<eng::Slider>();
    auto& text = scene.createObject("LoadingText", &panel).addComponent<eng::Text>();
    return {panel, slider, text};
}

// A level-group list on its own panel of the mode screen: ten locked level
// buttons, a back button and its loading overlay.
template <class List, std::size_t... N>
void addGroupButtons(eng::Scene& scene, eng::GameObject& panel, List& list,
                     std::index_sequence<N...>) {
    // Has to be constexpr, since addButton takes the method as a template argument and
    // operations[N] must be known at compile time. The methods must also share one signature to
    // fit in one array.
    constexpr std::array operations{&List::OnBtnLevel1, &List::OnBtnLevel2, &List::OnBtnLevel3,
                                    &List::OnBtnLevel4, &List::OnBtnLevel5, &List::OnBtnLevel6,
                                    &List::OnBtnLevel7, &List::OnBtnLevel8, &List::OnBtnLevel9,
                                    &List::OnBtnLevel10};
    (
        [&] {
            // The fold over the comma operator runs from left to right, so the buttons are made
            // and listed in order. For N = 0 the button is named Level1, calls OnBtnLevel1 and
            // becomes the first entry of levelsContent.
            eng::GameObject& button =
                addButton<operations[N]>(scene, panel, fmt::format("Level{}", N + 1), list);
            lockEntry(scene, button);
            list.levelsContent.push_back(&button);
        }(),
        ...);
}

// List can be any type with the ten level methods, OnBtnBack and the fields set below. To work
// with addModeEntries it must also be found as a LevelGroupSelection, since the panel is searched
// for that type there.
template <class List>
eng::GameObject& addGroupList(eng::Scene& scene, eng::GameObject& canvas, std::string name) {
    eng::GameObject& panel = addPanel(scene, &canvas, std::move(name), false);
    addBackdrop(panel, PageBackdrop);
    panel.addComponent<eng::AudioSource>();
    List& list = panel.addComponent<List>();
    list.buttonSound = ButtonClick;
    addGroupButtons(scene, panel, list, std::make_index_sequence<groupButtons>{});
    eng::GameObject& back = addPanel(scene, &panel, "back");
    list.back = &back;
    list.backBtn = &addButton<&List::OnBtnBack>(scene, back, "BackBtn", list);
    list.loading = &addLoadingOverlay(scene, panel).panel;
    return panel;
}

// A mode entry that opens a level-group panel of the same screen.
void opensPanel(eng::GameObject& entry, MissionSelection& modes, eng::GameObject& panel) {
    // Both objects are held by Ref and checked first, so a click after either is gone does
    // nothing, not even the sound. The entry needs its Button before this is called.
    entry.getComponent<eng::Button>()->addListener(
        [modes = eng::Ref<MissionSelection>(&modes), panel = eng::Ref<eng::GameObject>(panel)] {
            MissionSelection* list = modes.get();
            eng::GameObject* target = panel.get();
            if (list == nullptr || target == nullptr) {
                return;
            }
            playClick(*list, list->buttonSound);
            // Looked up at the time of the click and allowed to be missing; the group's panel
            // opens all the same.
            if (eng::GameObject* scroll = list->scroll.get()) {
                scroll->setActive(false);
            }
            target->setActive(true);
        });
}

// Entry 0 leads to the level list scene, and entries 1 to 3 open the group panels of this same
// screen. The data gives the captions alone; what an entry does follows from its position, so
// reordering the data would put captions on the wrong actions.
void addModeEntries(eng::Scene& scene, eng::GameObject& canvas, MissionSelection& modes,
                    const DataField& data) {
    eng::GameObject& scroll = addPanel(scene, &canvas, "scroll", false);
    modes.scroll = &scroll;
    const std::vector<DataField> entries = data["entries"].elements();
    // Exactly four, because the loop below picks groups[i - 1] from an array of three. A fifth
    // entry would read past its end.
    if (entries.size() != 4) {
        data["entries"].fail("needs four entries: the snow missions and the three level groups");
    }
    // The order decides which entry opens which panel: entry 1 opens Group2, entry 2 Group3 and
    // entry 3 Group4.
    std::array<eng::GameObject*, 3> groups{
        &addGroupList<MissionTwoSelection>(scene, canvas, "Group2"),
        &addGroupList<MissionThreeSelection>(scene, canvas, "Group3"),
        &addGroupList<MissionFourSelection>(scene, canvas, "Group4")};
    // A level the gameplay scene refused comes back to its group's list.
    auto& reopen = scene.createObject("GroupListReopen", &canvas).addComponent<GroupListReopen>();
    reopen.modes = &modes;
    for (eng::GameObject* group : groups) {
        // Asked for by the common LevelGroupSelection type, so one list can hold three different
        // kinds. It keeps the order of groups.
        reopen.lists.emplace_back(group->getComponent<LevelGroupSelection>());
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string name = fmt::format("Entry{}", i);
        eng::GameObject& entry =
            i == 0 ? addButton<&MissionSelection::ChangeScene>(scene, scroll, name, modes,
                                                               {std::string(SceneNames::LevelList)})
                   : scene.createObject(name, &scroll);
        // Entry 0 already has its Button from addButton. The others are plain objects and need one
        // before opensPanel can attach its listener.
        if (i > 0) {
            entry.addComponent<eng::Button>();
            opensPanel(entry, modes, *groups[i - 1]);
        }
        // Each entry starts unclickable, the first one included, so something has to switch it on
        // through levelsContent before the player can use it.
        entry.getComponent<eng::Button>()->interactable = false;
        scene.createObject("Caption", &entry).addComponent<eng::Text>().text = entries[i].text();
        modes.levelsContent.push_back(&entry);
    }
}

// The main menu's banner (an interstitial too when the player comes back),
// its icon ad, and the store buttons that go through the ad SDK.
void addMainMenuAds(eng::Scene& scene, eng::GameObject& canvas) {
    addAdsFacade(scene);
    addPlacement<BackToMainMenuAd>(scene.createObject("MenuAds", &canvas), "mainMenu");
    addPlacement<PelmoraIconAd>(scene.createObject("AdIcon", &canvas), "mainMenu");
    // These two buttons get no listener here, unlike those made with addButton; RateUS and
    // MoreGames sit on the same object as the Button instead.
    eng::GameObject& rate = scene.createObject("RateUsAdBtn", &canvas);
    rate.addComponent<eng::Button>();
    rate.addComponent<RateUS>();
    eng::GameObject& more = scene.createObject("MoreGamesAdBtn", &canvas);
    more.addComponent<eng::Button>();
    more.addComponent<MoreGames>();
}

// A list screen's interstitial and banner as it opens.
void addSelectionAds(eng::Scene& scene, eng::GameObject& canvas, std::string_view screen) {
    // The screen name is also the placement's key, so it has to match the name the ad data uses.
    addAdsFacade(scene);
    addPlacement<SelectionSceneAds>(scene.createObject("ScreenAds", &canvas), screen);
}

} // namespace

void buildMainMenuScene(eng::Scene& scene) {
    eng::GameObject& canvas = addCanvas(scene);
    auto& menu = addScreen<MainMenu_CH09>(scene, "MainMenu");
    menu.buttonSound = ButtonClick;
    addButton<&MainMenu_CH09::Play>(scene, canvas, "PlayBtn", menu);
    addButton<&MainMenu_CH09::Continue>(scene, canvas, "ContinueBtn", menu);
    addButton<&MainMenu_CH09::FeedBack>(scene, canvas, "RateBtn", menu);
    addButton<&MainMenu_CH09::moreapps>(scene, canvas, "MoreGamesBtn", menu);
    addButton<&MainMenu_CH09::Exit>(scene, canvas, "ExitBtn", menu);
    // The dialog starts hidden and is handed to the menu, which also receives both of its answers.
    eng::GameObject& exitDialog = addPanel(scene, &canvas, "dialogexit", false);
    addBackdrop(exitDialog, DimBackdrop);
    addButton<&MainMenu_CH09::ButtonYes>(scene, exitDialog, "YesBtn", menu);
    addButton<&MainMenu_CH09::ButtonNo>(scene, exitDialog, "NoBtn", menu);
    menu.dialogexit = &exitDialog;
    addMainMenuAds(scene, canvas);
    addPrivacyPolicy(scene, canvas);
}

void buildModeListScene(eng::Scene& scene) {
    // Read before the canvas is made, so that missing data stops the build with the scene still
    // empty.
    const DataField data = menuData("modeList");
    eng::GameObject& canvas = addCanvas(scene);
    auto& modes = addScreen<MissionSelection>(scene, "ModeList");
    modes.buttonSound = ButtonClick;
    modes.bg = &addPanel(scene, &canvas, "bg");
    eng::GameObject& buttons = addPanel(scene, &canvas, "btns");
    modes.btns = &buttons;
    addButton<&MissionSelection::OnBtnBack>(scene, buttons, "BackBtn", modes);
    // One to four weather buttons. Each passes its own number, so with three of them Weather0 to
    // Weather2 select 0 to 2.
    const int weathers = data["weathers"].wholeNumber(1, 4);
    for (int i = 0; i < weathers; ++i) {
        addButton<&MissionSelection::SelectWeather>(scene, buttons, fmt::format("Weather{}", i),
                                                    modes, {i});
    }
    modes.missions = &addButton<&MissionSelection::Missions>(scene, canvas, "missions", modes);
    modes.freebattle =
        &addButton<&MissionSelection::FreeBattle>(scene, canvas, "freebattle", modes);
    // The same method as the first mode entry, told apart only by the scene name bound to the
    // button.
    modes.aircombat = &addButton<&MissionSelection::ChangeScene>(
        scene, canvas, "aircombat", modes, {std::string(SceneNames::AirCombat)});
    addModeEntries(scene, canvas, modes, data);
    modes.loading = &addLoadingOverlay(scene, canvas).panel;
    addSelectionAds(scene, canvas, "modeList");
}

// The line-up a card shows follows its level's mission.
void buildLevelListScene(eng::Scene& scene) {
    // Comes before the cards are made because a card's vehicle line-up depends on its mission.
    loadSnowMissions();
    // The same cards that snowCampaignLevels reads, with the same range of 0 to 99. A change to
    // their format has to be made in both places.
    const DataField cards = menuData("levelList")["cards"];
    eng::GameObject& canvas = addCanvas(scene);
    auto& list = addScreen<MissionOneSelection>(scene, "LevelList");
    list.buttonSound = ButtonClick;

    eng::GameObject& levels = addPanel(scene, &canvas, "LevelSelection");
    list.LevelSelection = &levels;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const int level = cards[i].wholeNumber(0, 99);
        // The name counts positions while the click passes the level from the data: if the third
        // card holds 7, it is called Card2 and calls levels(7).
        eng::GameObject& card = addButton<&MissionOneSelection::levels>(
            scene, levels, fmt::format("Card{}", i), list, {level});
        // Cards start hidden as well as going through lockEntry, so the screen has to show them
        // from levelsContent.
        card.setActive(false);
        lockEntry(scene, card);
        list.levelsContent.push_back(&card);
    }
    addButton<&MissionOneSelection::ClickLeft>(scene, levels, "LeftBtn", list);
    addButton<&MissionOneSelection::ClickRight>(scene, levels, "RightBtn", list);

    eng::GameObject& vehicles = addPanel(scene, &canvas, "VehicleSelection", false);
    list.VehicleSelection = &vehicles;
    // Each line-up is a hidden panel with a Play button of its own, and all of these call the same
    // Play. The line-up's number is its index in VehicleSets.
    for (int i = 0; i < vehicleLineUps; ++i) {
        eng::GameObject& lineUp = addPanel(scene, &vehicles, fmt::format("VehicleSet{}", i), false);
        addButton<&MissionOneSelection::Play>(scene, lineUp, "PlayBtn", list);
        list.VehicleSets.push_back(&lineUp);
    }

    eng::GameObject& back = addPanel(scene, &canvas, "back");
    list.back = &back;
    list.button_back = &addButton<&MissionOneSelection::OnBtnBack>(scene, back, "BackBtn", list);
    // Unlike the other lists, this screen also keeps the slider and text, so it can show progress
    // while it loads.
    const LoadingOverlay loading = addLoadingOverlay(scene, canvas);
    list.loading = &loading.panel;
    list.loadingslider = &loading.slider;
    list.loadingtext = &loading.text;
    addSelectionAds(scene, canvas, "levelList");
}

} // namespace content
