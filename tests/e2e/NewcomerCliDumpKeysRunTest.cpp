// docs/dump.md tells every key of the dump: its key column is compared with
// the keys of real dumps of every mode, so neither can change without the
// other.
#include "tests/app/TempDir.h"
#include "tests/support/SnowboundProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using app_testing::TempDir;
using e2e_support::Finished;
using e2e_support::runSnowbound;
using Json = nlohmann::json;

// What the page says: its keys, the objects whose keys are names from the
// game (`a.*`), and the keys it says no shipped scene has.
struct DumpPage {
    std::set<std::string> keys;
    std::set<std::string> nameMaps;
    std::set<std::string> notShipped;
};

std::string dumpPageText() {
    const auto page = std::filesystem::path(__FILE__).parent_path() / "../../docs/dump.md";
    return TempDir::read(page.string());
}

// A row of a table whose first cell is a key in backquotes: "| `a.b` | ... |".
DumpPage readDumpPage(const std::string& text) {
    DumpPage page;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("| `")) {
            continue;
        }
        const std::string key = line.substr(3, line.find('`', 3) - 3);
        if (key.ends_with(".*")) {
            page.nameMaps.insert(key.substr(0, key.size() - 2));
            continue;
        }
        page.keys.insert(key);
        if (line.find("no shipped scene") != std::string::npos) {
            page.notShipped.insert(key);
        }
    }
    return page;
}

// The dump's keys as the page writes them: "a.b", "a[].b"; the keys under a
// name map are the game's names and are not collected.
void collectDumpKeys(const Json& value, const std::string& at, const DumpPage& page,
                     std::set<std::string>& keys) {
    if (value.is_array()) {
        for (const Json& element : value) {
            collectDumpKeys(element, at + "[]", page, keys);
        }
        return;
    }
    if (!value.is_object()) {
        return;
    }
    for (const auto& [name, inner] : value.items()) {
        const std::string key = at.empty() ? name : at + "." + name;
        keys.insert(key);
        if (!page.nameMaps.contains(key)) {
            collectDumpKeys(inner, key, page, keys);
        }
    }
}

// The kept objects are dumped as the scene's objects are, and told once.
std::string asTold(const std::string& key) {
    const std::string kept = "keptObjects[]";
    return key.starts_with(kept) ? "objects[]" + key.substr(kept.size()) : key;
}

bool isUnder(const std::string& key, const std::set<std::string>& roots) {
    for (const std::string& root : roots) {
        if (key == root || key.starts_with(root + ".") || key.starts_with(root + "[]")) {
            return true;
        }
    }
    return false;
}

// A run of each mode, with what brings out the keys of that mode: the first
// screen and its kept objects, a menu's ads, a dig (machines, terrains,
// animators), a hunt to its first kill and a crowd level's area spawners,
// and the air battle's pause screen drawn by the GUI.
struct ModeRun {
    std::string name;
    std::vector<std::string> args; // after "run"
    Json script;                   // none when null
};

std::vector<ModeRun> modeRuns() {
    const Json play = {{"at", 1}, {"click", "Canvas/PlayButton"}};
    return {
        {"start", {"--from-start", "--seconds", "3"}, nullptr},
        {"menu", {"--scene", "MainMenu_Snow", "--seconds", "2"}, nullptr},
        {"dig",
         {"--scene", "Snow_GP", "--level", "2", "--seconds", "8", "--script",
          SNOWBOUND_SCRIPTS_DIR "/dig_level_2.json"},
         nullptr},
        {"hunt",
         {"--scene", "GamePlay", "--level", "10", "--pref", "Tank2=1", "--seconds", "9"},
         Json::array(
             {play,
              {{"at", 5}, {"aim", {{"nearest", "CharacterDamage"}, {"child", "STAG_ Head"}}}},
              {{"at", 7.5}, {"shoot", true}}})},
        {"crowd",
         {"--scene", "GamePlay", "--level", "20", "--pref", "Tank3=1", "--seconds", "3"},
         nullptr},
        {"air",
         {"--scene", "AirCombat", "--seconds", "3"},
         Json::array({play,
                      {{"at", 2}, {"key", "P"}, {"down", true}},
                      {{"at", 2.2}, {"key", "P"}, {"down", false}}})},
    };
}

std::set<std::string> keysOfEveryMode(const DumpPage& page) {
    std::set<std::string> keys;
    for (const ModeRun& mode : modeRuns()) {
        const TempDir dir;
        std::vector<std::string> args{"run"};
        args.insert(args.end(), mode.args.begin(), mode.args.end());
        if (!mode.script.is_null()) {
            args.insert(args.end(), {"--script", dir.write("script.json", mode.script.dump())});
        }
        args.insert(args.end(), {"--dump", dir.file("dump.json")});
        const Finished run = runSnowbound(args, dir);
        EXPECT_EQ(run.exitCode, 0) << mode.name << ": " << run.err;
        std::set<std::string> found;
        collectDumpKeys(Json::parse(TempDir::read(dir.file("dump.json"))), "", page, found);
        for (const std::string& key : found) {
            keys.insert(asTold(key));
        }
    }
    return keys;
}

std::string dumpKeyList(const std::set<std::string>& keys) {
    std::string list;
    for (const std::string& key : keys) {
        list += "  " + key + "\n";
    }
    return list;
}

TEST(NewcomerCliDumpKeysRunTest, ThePageTellsEveryKeyOfEveryModeAndNoOther) {
    const DumpPage page = readDumpPage(dumpPageText());
    ASSERT_FALSE(page.keys.empty()) << "no key rows read from docs/dump.md";
    const std::set<std::string> dumped = keysOfEveryMode(page);

    std::set<std::string> untold;
    for (const std::string& key : dumped) {
        if (!page.keys.contains(key)) {
            untold.insert(key);
        }
    }
    EXPECT_TRUE(untold.empty()) << "keys the dump has and docs/dump.md does not tell:\n"
                                << dumpKeyList(untold);

    std::set<std::string> unseen;
    std::set<std::string> shippedAfterAll;
    for (const std::string& key : page.keys) {
        const bool notShipped = isUnder(key, page.notShipped);
        if (!dumped.contains(key) && !notShipped) {
            unseen.insert(key);
        }
        if (dumped.contains(key) && notShipped) {
            shippedAfterAll.insert(key);
        }
    }
    EXPECT_TRUE(unseen.empty()) << "keys docs/dump.md tells that no dump of any mode has:\n"
                                << dumpKeyList(unseen);
    EXPECT_TRUE(shippedAfterAll.empty())
        << "keys docs/dump.md says no shipped scene has, which a dump has:\n"
        << dumpKeyList(shippedAfterAll);
}

// The page's own reading rules hold: its maps are keys it tells, and each
// table row names its key once.
TEST(NewcomerCliDumpKeysRunTest, ThePageReadsAsItSays) {
    const std::string text = dumpPageText();
    const DumpPage page = readDumpPage(text);
    for (const std::string& map : page.nameMaps) {
        EXPECT_TRUE(page.keys.contains(map)) << map << ".* has no row of its own";
    }
    std::istringstream lines(text);
    std::multiset<std::string> rows;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("| `")) {
            rows.insert(line.substr(3, line.find('`', 3) - 3));
        }
    }
    for (const std::string& key : rows) {
        EXPECT_EQ(rows.count(key), 1u) << key << " has more than one row";
    }
}

} // namespace
