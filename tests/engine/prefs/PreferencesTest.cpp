/*
 * Checks the preference store in memory, through the PlayerPrefs front, and as an SQLite file. The
 * file tests share one pattern: change a store, let it reach the disk by closing, saving or
 * ticking, then open the same path again and compare what comes back. The damage tests put bad
 * bytes or odd rows in place first and check that openFile moves the file aside, describes the
 * problem and starts empty. Each file test works in a temporary folder of its own, while the store
 * installed in PlayerPrefs is shared by the whole process and has to be put back.
 */
#include "engine/prefs/Preferences.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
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

// Binary mode keeps the bytes exact. A file that cannot be opened reads as an empty string, so a
// comparison with known, non-empty content also proves that the file exists.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::string& bytes) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, and the
    // bytes are there for whoever opens the file next. It does not create folders.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs fixed SQL on a file with a plain SQLite connection, as another program
// (or a damaged disk) would.
void runSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    // The message is copied before SQLite frees it, and the connection is closed before the result
    // is checked, because a failing ASSERT returns at once and would skip both.
    const std::string message = error != nullptr ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Opens a store and fails the test if a problem is reported, so every reopening through it also
// checks that the file was accepted. The check is an EXPECT because ASSERT cannot be used in a
// function that returns a value.
std::unique_ptr<Preferences> openClean(const std::string& path) {
    Preferences::Opened opened = Preferences::openFile(path);
    EXPECT_EQ(opened.problem, "");
    return std::move(opened.prefs);
}

// Writes a store holding one value of each kind, closed as at quit.
void makeStore(const std::string& path) {
    // There is no save() here: the values are written when the pointer goes out of scope. The
    // damage and autosave cases rely on these three keys and their kinds.
    auto prefs = openClean(path);
    prefs->setInt("volume", 7);
    prefs->setFloat("sensitivity", 0.5f);
    prefs->setString("name", "Ada");
}

// Compares entries, taking NaN as equal to NaN.
bool sameEntries(const Entries& actual, const Entries& expected) {
    auto sameValue = [](const PrefValue& a, const PrefValue& b) {
        const float* fa = std::get_if<float>(&a);
        const float* fb = std::get_if<float>(&b);
        // A NaN is not equal to itself, so the plain comparison below would reject a NaN that was
        // stored and read back correctly.
        if (fa != nullptr && fb != nullptr && std::isnan(*fa) && std::isnan(*fb)) {
            return true;
        }
        // The variant compares the kind as well as the value, so an int 3 does not match a float
        // 3.0.
        return a == b;
    };
    // Both ends are passed, so maps of different sizes are unequal instead of being compared over
    // the shorter one. Maps iterate in key order, so the order of insertion does not matter.
    return std::equal(actual.begin(), actual.end(), expected.begin(), expected.end(),
                      [&](const auto& a, const auto& b) {
                          return a.first == b.first && sameValue(a.second, b.second);
                      });
}

class PrefsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X's in place, so it needs a writable buffer; the folder's real
        // name is in the string only after the call.
        std::string pattern = (fs::temp_directory_path() / "prefs_test_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // The error code form does not throw, so a failed clean-up cannot turn into a test
        // failure.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    std::string file(const std::string& name = "prefs.db") const { return (dir_ / name).string(); }

    fs::path dir_;
};

TEST(PreferencesTest, GettersAnswerOnlyForTheStoredType) {
    struct Case {
        const char* name;
        std::function<void(Preferences&)> change;
        // An empty optional means that this getter must give back the caller's fallback.
        std::optional<int> asInt;
        std::optional<float> asFloat;
        std::optional<std::string> asString;
    };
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
        // All three getters are asked in every case, with fallbacks that no case stores. The text
        // "5" must therefore give -1 from getInt: nothing is converted between kinds.
        EXPECT_EQ(prefs.getInt("k", -1), c.asInt.value_or(-1));
        EXPECT_EQ(prefs.getFloat("k", -1.0f), c.asFloat.value_or(-1.0f));
        EXPECT_EQ(prefs.getString("k", "fallback"), c.asString.value_or("fallback"));
        EXPECT_EQ(prefs.hasKey("k"), c.asInt || c.asFloat || c.asString);
    }
}

TEST(PreferencesTest, PlayerPrefsUsesTheInstalledStoreAndFallsBackToItsOwn) {
    // With nothing installed, calls go to a store that PlayerPrefs holds itself. It keeps its
    // values while another store is installed, which the end of this test relies on.
    eng::PlayerPrefs::install(nullptr);
    eng::PlayerPrefs::setInt("fallback", 1);

    Preferences installed;
    eng::PlayerPrefs::install(&installed);
    eng::PlayerPrefs::setInt("installed", 2);
    EXPECT_EQ(installed.getInt("installed"), 2);
    EXPECT_FALSE(eng::PlayerPrefs::hasKey("fallback"));

    // The installed store is a local variable, so it is taken out again before it goes out of
    // scope.
    eng::PlayerPrefs::install(nullptr);
    EXPECT_EQ(eng::PlayerPrefs::getInt("fallback"), 1);
    EXPECT_FALSE(eng::PlayerPrefs::hasKey("installed"));
    // The fallback store outlives this test, so the key is removed from it.
    eng::PlayerPrefs::deleteKey("fallback");
}

TEST_F(PrefsFileTest, ValuesSurviveARestartWithoutAnExplicitSave) {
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
        // The inner scope matters: the store is closed at its end, and that is what writes the
        // values, as nothing calls save().
        auto prefs = openClean(file());
        for (const auto& [key, value] : values) {
            // The key is captured under its own name by an initialiser, because C++17 does not let
            // a lambda capture a structured binding directly.
            std::visit(
                [&, &key = key](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    // The setter is picked from the type held in the variant, so a whole float
                    // such as 3.0 goes in through setFloat and has to come back as a float.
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
        // A key set and deleted before the close must leave no row; the comparison of all entries
        // below would show it.
        prefs->setInt("deleted", 1);
        prefs->deleteKey("deleted");
    }
    auto reopened = openClean(file());
    EXPECT_TRUE(sameEntries(reopened->entries(), values));
    // Loading the entries must not count as a change, or each start would lead to a needless save.
    EXPECT_FALSE(reopened->dirty());
    EXPECT_EQ(reopened->path(), file());
}

TEST_F(PrefsFileTest, KeysThatLookLikeSqlRoundTripLiterally) {
    // The key with a zero byte is given its length, 3 + 1 + 6 = 10, because building it from the
    // literal alone would stop after "nul".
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
            prefs->setString(key, "value of " + key);
        }
    }
    auto reopened = openClean(file());
    // The count catches keys that collapse into one, for example if the key with the zero byte
    // were cut short.
    EXPECT_EQ(reopened->entries().size(), keys.size());
    for (const std::string& key : keys) {
        EXPECT_EQ(reopened->getString(key), "value of " + key) << key;
    }
}

TEST_F(PrefsFileTest, EveryKindOfChangeIsAutosavedOnceTwoSecondsHavePassed) {
    struct Case {
        const char* name;
        std::function<void(Preferences&)> change;
        // This must differ from what makeStore writes, because the test also checks that the file
        // does not match it before the autosave.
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
        // Each case starts from a new store file. The folder is removed too, and opening the store
        // creates it again.
        fs::remove_all(dir_);
        makeStore(file());
        auto prefs = openClean(file());

        c.change(*prefs);
        EXPECT_TRUE(prefs->dirty());
        // The argument is the current time in seconds, not the time since the last call. A store
        // just opened counts from 0, so 1.9 is too early and 2.0 is due.
        prefs->tick(1.9);
        EXPECT_TRUE(prefs->dirty());
        // A second store reads the file while the first is still open, so this shows what is on
        // disk and not what is held in memory.
        EXPECT_FALSE(sameEntries(openClean(file())->entries(), c.expected));

        prefs->tick(2.0);
        EXPECT_FALSE(prefs->dirty());
        EXPECT_TRUE(sameEntries(openClean(file())->entries(), c.expected));
    }
}

TEST_F(PrefsFileTest, AutosaveCountsTwoSecondsFromTheLastSave) {
    auto prefs = openClean(file());
    prefs->setInt("volume", 1);
    // The save here happens at time 10, so the next is due at 12: 11.5 still finds the old value
    // in the file, and exactly two seconds is enough.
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
    // With a write-ahead log, a committed value may still be only in the -wal file, so copying the
    // main file alone could lose the 9. The log is copied only if there is one.
    for (const char* suffix : {"", "-wal"}) {
        if (fs::exists(file() + suffix)) {
            fs::copy_file(file() + suffix, file("after-crash/prefs.db") + suffix);
        }
    }
    prefs->setInt("volume", 10); // never saved

    EXPECT_EQ(openClean(file("after-crash/prefs.db"))->getInt("volume"), 9);
}

TEST_F(PrefsFileTest, AnEmptyFileIsTakenAsANewStore) {
    // SQLite itself treats a file of zero bytes as a new, empty database, so this is not damage
    // and nothing is moved aside.
    writeBytes(file(), "");
    Preferences::Opened opened = Preferences::openFile(file());
    EXPECT_EQ(opened.problem, "");
    EXPECT_FALSE(fs::exists(file("prefs.db.corrupt-1")));
}

TEST_F(PrefsFileTest, MissingFoldersAreCreated) {
    const std::string nested = (dir_ / "a" / "b" / "prefs.db").string();
    // The store is a temporary that closes at the end of this statement, so the value is on disk
    // before the next line opens the file again.
    openClean(nested)->setInt("volume", 4);
    EXPECT_EQ(openClean(nested)->getInt("volume"), 4);
}

// Ways a preferences file goes bad: each is moved aside intact with a message
// saying what was wrong, and a fresh store takes its place.
struct Damage {
    const char* name;
    // Runs in an empty folder that already exists, and must leave the damaged file at the path
    // with nothing still holding it open.
    std::function<void(const std::string& path)> make;
    const char* reported; // part of the problem text naming what was wrong
};

std::vector<Damage> damages() {
    return {
        {"random bytes",
         [](const std::string& path) {
             // The fixed seed makes the same 5000 bytes on every run, so a failure can be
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
             // This is a sound SQLite file that belongs to something else: it has no prefs table,
             // so it must not be taken over as a store.
             runSql(path, "CREATE TABLE scores(name TEXT, points INTEGER);"
                          "INSERT INTO scores VALUES('Ada', 10);");
         },
         "not a preferences store"},
        {"truncated store",
         [](const std::string& path) {
             // makeStore has closed the file by the time it returns, so a complete store is cut in
             // half. The header survives, which is why the message differs from the one for random
             // bytes.
             makeStore(path);
             fs::resize_file(path, fs::file_size(path) / 2);
         },
         "damaged SQLite database"},
        {"extra column",
         [](const std::string& path) {
             makeStore(path);
             // The three values are still readable, but the table must match exactly: an added
             // column is refused, as is an added table in the next case.
             runSql(path, "ALTER TABLE prefs ADD COLUMN note TEXT");
         },
         "foreign schema"},
        {"extra table",
         [](const std::string& path) {
             makeStore(path);
             runSql(path, "CREATE TABLE cheats(code TEXT)");
         },
         "foreign schema"},
        {"unknown kind",
         [](const std::string& path) {
             makeStore(path);
             runSql(path, "UPDATE prefs SET kind = 99 WHERE key = 'volume'");
         },
         "unknown kind 99"},
        {"text in the integer column",
         [](const std::string& path) {
             makeStore(path);
             // SQLite keeps text in an integer column when it cannot convert it, so the reader has
             // to check the type itself. The message must name the key of the bad row.
             runSql(path, "UPDATE prefs SET ival = 'seven' WHERE key = 'volume'");
         },
         "\"volume\""},
        {"integer out of range",
         [](const std::string& path) {
             makeStore(path);
             // Ten thousand million fits SQLite's 64-bit integers but not an int, whose maximum is
             // 2147483647; it must be reported and not cut down.
             runSql(path, "UPDATE prefs SET ival = 10000000000 WHERE key = 'volume'");
         },
         "out of range"},
        {"two values in one row",
         [](const std::string& path) {
             makeStore(path);
             // The sensitivity row already holds a float, so a text beside it leaves two values
             // for one key.
             runSql(path, "UPDATE prefs SET sval = 'extra' WHERE key = 'sensitivity'");
         },
         "more than one value"},
    };
}

TEST_F(PrefsFileTest, DamagedFileIsMovedAsideIntactAndTheStoreStartsEmpty) {
    for (const Damage& damage : damages()) {
        SCOPED_TRACE(damage.name);
        // An empty folder for each case keeps the name ending in corrupt-1 free, which the checks
        // below expect.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        damage.make(file());
        // The bytes are read before openFile runs, so the comparison shows that the move changed
        // nothing in the damaged file.
        const std::string original = readBytes(file());

        Preferences::Opened opened = Preferences::openFile(file());

        EXPECT_NE(opened.problem.find("\"" + file() + "\""), std::string::npos) << opened.problem;
        EXPECT_NE(opened.problem.find("\"" + file("prefs.db.corrupt-1") + "\""), std::string::npos)
            << opened.problem;
        EXPECT_NE(opened.problem.find(damage.reported), std::string::npos) << opened.problem;
        // The problem text has to stay on one line, even where it passes on a message from SQLite.
        EXPECT_EQ(opened.problem.find('\n'), std::string::npos);
        EXPECT_EQ(readBytes(file("prefs.db.corrupt-1")), original);
        EXPECT_TRUE(opened.prefs->entries().empty());
        EXPECT_EQ(opened.prefs->getInt("volume", 50), 50);

        opened.prefs->setInt("volume", 8);
        // Closing writes the 8, and opening again without a problem shows that the fresh store is
        // itself a valid file.
        opened.prefs.reset();
        EXPECT_EQ(openClean(file())->getInt("volume"), 8);
    }
}

TEST_F(PrefsFileTest, EachDamagedFileGetsTheNextFreeName) {
    writeBytes(file(), "first damaged file");
    // The result is dropped, so the fresh store closes at once and its file can be overwritten
    // with the second set of bad bytes.
    Preferences::openFile(file());
    writeBytes(file(), "second damaged file");

    Preferences::Opened opened = Preferences::openFile(file());

    EXPECT_NE(opened.problem.find(file("prefs.db.corrupt-2")), std::string::npos);
    // The first file keeps its name and content; the second takes the next number and does not
    // replace it.
    EXPECT_EQ(readBytes(file("prefs.db.corrupt-1")), "first damaged file");
    EXPECT_EQ(readBytes(file("prefs.db.corrupt-2")), "second damaged file");
}

TEST_F(PrefsFileTest, CompanionFilesMoveWithTheDamagedFile) {
    writeBytes(file(), "damaged main file");
    writeBytes(file("prefs.db-wal"), "log of the damaged file");
    writeBytes(file("prefs.db-shm"), "index of the damaged file");

    Preferences::Opened opened = Preferences::openFile(file());

    ASSERT_NE(opened.problem, "");
    EXPECT_EQ(readBytes(file("prefs.db.corrupt-1")), "damaged main file");
    // The suffix comes after the new name, corrupt-1-wal and not wal.corrupt-1, because SQLite
    // finds a log by adding -wal to the name of the database.
    EXPECT_EQ(readBytes(file("prefs.db.corrupt-1-wal")), "log of the damaged file");
    // The -shm file is SQLite's scratch index of the log, rebuilt on every open.
    EXPECT_TRUE(fs::exists(file("prefs.db.corrupt-1-shm")));
}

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
            // Reached only if openFile returns. An exception that is not a runtime_error passes
            // the handler below and fails the test as well.
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find("\"" + path + "\""), std::string::npos)
                << error.what();
        }
    }
    // The file standing where a folder is needed must be left alone, neither moved aside nor
    // replaced.
    EXPECT_EQ(readBytes(file("plain-file")), "not a folder");
}

} // namespace
