/*
 * Checks the saved level counters and the shared record of game state. Each counter case installs
 * a fresh preference store, writes one counter, advances it for one level and reads it back. The
 * other tests walk all fields of the record in listing order, once to pin the defaults and once to
 * prove that a reset undoes a change to every field. That record is static and outlives a test, so
 * one test resets it before reading and the other resets it after its changes.
 */
#include "game/state/SavedKeys.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/prefs/Preferences.h"
#include "game/state/GlobalScripts.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

struct Advance {
    const char* key;
    int level;
    int before;
    int after;
};

class AdvanceLevelCounters : public ::testing::TestWithParam<Advance> {
protected:
    // The store is installed as a plain pointer, so the fixture has to keep it alive for as long
    // as it is in use.
    void SetUp() override {
        store_ = std::make_unique<eng::Preferences>();
        eng::PlayerPrefs::install(store_.get());
    }
    // Runs before the fixture's members are destroyed, so no pointer to a dead store stays
    // installed.
    void TearDown() override { eng::PlayerPrefs::install(nullptr); }
    std::unique_ptr<eng::Preferences> store_;
};

TEST_P(AdvanceLevelCounters, OpensTheNextLevelOnlyFromTheNewestOne) {
    const Advance c = GetParam();
    eng::PlayerPrefs::setInt(c.key, c.before);
    SavedKeys::advanceLevelCounters(c.level);
    EXPECT_EQ(eng::PlayerPrefs::getInt(c.key), c.after);
}

// A counter moves only when it equals the level's place in its group. Level 14 is fifth in Tank2,
// so 5 becomes 6 while 4 stays. Tank1 starts with level 8, followed by level 0 at place 2. The
// rows with levels 9, 10 on Tank1, and 40 lie outside their group and change nothing, even though
// their counters would fit the pattern.
INSTANTIATE_TEST_SUITE_P(
    Groups, AdvanceLevelCounters,
    ::testing::Values(Advance{"Tank1", 8, 1, 2},   // the road mission opens the second card
                      Advance{"Tank1", 8, 2, 2},   // a second win of level 8 changes nothing
                      Advance{"Tank1", 0, 2, 3},   // level 0 is newest while Tank1 reads 2
                      Advance{"Tank1", 0, 5, 5},   // replaying an earlier level
                      Advance{"Tank1", 7, 9, 10},  // the last snow mission opens all ten
                      Advance{"Tank1", 8, 10, 11}, // all open: the level list lowers it to 10
                      Advance{"Tank1", 10, 12, 12}, Advance{"Tank2", 10, 1, 2},
                      Advance{"Tank2", 14, 5, 6}, Advance{"Tank2", 14, 4, 4},
                      Advance{"Tank2", 9, 0, 0}, Advance{"Tank3", 20, 1, 2},
                      Advance{"Tank3", 29, 10, 11}, Advance{"Tank4", 35, 6, 7},
                      Advance{"Tank4", 40, 11, 11}));

TEST(GlobalScripts, StartsWithTheDefaultsAndListsEveryFieldInOrder) {
    GlobalScripts::resetToDefaults();
    std::vector<std::string> names;
    GlobalScripts::forEachField([&](std::string_view name, GlobalScripts::FieldValue value) {
        names.emplace_back(name);
        if (name == "CurrLevelIndex") {
            EXPECT_EQ(std::get<int>(value), 8);
        }
        if (name == "RequiredAngleFill" || name == "bucketEmpty" || name == "TruckisEmpty" ||
            name == "LoaderbucketEmpty") {
            EXPECT_TRUE(std::get<bool>(value)) << name;
        }
    });
    // An ASSERT, because the positions below are read by index. A field added or moved changes
    // these numbers.
    ASSERT_EQ(names.size(), 57u);
    EXPECT_EQ(names.front(), "mainmenu_checkbt");
    EXPECT_EQ(names[6], "CurrLevelIndex");
    EXPECT_EQ(names[55], "Diggerposition");
    EXPECT_EQ(names.back(), "LoaderbucketinGround");
}

// A value unlike the one at process start, whatever the field's type.
struct ChangeEveryField {
    // The record keeps pointing at this transform until the reset, so its scene must live that
    // long.
    eng::Transform& someTransform;
    void operator()(std::string_view, bool& v) const { v = !v; }
    void operator()(std::string_view, int& v) const { v += 7; }
    void operator()(std::string_view, float& v) const { v += 1.5f; }
    void operator()(std::string_view, GameState& v) const { v = GameState::GamePlaying; }
    void operator()(std::string_view, eng::Ref<eng::Transform>& v) const { v = &someTransform; }
};

using Listing = std::vector<std::pair<std::string, GlobalScripts::FieldValue>>;

Listing listing(const Blackboard& record) {
    Listing out;
    GlobalScripts::forEachField(record, [&](std::string_view name, GlobalScripts::FieldValue v) {
        out.emplace_back(std::string(name), v);
    });
    return out;
}

TEST(GlobalScripts, ResetBringsBackEveryFieldOfAFreshBlackboard) {
    eng::Scene scene(nullptr, "Scratch", 0);
    eng::GameObject& digger = scene.createObject("Digger");
    // Taken from a temporary record, so the listing has to hold values of its own.
    const Listing fresh = listing(Blackboard{});

    Blackboard::forEach(GlobalScripts::board, ChangeEveryField{digger.transform()});
    const Listing changed = listing(GlobalScripts::board);
    ASSERT_EQ(changed.size(), fresh.size());
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        // A field left unchanged would pass the reset check without proving anything.
        EXPECT_NE(changed[i].second, fresh[i].second) << fresh[i].first << " was not changed";
    }
    // The default 8 plus the 7 added to each int.
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 15) << "the named fields are the record's";

    GlobalScripts::resetToDefaults();
    EXPECT_EQ(listing(GlobalScripts::board), fresh);
    EXPECT_FALSE(GlobalScripts::Diggerposition.assigned());
}

} // namespace
