// The preferences file at the end of a run and at its start, as a player's
// machine meets it: another program holding the file while the game saves,
// and a file in which one row went bad.
#include "tests/app/TempDir.h"
#include "tests/support/SnowboundProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using app_testing::TempDir;
using e2e_support::Finished;
using e2e_support::objectAt;
using e2e_support::runSnowbound;
using Json = nlohmann::json;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// A plain SQLite connection to the store, as another program would open it.
class OtherProgram {
public:
    explicit OtherProgram(const std::string& path) {
        if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
            throw std::runtime_error("cannot open " + path + ": " + sqlite3_errmsg(db_));
        }
    }
    ~OtherProgram() { sqlite3_close(db_); }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    void run(const std::string& sql) {
        char* error = nullptr;
        const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error);
        const std::string message = error != nullptr ? error : "";
        sqlite3_free(error);
        if (rc != SQLITE_OK) {
            throw std::runtime_error(sql + ": " + message);
        }
    }
    // Every row of the store as "key kind value", in key order.
    std::vector<std::string> rows() {
        std::vector<std::string> found;
        sqlite3_stmt* query = nullptr;
        sqlite3_prepare_v2(db_,
                           "SELECT key || ' ' || kind || ' ' || coalesce(ival, fval, sval) "
                           "FROM prefs ORDER BY key",
                           -1, &query, nullptr);
        while (sqlite3_step(query) == SQLITE_ROW) {
            found.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(query, 0)));
        }
        sqlite3_finalize(query);
        return found;
    }

private:
    sqlite3* db_ = nullptr;
};

class PrefsStoreRunTest : public ::testing::Test {
protected:
    // A store saved by a finished run, holding `prefs` (KEY=INT each).
    void saveFirst(const std::vector<std::string>& prefs) {
        const Finished first = e2e_support::saveStore(store, prefs, dir, "LevelSelection", "2");
        ASSERT_EQ(first.exitCode, 0) << first.err;
    }
    Finished runLevelList(std::vector<std::string> more) {
        std::vector<std::string> args{"run", "--scene", "LevelSelection",     "--prefs",
                                      store, "--dump",  dir.file("dump.json")};
        args.insert(args.end(), more.begin(), more.end());
        return runSnowbound(args, dir);
    }
    Json dump() const { return Json::parse(TempDir::read(dir.file("dump.json"))); }

    const TempDir dir;
    const std::string store = dir.file("prefs.db");
};

// The run ends with the store held by another program for longer than the
// game waits: the failed save names the file and why, the summary and the
// dump still come out, and the file keeps what the first run saved. The
// autosaves in between do not wait and are reported once.
TEST_F(PrefsStoreRunTest, AStoreHeldAtTheEndOfARunIsReportedAndKeepsItsLastSave) {
    saveFirst({"Tank1=2"});
    Finished held;
    {
        OtherProgram other(store);
        other.run("BEGIN EXCLUSIVE");
        held = runLevelList({"--seconds", "5", "--pref", "Tank1=3"});
    }

    EXPECT_EQ(held.exitCode, 2) << held.out << held.err;
    EXPECT_THAT(held.err, HasSubstr("snowbound run: cannot save preferences to \"" + store +
                                    "\": another process holds the store"));
    EXPECT_THAT(held.err, HasSubstr("gave up after waiting 2 s"));
    EXPECT_THAT(held.err, HasSubstr("the file keeps its previous save"));
    EXPECT_THAT(held.err, Not(HasSubstr("internal error")));
    EXPECT_THAT(held.out, HasSubstr("-- saved: Tank1=3\n")) << "the summary is printed";
    EXPECT_EQ(dump()["prefs"]["Tank1"], 3) << "the dump shows the run's own state";
    const auto autosaveFailures = [&] {
        std::size_t count = 0;
        for (std::size_t at = held.out.find("preferences not saved"); at != std::string::npos;
             at = held.out.find("preferences not saved", at + 1)) {
            ++count;
        }
        return count;
    };
    EXPECT_EQ(autosaveFailures(), 1u) << held.out;

    EXPECT_THAT(OtherProgram(store).rows(), ElementsAre("Tank1 1 2"));
    const Finished after = runLevelList({"--frames", "2"});
    ASSERT_EQ(after.exitCode, 0) << after.err;
    EXPECT_EQ(dump()["prefs"]["Tank1"], 2);
}

// The campaign's last save meets the same held store: its table still comes
// out, the exit is 2 naming the file, and what was saved before stays.
TEST_F(PrefsStoreRunTest, AStoreHeldAtTheEndOfTheCampaignIsReportedAndKeepsItsLastSave) {
    saveFirst({"Marker=7"});
    const std::vector<std::string> saved = OtherProgram(store).rows();
    ASSERT_THAT(saved, ::testing::Contains("Marker 1 7"));
    Finished held;
    {
        OtherProgram other(store);
        other.run("BEGIN EXCLUSIVE");
        held = runSnowbound({"autoplay", "--prefs", store}, dir);
    }

    EXPECT_EQ(held.exitCode, 2) << held.out << held.err;
    EXPECT_THAT(held.err, HasSubstr("snowbound autoplay: cannot save preferences to \"" + store +
                                    "\": another process holds the store"));
    EXPECT_THAT(held.out, HasSubstr("-- campaign: "));
    EXPECT_EQ(OtherProgram(store).rows(), saved)
        << "no progress of the unsaved campaign, nothing of the earlier save lost";
}

// Two rows of the file went bad (one with a key that would break a line);
// the run starts from every other row, names the dropped ones and why, and
// keeps the file as it was beside it. The next run finds a clean store.
TEST_F(PrefsStoreRunTest, BadRowsAreDroppedAndTheProgressInTheOthersIsKept) {
    saveFirst({"Tank1=3", "Coins=40", "Marker=1"});
    {
        OtherProgram other(store);
        other.run("UPDATE prefs SET kind = 99 WHERE key = 'Marker'");
        other.run("INSERT INTO prefs(key, kind, sval) VALUES('Bad' || char(10) || 'Row', 1, 'x')");
    }

    const Finished r = runLevelList({"--frames", "2"});

    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_THAT(r.err, HasSubstr("warning: preferences file \"" + store + "\": dropped 2 rows"));
    EXPECT_THAT(r.err, HasSubstr("the row for key \"Marker\" has unknown kind 99"));
    EXPECT_THAT(r.err, HasSubstr("the row for key \"Bad\\nRow\" has more than one value column"));
    EXPECT_THAT(r.err, HasSubstr("copied to \"" + store + ".corrupt-1\""));
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(dump()["prefs"], (Json{{"Coins", 40}, {"Tank1", 3}}));
    EXPECT_TRUE(objectAt(dump(), "Canvas/LevelSelection/Card2")["interactable"].get<bool>())
        << "the third card stays open";
    EXPECT_THAT(OtherProgram(store + ".corrupt-1").rows(),
                ElementsAre("Bad\nRow 1 x", "Coins 1 40", "Marker 99 1", "Tank1 1 3"))
        << "the copy holds the rows as they were, bad ones included";
    EXPECT_THAT(OtherProgram(store).rows(), ElementsAre("Coins 1 40", "Tank1 1 3"));

    const Finished next = runLevelList({"--frames", "2"});
    ASSERT_EQ(next.exitCode, 0) << next.err;
    EXPECT_THAT(next.err, Not(HasSubstr("warning")));
    EXPECT_EQ(dump()["prefs"], (Json{{"Coins", 40}, {"Tank1", 3}}));
    EXPECT_FALSE(std::filesystem::exists(store + ".corrupt-2"));
}

} // namespace

namespace {

// Autoplay takes a damaged store as `run` does: the bad row goes, the
// progress in the others is played on from.
TEST_F(PrefsStoreRunTest, AutoplayResumesFromAStoreWithABadRow) {
    saveFirst({"Tank1=8", "Marker=1"});
    OtherProgram(store).run("UPDATE prefs SET kind = 99 WHERE key = 'Marker'");

    const Finished r = runSnowbound({"autoplay", "--prefs", store}, dir);

    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_THAT(r.err, HasSubstr("the row for key \"Marker\" has unknown kind 99"));
    EXPECT_THAT(r.out, HasSubstr("resuming at mission 8 of 9"));
    EXPECT_THAT(OtherProgram(store + ".corrupt-1").rows(), ElementsAre("Marker 99 1", "Tank1 1 8"));
}

} // namespace
