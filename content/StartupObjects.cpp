/*
 * Creates the start-up object that carries VantorInitial, then configures the store pages and the
 * ads.
 */
#include "content/StartupObjects.h"

#include "content/AdPlacements.h"
#include "content/DataFile.h"
#include "game/flow/VantorInitial.h"
#include "kits/store/Store.h"

namespace content {
namespace {

// The store pages the menus open, from content/data/store.json.
void configureStore() {
    const DataField store = DataFile::load("store.json").root();
    kits::store::Store::configure(store["packageId"].text(), store["developerPage"].text());
}

} // namespace

// Only the first step touches the given scene; the store and ad set-up take no scene.
void buildStartupObjects(eng::Scene& persistent) {
    persistent.createObject("PushMessaging").addComponent<VantorInitial>();
    configureStore();
    configureAds();
}

} // namespace content
