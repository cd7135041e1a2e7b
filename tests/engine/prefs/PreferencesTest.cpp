/*
 * Exercises a preferences store that lives in memory or in an SQLite file, from single typed
 * values up to damaged files and competing programs. File tests work in a throwaway folder: they
 * build a good store, close it, perhaps harm it with raw SQL or bytes, then open it through
 * Preferences::openFile and look at the returned store, problem text and dropped rows. A store
 * writes its pending changes when it is destroyed, so scopes and reset() calls decide when the
 * file is up to date. Where a file must be judged independently of the store, a plain SQLite
 * connection or a byte read is used. The log sink and PlayerPrefs are shared by the whole process,
 * so tests that use them clear or restore them.
 */
#include "engine/prefs/Preferences.h"
#include "engine/log/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace {

namespace fs = std::filesystem;
using eng::Preferences;
using eng::PrefValue;
using Entries = std::map<std::string, PrefValue, std::less<>>;

// A file that cannot be opened reads as an empty string, because the iterator over a failed stream
// is at its end from the start. Comparisons with non-empty text therefore fail instead of passing
// by accident.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so it is flushed and closed at the end of the statement and the bytes
// are in place before the caller goes on. Earlier content is cut off, not overwritten in part.
void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs fixed SQL on a file with a plain SQLite connection, as another program
// (or a damaged disk) would.
void runSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT returns from this helper alone; the calling test is marked as failed but
    // carries on.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    // The text belongs to SQLite and is null on success, so it is copied before sqlite3_free
    // releases it.
    const std::string message = error != nullptr ? error : "";
    sqlite3_free(error);
    // Closing comes before the check on rc, since the ASSERT returns early and would otherwise
    // leave the connection open and perhaps the file locked.
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Opens a store that is expected to be in order: a problem text fails the test, yet the store is
// still returned so the test can go on. The check is an EXPECT because ASSERT cannot be used in a
// function that returns a value.
std::unique_ptr<Preferences> openClean(const std::string& path) {
    Preferences::Opened opened = Preferences::openFile(path);
    EXPECT_EQ(opened.problem, "");
    // A member of a local is not moved implicitly on return, and a unique_ptr cannot be copied.
    return std::move(opened.prefs);
}

// Writes a store holding one value of each kind, closed as at quit.
void makeStore(const std::string& path) {
    // Nothing calls save(): the three values reach the file when prefs is destroyed at the end of
    // the function. Callers may then edit or cut the file at once, with no connection left open on
    // it.
    auto prefs = openClean(path);
    prefs->setInt("volume", 7);
    prefs->setFloat("sensitivity", 0.5f);
    prefs->setString("name", "Ada");
}

// Compares entries, taking NaN as equal to NaN.
bool sameEntries(const Entries& actual, const Entries& expected) {
    // NaN differs from itself under ==, so a stored NaN would look like a lost value without this
    // branch. It asks for NaN on both sides; a NaN against a number falls through and is unequal.
    auto sameValue = [](const PrefValue& a, const PrefValue& b) {
        const float* fa = std::get_if<float>(&a);
        const float* fb = std::get_if<float>(&b);
        if (fa != nullptr && fb != nullptr && std::isnan(*fa) && std::isnan(*fb)) {
            return true;
        }
        // Comparing variants compares the held type first, so int 3 and float 3.0 count as
        // different. That is how a value coming back as another kind is noticed.
        return a == b;
    };
    // Both maps are sorted by key, so walking them in step pairs equal keys. Passing both end
    // iterators makes a missing or extra entry a mismatch instead of a read past the end.
    return std::equal(actual.begin(), actual.end(), expected.begin(), expected.end(),
                      [&](const auto& a, const auto& b) {
                          return a.first == b.first && sameValue(a.second, b.second);
                      });
}

// Gives each test a new folder, so stores, set-aside files and SQLite's companion files from one
// test cannot be met by another.
class PrefsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "prefs_test_XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters in place, which is why the pattern
        // is a writable string and is copied to dir_ only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // The overload taking an error_code reports trouble without throwing, so a failed clean-up
        // does not turn a passing test into a failing one.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    // Returns a string and not a path, so that tests can append suffixes such as "-wal" and search
    // for it in messages.
    std::string file(const std::string& name = "prefs.db") const { return (dir_ / name).string(); }

    fs::path dir_;
};

// Each case changes the key "k" in a new in-memory store and then asks all three getters for it.
// An empty optional in the table means that the getter has to give back the caller's fallback, so
// at most one getter finds a value.
TEST(PreferencesTest, GettersAnswerOnlyForTheStoredType) {
    struct Case {
        const char* name;
        std::function<void(Preferences&)> change;
        std::optional<int> asInt;
        std::optional<float> asFloat;
        std::optional<std::string> asString;
    };
    // The text "5" must not be read as the integer 5, and writing text over an integer must leave
    // no integer behind. Both would go unnoticed if just the matching getter were asked.
    const Case cases[] = {
        {"absent", [](Preferences&) {}, {}, {}, {}},
        {"int", [](Preferences& p) { p.setInt("k", 5); }, 5, {}, {}},
        {"float", [](Preferences& p) { p.setFloat("k", 2.5f); }, {}, 2.5f, {}},
        {"numeric text", [](Preferences& p) { p.setString("k", "5"); }, {}, {}, "5"},
        {"int replaced by text",
         [](Preferences& p) {
             p.setInt("k", 5);
             p.setString("k", "five");
         },
         {},
         {},
         "five"},
        {"deleted",
         [](Preferences& p) {
             p.setInt("k", 5);
             p.deleteKey("k");
         },
         {},
         {},
         {}},
        {"deleted by deleteAll",
         [](Preferences& p) {
             p.setFloat("k", 1.0f);
             p.deleteAll();
         },
         {},
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Preferences prefs;
        c.change(prefs);
        // The fallbacks -1, -1.0f and "fallback" are values no case stores, so a fallback cannot
        // be mistaken for a stored value.
        EXPECT_EQ(prefs.getInt("k", -1), c.asInt.value_or(-1));
        EXPECT_EQ(prefs.getFloat("k", -1.0f), c.asFloat.value_or(-1.0f));
        EXPECT_EQ(prefs.getString("k", "fallback"), c.asString.value_or("fallback"));
        // hasKey does not care about the type: one filled optional is enough for it to be true.
        EXPECT_EQ(prefs.hasKey("k"), c.asInt || c.asFloat || c.asString);
    }
}

TEST(PreferencesTest, PlayerPrefsUsesTheInstalledStoreAndFallsBackToItsOwn) {
    // With nullptr installed, the static calls go to a store that PlayerPrefs keeps itself. That
    // store outlives this test, which is why the key written here is deleted again on the last
    // line.
    eng::PlayerPrefs::install(nullptr);
    eng::PlayerPrefs::setInt("fallback", 1);

    Preferences installed;
    // PlayerPrefs works on this very object, as the next read through the local shows. It has to
    // be uninstalled before the local goes out of scope, or later static calls would reach a
    // destroyed store.
    eng::PlayerPrefs::install(&installed);
    eng::PlayerPrefs::setInt("installed", 2);
    EXPECT_EQ(installed.getInt("installed"), 2);
    EXPECT_FALSE(eng::PlayerPrefs::hasKey("fallback"));

    eng::PlayerPrefs::install(nullptr);
    // The value set before the switch is still there, so installing another store neither copies
    // nor clears the fallback one.
    EXPECT_EQ(eng::PlayerPrefs::getInt("fallback"), 1);
    EXPECT_FALSE(eng::PlayerPrefs::hasKey("installed"));
    eng::PlayerPrefs::deleteKey("fallback");
}

// Writes the limits of each kind in one scope and reads them in a second store on the same file.
// The end of the first scope stands for quitting the program, as save() is never called.
TEST_F(PrefsFileTest, ValuesSurviveARestartWithoutAnExplicitSave) {
    // The smallest denormal, infinity and NaN are the floats most easily lost on the way through a
    // database. The text with a NUL is built with its length, 3, because the constructor without
    // one would stop after "a".
    const Entries values = {
        {"int.min", std::numeric_limits<int>::min()},
        {"int.max", std::numeric_limits<int>::max()},
        {"int.zero", 0},
        {"float.small", std::numeric_limits<float>::denorm_min()},
        {"float.max", std::numeric_limits<float>::max()},
        {"float.whole", 3.0f},
        {"float.infinity", -std::numeric_limits<float>::infinity()},
        {"float.nan", std::numeric_limits<float>::quiet_NaN()},
        {"text.empty", std::string()},
        {"text.nul", std::string("a\0b", 3)},
        {"text.utf8", std::string("Schneesturm \xe2\x9d\x84")},
        {"text.long", std::string(100000, 'x')},
    };
    {
        auto prefs = openClean(file());
        for (const auto& [key, value] : values) {
            // std::visit hands over the held type, from which the matching setter is chosen. The
            // key is renamed in the capture because older language rules do not let a lambda
            // capture a structured binding directly.
            std::visit(
                [&, &key = key](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, int>) {
                        prefs->setInt(key, v);
                    } else if constexpr (std::is_same_v<T, float>) {
                        prefs->setFloat(key, v);
                    } else {
                        prefs->setString(key, v);
                    }
                },
                value);
        }
        // A key written and removed before the first save must not turn up in the file; the
        // comparison with values below would show it as an extra entry.
        prefs->setInt("deleted", 1);
        prefs->deleteKey("deleted");
    }
    auto reopened = openClean(file());
    EXPECT_TRUE(sameEntries(reopened->entries(), values));
    // Loading goes through no change of the user's, so a store just opened has nothing to save.
    EXPECT_FALSE(reopened->dirty());
    EXPECT_EQ(reopened->path(), file());
}

// A reload writes the store and reads it back: values keep their kind and
// bits, and the file holds them as a new process would find them.
TEST_F(PrefsFileTest, ReloadSavesAndReadsBackWhatTheFileHolds) {
    auto prefs = openClean(file());
    prefs->setInt("volume", 7);
    // 0.1f has no exact binary form and is compared with ==, so a conversion that dropped digits
    // on the way to the file and back would show up here.
    prefs->setFloat("sensitivity", 0.1f);
    prefs->setString("name", "Ada\nLovelace");
    prefs->reload();
    EXPECT_FALSE(prefs->dirty());
    EXPECT_TRUE(sameEntries(
        prefs->entries(),
        Entries{{"name", std::string("Ada\nLovelace")}, {"sensitivity", 0.1f}, {"volume", 7}}));
    // This opens the same file a second time while prefs still has it open, proving that the
    // values are on disk and not merely in memory.
    EXPECT_TRUE(sameEntries(openClean(file())->entries(), prefs->entries()));

    Preferences inMemory;
    inMemory.setInt("volume", 3);
    inMemory.reload();
    EXPECT_EQ(inMemory.getInt("volume"), 3) << "a store without a file keeps its values";
}

TEST_F(PrefsFileTest, KeysThatLookLikeSqlRoundTripLiterally) {
    // Quotes, comment marks, wildcards and parameter marks must be plain characters in a key. The
    // key with a NUL is given its length, 3 + 1 + 6 = 10 bytes, so that the part after the NUL is
    // kept.
    const std::vector<std::string> keys = {
        "O'Brien",
        "\"double\"",
        "'; DROP TABLE prefs; --",
        "x') ; DELETE FROM prefs WHERE ('1'='1",
        "%_*?",
        "",
        std::string("nul\0inside", 10),
        "?1",
    };
    {
        auto prefs = openClean(file());
        for (const std::string& key : keys) {
            // The value repeats its key, so two keys that were mixed up or cut to the same text
            // would return the wrong value and not just any value.
            prefs->setString(key, "value of " + key);
        }
    }
    auto reopened = openClean(file());
    // Catches keys that were merged, and extra rows, which the lookups below would not notice.
    EXPECT_EQ(reopened->entries().size(), keys.size());
    for (const std::string& key : keys) {
        EXPECT_EQ(reopened->getString(key), "value of " + key) << key;
    }
}

// Each case starts from the three values of makeStore and makes one change. The file is then read
// through a second store shortly before and exactly at the two-second mark.
TEST_F(PrefsFileTest, EveryKindOfChangeIsAutosavedOnceTwoSecondsHavePassed) {
    struct Case {
        const char* name;
        std::function<void(Preferences&)> change;
        Entries expected;
    };
    const Case cases[] = {
        {"setInt",
         [](Preferences& p) { p.setInt("volume", 3); },
         {{"name", std::string("Ada")}, {"sensitivity", 0.5f}, {"volume", 3}}},
        {"setFloat",
         [](Preferences& p) { p.setFloat("gamma", 2.2f); },
         {{"gamma", 2.2f}, {"name", std::string("Ada")}, {"sensitivity", 0.5f}, {"volume", 7}}},
        {"setString",
         [](Preferences& p) { p.setString("volume", "loud"); },
         {{"name", std::string("Ada")}, {"sensitivity", 0.5f}, {"volume", std::string("loud")}}},
        {"deleteKey",
         [](Preferences& p) { p.deleteKey("name"); },
         {{"sensitivity", 0.5f}, {"volume", 7}}},
        {"deleteAll", [](Preferences& p) { p.deleteAll(); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder goes as well, with all companion files of the previous case; openFile, called
        // by makeStore, creates it again.
        fs::remove_all(dir_);
        makeStore(file());
        auto prefs = openClean(file());

        c.change(*prefs);
        EXPECT_TRUE(prefs->dirty());
        // The argument is a running clock in seconds, not the time since the last call. At 1.9 the
        // change is still pending and the file still holds the old values.
        prefs->tick(1.9);
        EXPECT_TRUE(prefs->dirty());
        EXPECT_FALSE(sameEntries(openClean(file())->entries(), c.expected));

        // Two seconds exactly is enough: the limit is inclusive.
        prefs->tick(2.0);
        EXPECT_FALSE(prefs->dirty());
        EXPECT_TRUE(sameEntries(openClean(file())->entries(), c.expected));
    }
}

TEST_F(PrefsFileTest, AutosaveCountsTwoSecondsFromTheLastSave) {
    auto prefs = openClean(file());
    prefs->setInt("volume", 1);
    // The first save happens at 10.0, and the next one is counted from there. 11.5 is 1.5 s later
    // and too early, while 12.0 is 2 s later and saves.
    prefs->tick(10.0);
    ASSERT_FALSE(prefs->dirty());

    prefs->setInt("volume", 2);
    prefs->tick(11.5);
    EXPECT_EQ(openClean(file())->getInt("volume"), 1);
    prefs->tick(12.0);
    EXPECT_EQ(openClean(file())->getInt("volume"), 2);
}

TEST_F(PrefsFileTest, ASaveSurvivesACrashWhileTheStoreIsOpen) {
    auto prefs = openClean(file());
    prefs->setInt("volume", 9);
    prefs->save();
    // Copying the files of the open store is what a crash leaves on disk.
    fs::create_directories(dir_ / "after-crash");
    // A save may still sit in the write-ahead log, so the log is copied along with the main file.
    // The log need not exist, hence the check before copying.
    for (const char* suffix : {"", "-wal"}) {
        if (fs::exists(file() + suffix)) {
            fs::copy_file(file() + suffix, file("after-crash/prefs.db") + suffix);
        }
    }
    prefs->setInt("volume", 10); // never saved

    // SQLite finds the log by the database's name plus "-wal". The copies keep that pairing, so
    // opening the copy can recover the save from the log.
    EXPECT_EQ(openClean(file("after-crash/prefs.db"))->getInt("volume"), 9);
}

TEST_F(PrefsFileTest, AnEmptyFileIsTakenAsANewStore) {
    // A file of zero bytes is a valid empty database to SQLite, so it must be neither reported nor
    // set aside as damaged.
    writeBytes(file(), "");
    Preferences::Opened opened = Preferences::openFile(file());
    EXPECT_EQ(opened.problem, "");
    EXPECT_FALSE(fs::exists(file("prefs.db.corrupt-1")));
}

TEST_F(PrefsFileTest, MissingFoldersAreCreated) {
    const std::string nested = (dir_ / "a" / "b" / "prefs.db").string();
    // The returned pointer is a temporary, so the store is written and closed at the end of this
    // statement, before the next line opens the file again.
    openClean(nested)->setInt("volume", 4);
    EXPECT_EQ(openClean(nested)->getInt("volume"), 4);
}

// Ways a preferences file goes bad: each is moved aside intact with a message
// saying what was wrong, and a fresh store takes its place.
struct Damage {
    const char* name;
    // Called with a path in an existing, empty folder; it has to leave the finished file there
    // with no connection open on it.
    std::function<void(const std::string& path)> make;
    const char* reported; // part of the problem text naming what was wrong
};

// The cases run from files SQLite cannot read at all, through valid databases that are not a
// preferences store, to real stores changed afterwards. Each expects its own wording, so the
// different causes have to be told apart.
std::vector<Damage> damages() {
    return {
        {"random bytes",
         [](const std::string& path) {
             // The fixed seed yields the same 5000 bytes on each run, so a failure can be
             // repeated.
             std::mt19937 random(1234);
             std::string bytes(5000, '\0');
             for (char& byte : bytes) {
                 byte = static_cast<char>(random());
             }
             writeBytes(path, bytes);
         },
         "not a SQLite database"},
        {"short text file", [](const std::string& path) { writeBytes(path, "volume=7\n"); },
         "not a SQLite database"},
        {"foreign schema",
         [](const std::string& path) {
             // This is a perfectly readable database, but one without the prefs table; it must be
             // set aside under a different message than unreadable bytes.
             runSql(path, "CREATE TABLE scores(name TEXT, points INTEGER);"
                          "INSERT INTO scores VALUES('Ada', 10);");
         },
         "not a preferences store"},
        {"truncated store",
         [](const std::string& path) {
             makeStore(path);
             // The first half keeps SQLite's file header, so the file is still recognised as a
             // database and is reported as damaged, not as something else.
             fs::resize_file(path, fs::file_size(path) / 2);
         },
         "damaged SQLite database"},
        {"extra column",
         [](const std::string& path) {
             makeStore(path);
             runSql(path, "ALTER TABLE prefs ADD COLUMN note TEXT");
         },
         "foreign schema"},
        {"extra table",
         [](const std::string& path) {
             makeStore(path);
             runSql(path, "CREATE TABLE cheats(code TEXT)");
         },
         "foreign schema"},
        {"newer store version",
         [](const std::string& path) {
             makeStore(path);
             // SQLite leaves user_version to the application. The value 2 is taken as coming from
             // a newer version, so the file is set aside even though its table and rows are
             // unchanged.
             runSql(path, "PRAGMA user_version = 2");
         },
         "written by a newer version"},
    };
}

TEST_F(PrefsFileTest, DamagedFileIsMovedAsideIntactAndTheStoreStartsEmpty) {
    for (const Damage& damage : damages()) {
        SCOPED_TRACE(damage.name);
        fs::remove_all(dir_);
        // Some cases write the file directly and do not go through openFile, so the folder has to
        // exist beforehand.
        fs::create_directories(dir_);
        damage.make(file());
        // Read before opening, because openFile moves the file away and puts a new store at the
        // same path.
        const std::string original = readBytes(file());

        Preferences::Opened opened = Preferences::openFile(file());

        EXPECT_NE(opened.problem.find("\"" + file() + "\""), std::string::npos) << opened.problem;
        EXPECT_NE(opened.problem.find("\"" + file("prefs.db.corrupt-1") + "\""), std::string::npos)
            << opened.problem;
        EXPECT_NE(opened.problem.find(damage.reported), std::string::npos) << opened.problem;
        // The problem text has to stay on one line, so that it fits a single log entry.
        EXPECT_EQ(opened.problem.find('\n'), std::string::npos);
        EXPECT_EQ(readBytes(file("prefs.db.corrupt-1")), original);
        EXPECT_EQ(opened.keptAt, file("prefs.db.corrupt-1"));
        // Dropped rows are reported for stores whose other rows are usable. Here the whole file is
        // set aside, so there is no row to list.
        EXPECT_TRUE(opened.dropped.empty());
        EXPECT_TRUE(opened.prefs->entries().empty());
        // Several cases are built from a store with volume 7. Getting the fallback 50 shows that
        // nothing is carried over from a file set aside as a whole.
        EXPECT_EQ(opened.prefs->getInt("volume", 50), 50);

        opened.prefs->setInt("volume", 8);
        // Closing writes the change, and openClean then expects no problem: the replacement is a
        // sound store and not just an empty object.
        opened.prefs.reset();
        EXPECT_EQ(openClean(file())->getInt("volume"), 8);
    }
}

TEST_F(PrefsFileTest, EachDamagedFileGetsTheNextFreeName) {
    writeBytes(file(), "first damaged file");
    // The result is dropped at once, which closes the fresh store before the next line writes over
    // its file.
    Preferences::openFile(file());
    writeBytes(file(), "second damaged file");

    Preferences::Opened opened = Preferences::openFile(file());

    // The name ending in 1 is taken by the first file, so the number goes up instead of an earlier
    // file being overwritten.
    EXPECT_NE(opened.problem.find(file("prefs.db.corrupt-2")), std::string::npos);
    EXPECT_EQ(readBytes(file("prefs.db.corrupt-1")), "first damaged file");
    EXPECT_EQ(readBytes(file("prefs.db.corrupt-2")), "second damaged file");
}

// SQLite looks for a log by name, so a log left behind would lie next to the fresh store as if it
// were its own. The suffix goes after the number, which keeps the moved log paired with the moved
// file.
TEST_F(PrefsFileTest, CompanionFilesMoveWithTheDamagedFile) {
    writeBytes(file(), "damaged main file");
    writeBytes(file("prefs.db-wal"), "log of the damaged file");
    writeBytes(file("prefs.db-shm"), "index of the damaged file");

    Preferences::Opened opened = Preferences::openFile(file());

    ASSERT_NE(opened.problem, "");
    EXPECT_EQ(readBytes(file("prefs.db.corrupt-1")), "damaged main file");
    EXPECT_EQ(readBytes(file("prefs.db.corrupt-1-wal")), "log of the damaged file");
    // The -shm file is SQLite's scratch index of the log, rebuilt on every open.
    EXPECT_TRUE(fs::exists(file("prefs.db.corrupt-1-shm")));
}

// A path that can never hold a store is an error for the caller, unlike a damaged file, which is
// replaced. The exception has to name the path in quotes.
TEST_F(PrefsFileTest, UnusablePathThrowsNamingIt) {
    writeBytes(file("plain-file"), "not a folder");
    const std::string paths[] = {
        dir_.string(),                               // a folder
        (dir_ / "plain-file" / "prefs.db").string(), // parent is a file
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        try {
            Preferences::openFile(path);
            // Reached only when nothing was thrown; without it such a run would pass silently. An
            // exception of another type is not caught here and fails the test.
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find("\"" + path + "\""), std::string::npos)
                << error.what();
        }
    }
    // The file standing where a folder is needed must not be treated as a damaged store and moved
    // aside.
    EXPECT_EQ(readBytes(file("plain-file")), "not a folder");
}

// Every row of a store file as "key|kind|ival|fval|sval", in key order, read
// with a plain SQLite connection.
std::vector<std::string> rowsOf(const std::string& path) {
    // Stays empty when the file cannot be opened or has no matching table, so a failure shows up
    // as a difference in the caller's comparison.
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    sqlite3_stmt* query = nullptr;
    // Opening read-only keeps a missing file from being created by the look at it. quote() shows
    // the storage type too: the text '5' keeps its quotes, the number 5 has none, bytes appear in
    // hex and NULL as a word.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db,
                           "SELECT quote(key) || '|' || quote(kind) || '|' || quote(ival) || '|' "
                           "|| quote(fval) || '|' || quote(sval) FROM prefs ORDER BY key",
                           -1, &query, nullptr) == SQLITE_OK) {
        while (sqlite3_step(query) == SQLITE_ROW) {
            // SQLite's pointer is valid only until the next step, so the text is copied into the
            // vector right away.
            rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(query, 0)));
        }
    }
    // The statement has to be finalized first, as sqlite3_close refuses a connection that still
    // has one. Both calls accept null, which covers a failed open or prepare.
    sqlite3_finalize(query);
    sqlite3_close(db);
    return rows;
}

// Another program holding the store in a write transaction until release().
class HeldStore {
public:
    explicit HeldStore(const std::string& path) {
        EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
        // BEGIN EXCLUSIVE takes the write lock at once, whereas a plain BEGIN would wait for the
        // first statement. Nothing is changed, so the file's rows stay as they were.
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db_);
    }
    ~HeldStore() { release(); }
    // A copy would close the same connection a second time.
    HeldStore(const HeldStore&) = delete;
    HeldStore& operator=(const HeldStore&) = delete;
    void release() {
        // Closing the connection rolls back its open transaction and so frees the lock. Setting
        // the pointer to null makes a second call, such as the destructor's after an early
        // release, do nothing.
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

// No file of this process may grow past `bytes` until the limit goes: the
// write fails as on a disk with no room left for it (the signal the system
// sends for it is ignored meanwhile).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &before_);
        // The default action of SIGXFSZ ends the process, so it has to be ignored before the limit
        // is lowered. A write that is too large then fails with an error that SQLite can report.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = before_;
        // Only the soft limit is lowered. The hard limit stays, because an ordinary process could
        // not raise that one again in lift().
        limited.rlim_cur = bytes;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    }
    ~FileSizeLimit() { lift(); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    void lift() {
        // Tests lift the limit early and the destructor calls this again; the flag keeps the
        // second call from setting the limit and handler once more.
        if (!lifted_) {
            // The limit goes back before the signal handler, so there is no moment in which a
            // large write could meet the default action.
            setrlimit(RLIMIT_FSIZE, &before_);
            std::signal(SIGXFSZ, previousHandler_);
            lifted_ = true;
        }
    }

private:
    rlimit before_{};
    void (*previousHandler_)(int) = SIG_DFL;
    bool lifted_ = false;
};

// Gives the message of a failed save, or an empty string when the save worked, so a missing
// failure shows up in the caller's text checks.
std::string saveFailure(Preferences& prefs) {
    try {
        prefs.save();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "";
}

// Rows this code would never have written, each in an otherwise good store
// made by makeStore: every such row is dropped and reported with its key and
// why, every other row is kept, and the file as found is copied beside it.
struct BadRows {
    const char* name;
    const char* sql;
    // An empty list marks a case where the store has to open without any report or copy.
    std::vector<std::string> droppedKeys;
    const char* reported; // part of the problem text naming what was wrong
    Entries kept;
};

// The numbers are picked to fit SQLite but not the store's types: 10000000000 is a fine 64-bit
// integer but exceeds the int maximum of 2147483647, and 1e300 is a fine double but exceeds the
// float maximum of about 3.4e38. Adding 10 to each kind makes all three rows unknown at once,
// which must leave an empty store and not a refused file.
std::vector<BadRows> badRows() {
    // These maps are makeStore's three values, less the one row a case spoils. An added bad row
    // leaves all three in place.
    const Entries noVolume = {{"name", std::string("Ada")}, {"sensitivity", 0.5f}};
    const Entries noSensitivity = {{"name", std::string("Ada")}, {"volume", 7}};
    const Entries noName = {{"sensitivity", 0.5f}, {"volume", 7}};
    const Entries all = {{"name", std::string("Ada")}, {"sensitivity", 0.5f}, {"volume", 7}};
    return {
        {"unknown kind",
         "UPDATE prefs SET kind = 99 WHERE key = 'volume'",
         {"volume"},
         "the row for key \"volume\" has unknown kind 99",
         noVolume},
        {"kind that is not a number",
         "UPDATE prefs SET kind = 'int' WHERE key = 'volume'",
         {"volume"},
         "has a kind that is not a number",
         noVolume},
        {"text in the integer column",
         "UPDATE prefs SET ival = 'seven' WHERE key = 'volume'",
         {"volume"},
         "is of kind integer but holds no integer",
         noVolume},
        {"integer out of range",
         "UPDATE prefs SET ival = 10000000000 WHERE key = 'volume'",
         {"volume"},
         "holds integer 10000000000, out of range",
         noVolume},
        {"two values in one row",
         "UPDATE prefs SET sval = 'extra' WHERE key = 'sensitivity'",
         {"sensitivity"},
         "has more than one value column set",
         noSensitivity},
        {"text in the float column",
         "UPDATE prefs SET fval = 'half' WHERE key = 'sensitivity'",
         {"sensitivity"},
         "is of kind float but holds no number",
         noSensitivity},
        {"float out of range",
         "UPDATE prefs SET fval = 1e300 WHERE key = 'sensitivity'",
         {"sensitivity"},
         "holds a float out of range",
         noSensitivity},
        {"bytes in the text column",
         "UPDATE prefs SET sval = x'00ff' WHERE key = 'name'",
         {"name"},
         "is of kind text but holds no text",
         noName},
        {"key that is not a text",
         "INSERT INTO prefs VALUES(x'6b6579', 1, 5, NULL, NULL)",
         {"key"},
         "the row for key \"key\" has a key that is not a text",
         all},
        {"key with control characters",
         "INSERT INTO prefs VALUES('bad' || char(9) || 'key' || char(10), 0, 1, NULL, NULL)",
         {"bad\tkey\n"},
         "the row for key \"bad\\tkey\\n\" has unknown kind 0",
         all},
        {"every row",
         "UPDATE prefs SET kind = kind + 10",
         {"name", "sensitivity", "volume"},
         "dropped 3 rows",
         {}},
        {"two rows",
         "UPDATE prefs SET kind = 7 WHERE key <> 'name'",
         {"sensitivity", "volume"},
         "dropped 2 rows it could not use (",
         {{"name", std::string("Ada")}}},
        // The store knows nothing of the game's keys: another key in the
        // store's own form is just another row.
        {"unrelated key",
         "INSERT INTO prefs VALUES('other.game.score', 1, 12, NULL, NULL)",
         {},
         "",
         {{"name", std::string("Ada")},
          {"other.game.score", 12},
          {"sensitivity", 0.5f},
          {"volume", 7}}},
    };
}

TEST_F(PrefsFileTest, BadRowsAreDroppedAndReportedAndEveryOtherRowIsKept) {
    for (const BadRows& c : badRows()) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        makeStore(file());
        runSql(file(), c.sql);
        // Taken before opening, since openFile removes the bad rows from the file itself.
        const std::vector<std::string> rowsAsFound = rowsOf(file());
        const std::string copy = file("prefs.db.corrupt-1");

        Preferences::Opened opened = Preferences::openFile(file());

        EXPECT_TRUE(sameEntries(opened.prefs->entries(), c.kept));
        std::vector<std::string> droppedKeys;
        for (const eng::DroppedPref& row : opened.dropped) {
            droppedKeys.push_back(row.key);
            EXPECT_NE(row.reason, "");
        }
        // The order in which rows are dropped is left open; which keys are dropped, and how often,
        // is not.
        EXPECT_THAT(droppedKeys, ::testing::UnorderedElementsAreArray(c.droppedKeys));
        if (c.droppedKeys.empty()) {
            EXPECT_EQ(opened.problem, "");
            EXPECT_EQ(opened.keptAt, "");
            EXPECT_FALSE(fs::exists(copy));
        } else {
            EXPECT_THAT(opened.problem, ::testing::HasSubstr("\"" + file() + "\""));
            EXPECT_THAT(opened.problem, ::testing::HasSubstr(c.reported));
            EXPECT_THAT(opened.problem, ::testing::HasSubstr("copied to \"" + copy + "\""));
            EXPECT_EQ(opened.problem.find('\n'), std::string::npos);
            EXPECT_EQ(opened.keptAt, copy);
            // The copy is compared by rows and not by bytes, unlike a damaged file that is moved.
            // This has to come before the next check, because opening the copy drops its bad rows
            // as well.
            EXPECT_EQ(rowsOf(copy), rowsAsFound) << "the copy holds the file as it was found";
            EXPECT_EQ(Preferences::openFile(copy).dropped.size(), c.droppedKeys.size())
                << "the copy opens as the same store";
        }
        // Dropping rows is not a change the game made, so nothing is left waiting for an autosave.
        EXPECT_FALSE(opened.prefs->dirty());

        opened.prefs.reset();
        // openClean expects no problem text, so a bad row still in the file would fail here even
        // if the entries matched.
        EXPECT_TRUE(sameEntries(openClean(file())->entries(), c.kept))
            << "the dropped rows are gone from the file, the kept ones stay";
    }
}

TEST_F(PrefsFileTest, ManyBadRowsAreCountedAndTheFirstFiveListed) {
    makeStore(file());
    // The recursive query counts i from 1 to 8 and adds the rows bad1 to bad8, all with the
    // unknown kind 99, to the three good ones.
    runSql(file(), "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 8) "
                   "INSERT INTO prefs SELECT 'bad' || i, 99, i, NULL, NULL FROM n");

    Preferences::Opened opened = Preferences::openFile(file());

    EXPECT_EQ(opened.dropped.size(), 8u);
    EXPECT_THAT(opened.problem, ::testing::HasSubstr("dropped 8 rows"));
    // Two different threes: 8 dropped less 5 listed leaves 3 more, and the 3 kept are the values
    // from makeStore.
    EXPECT_THAT(opened.problem, ::testing::HasSubstr("; and 3 more); kept the other 3;"));
    EXPECT_EQ(opened.prefs->entries().size(), 3u);
}

TEST_F(PrefsFileTest, AFolderNameThatWouldBreakTheLineIsEscaped) {
    // The folder name holds a real line break. makeStore creates the folder, since openFile makes
    // missing ones.
    const std::string store = file("odd\nfolder/prefs.db");
    makeStore(store);
    runSql(store, "UPDATE prefs SET kind = 99 WHERE key = 'volume'");

    const Preferences::Opened opened = Preferences::openFile(store);

    EXPECT_EQ(opened.problem.find('\n'), std::string::npos) << opened.problem;
    // The doubled backslash stands for two characters in the message, a backslash and an n, in
    // place of the line break.
    EXPECT_THAT(opened.problem, ::testing::HasSubstr("odd\\nfolder/prefs.db"));
}

TEST_F(PrefsFileTest, AStoreWithABadRowThatAnotherProgramHoldsIsNotOpenedAndStaysAsItWas) {
    makeStore(file());
    runSql(file(), "UPDATE prefs SET kind = 99 WHERE key = 'volume'");
    const std::vector<std::string> rowsAsFound = rowsOf(file());
    // Dropping the bad row means writing to the file, which the other program's lock prevents. The
    // store must then refuse to open and not work on a file it could not put in order.
    HeldStore other(file());

    try {
        Preferences::openFile(file());
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("\"" + file() + "\""));
        EXPECT_THAT(error.what(), ::testing::HasSubstr("another process holds the store"));
    }
    // The lock goes before the rows are compared, since rowsOf returns an empty list if it is
    // turned away.
    other.release();

    EXPECT_EQ(rowsOf(file()), rowsAsFound);
    EXPECT_FALSE(fs::exists(file("prefs.db.corrupt-1"))) << "no copy is left behind";
}

TEST_F(PrefsFileTest, ASaveToAStoreAnotherProgramHoldsFailsAndTheFileKeepsItsLastSave) {
    makeStore(file());
    // Opened before the other program takes its lock, so it is the save and not the opening that
    // meets it.
    auto prefs = openClean(file());
    prefs->setInt("volume", 8);
    HeldStore other(file());

    // The save waits about two seconds for the lock before it gives up, so this test is slow by
    // design.
    const std::string failure = saveFailure(*prefs);

    EXPECT_THAT(failure, ::testing::HasSubstr("cannot save preferences to \"" + file() + "\""));
    EXPECT_THAT(failure, ::testing::HasSubstr("another process holds the store"));
    EXPECT_THAT(failure, ::testing::HasSubstr("gave up after waiting 2 s"));
    EXPECT_THAT(failure, ::testing::HasSubstr("the file keeps its previous save"));
    EXPECT_TRUE(prefs->dirty()) << "the change is still pending";
    other.release();
    // 7 is makeStore's value: the failed save left no part of the 8 in the file.
    EXPECT_EQ(openClean(file())->getInt("volume"), 7);

    // The same object can be used after a failure. The 8 was still pending, so it is written
    // without being set again.
    prefs->save();
    EXPECT_EQ(openClean(file())->getInt("volume"), 8);
}

TEST_F(PrefsFileTest, ASaveTheFileSystemRefusesFailsAndTheFileKeepsItsLastSave) {
    makeStore(file());
    auto prefs = openClean(file());
    prefs->setString("name", std::string(100000, 'x'));
    // With a limit of zero bytes not even a short write gets through, so the outcome does not
    // depend on how large the files already are.
    FileSizeLimit full(0);

    const std::string failure = saveFailure(*prefs);
    // Lifted before any check, because reopening the store needs to write again and a failing
    // check may print to a file.
    full.lift();

    EXPECT_THAT(failure, ::testing::HasSubstr("cannot save preferences to \"" + file() + "\""));
    EXPECT_THAT(failure, ::testing::HasSubstr("disk I/O error (writing to the disk failed"));
    EXPECT_THAT(failure, ::testing::HasSubstr("the file keeps its previous save"));
    EXPECT_EQ(openClean(file())->getString("name"), "Ada");

    prefs->save();
    EXPECT_EQ(openClean(file())->getString("name"), std::string(100000, 'x'))
        << "the store saves again once there is room";
}

TEST_F(PrefsFileTest, TheLastSaveLetsGoOfTheFileWhetherOrNotItWorked) {
    makeStore(file());
    auto prefs = openClean(file());
    prefs->setInt("volume", 8);
    {
        HeldStore other(file());
        eng::Debug::sink().clear();
        // close() returns the failure as text and does not throw as save() does; an empty optional
        // means the save worked.
        const std::optional<std::string> failure = prefs->close();
        ASSERT_TRUE(failure.has_value());
        EXPECT_THAT(*failure, ::testing::HasSubstr("\"" + file() + "\""));
        // Destroyed while the other program still holds the lock: if the destructor tried another
        // save, it would fail again and leave an entry in the sink, which was cleared above.
        prefs.reset();
        EXPECT_TRUE(eng::Debug::sink().entries().empty()) << "nothing is tried again";
    }
    // The 8 is lost for good, because close() gives up the file even when its save fails.
    EXPECT_EQ(openClean(file())->getInt("volume"), 7);

    prefs = openClean(file());
    prefs->setInt("volume", 9);
    EXPECT_EQ(prefs->close(), std::nullopt);
    // An empty path marks a store without a file, so the 10 set next has nowhere to go and the
    // file keeps the 9.
    EXPECT_EQ(prefs->path(), "");
    prefs->setInt("volume", 10); // the store now lives in memory only
    prefs.reset();
    EXPECT_EQ(openClean(file())->getInt("volume"), 9);
}

TEST_F(PrefsFileTest, AnAutosaveToAHeldStoreIsLoggedOnceUntilASaveWorks) {
    makeStore(file());
    auto prefs = openClean(file());
    // The sink is shared by the whole process, so entries from earlier tests would spoil the
    // counts.
    eng::Debug::sink().clear();
    const auto failuresLogged = [] {
        return eng::Debug::sink().texts(eng::LogLevel::Error).size();
    };
    {
        HeldStore other(file());
        prefs->setInt("volume", 1);
        // Unlike save(), a failing autosave does not throw out of tick(); it is logged. Autosaves
        // come due at 2.0 and again at 4.0 while the store is held, and one entry is expected for
        // both.
        prefs->tick(2.0);
        prefs->setInt("volume", 2);
        prefs->tick(4.0);
        EXPECT_EQ(failuresLogged(), 1u);
        EXPECT_THAT(eng::Debug::sink().texts().front(),
                    ::testing::HasSubstr("preferences not saved: cannot save preferences to \"" +
                                         file() + "\""));
    }
    // The lock went with the end of the block. The change had stayed pending, so this tick writes
    // the latest value, 2, without another set.
    prefs->tick(6.0);
    EXPECT_FALSE(prefs->dirty());
    EXPECT_EQ(openClean(file())->getInt("volume"), 2);

    // Declared after prefs and therefore destroyed before it, so the lock is gone by the time
    // prefs writes its last change at the end of the test.
    HeldStore again(file());
    prefs->setInt("volume", 3);
    prefs->tick(8.0);
    EXPECT_EQ(failuresLogged(), 2u) << "a new failure after a save that worked is logged";
}

} // namespace
