#pragma once
// SQLite persistence behind a file-backed Preferences: one table of typed rows
// in WAL mode with synchronous=FULL. Every save replaces the stored rows in one
// transaction, so a crash mid-save leaves the previous save intact.
#include "engine/prefs/Preferences.h"

#include <map>
#include <memory>
#include <string>

struct sqlite3;

namespace eng {

using PrefMap = std::map<std::string, PrefValue, std::less<>>;

class PrefsFile {
public:
    struct Loaded {
        std::unique_ptr<PrefsFile> file;
        PrefMap values;
        // Non-empty when an unreadable file was moved aside (see Preferences::Opened).
        std::string problem;
    };
    // Opens or creates the store at `path` and reads every row. A file that is
    // not a valid store goes to `path.corrupt-N` and a fresh one takes its place.
    // Throws std::runtime_error when no store can be made at `path`.
    static Loaded open(const std::string& path);

    ~PrefsFile();
    PrefsFile(const PrefsFile&) = delete;
    PrefsFile& operator=(const PrefsFile&) = delete;

    // Replaces the stored rows with `values` in one durable transaction.
    // Throws std::runtime_error naming the path when the write fails; the
    // file then still holds the previous save.
    void write(const PrefMap& values);
    const std::string& path() const { return path_; }

private:
    PrefsFile(std::string path, sqlite3* db);
    static Loaded load(const std::string& path);
    PrefMap readOrCreate();
    void createSchema();
    void checkIdentity();
    void checkSchema();
    PrefMap readRows();
    void finishOpening();

    std::string path_;
    sqlite3* db_;
};

} // namespace eng
