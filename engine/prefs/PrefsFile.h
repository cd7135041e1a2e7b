#pragma once
// SQLite persistence behind a file-backed Preferences: one table of typed rows
// in WAL mode with synchronous=FULL. Every save replaces the stored rows in one
// transaction, so a crash mid-save leaves the previous save intact.
#include "engine/prefs/Preferences.h"

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;

namespace eng {

using PrefMap = std::map<std::string, PrefValue, std::less<>>;

class PrefsFile {
public:
    // See Preferences::Opened.
    struct Loaded {
        std::unique_ptr<PrefsFile> file;
        PrefMap values;
        std::string problem;
        std::vector<DroppedPref> dropped;
        std::string keptAt;
    };
    // Opens or creates the store at `path` and reads every row. Rows that are
    // not valid are dropped in one transaction once a copy of the file as
    // found is at `path.corrupt-N`; a file that is not a valid store at all
    // goes to `path.corrupt-N` and a fresh one takes its place. Throws
    // std::runtime_error when no store can be made at `path`.
    static Loaded open(const std::string& path);

    ~PrefsFile();
    PrefsFile(const PrefsFile&) = delete;
    PrefsFile& operator=(const PrefsFile&) = delete;

    // Replaces the stored rows with `values` in one durable transaction,
    // waiting up to `busyWait` while another process holds the file. Throws
    // std::runtime_error naming the path and the cause when the write fails;
    // the file then still holds the previous save.
    void write(const PrefMap& values, std::chrono::milliseconds busyWait);
    const std::string& path() const { return path_; }
    // Every row as the file holds it now; throws std::runtime_error naming
    // the file when a row cannot be used (a file this process wrote never
    // has one).
    PrefMap reread();

private:
    // What the rows of the file gave.
    struct Rows {
        PrefMap values;
        std::vector<DroppedPref> dropped;
    };

    PrefsFile(std::string path, sqlite3* db);
    static Loaded load(const std::string& path);
    Rows readOrCreate();
    void createSchema();
    void checkIdentity();
    void checkSchema();
    Rows readRows();
    std::string copyAside();
    void dropRows(const PrefMap& kept, const std::string& copy);
    void finishOpening();
    void replaceRows(const PrefMap& values);

    std::string path_;
    sqlite3* db_;
};

} // namespace eng
