#pragma once
// The key-value preferences store: integers, floats and texts by key.
// Reads and writes go to an in-memory map at once; a file-backed store
// persists the map to SQLite on save(), at quit, and every few seconds while
// dirty (tick()).
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng {

using PrefValue = std::variant<int, float, std::string>;

// A row of a store file that opening left out, and why.
struct DroppedPref {
    std::string key;    // the stored key's bytes, unescaped
    std::string reason; // reads on from "the row": "has unknown kind 99"
};

class PrefsFile; // SQLite persistence, see PrefsFile.h

class Preferences {
public:
    // A store that lives only in memory (tests, and runs without --prefs).
    Preferences();
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    struct Opened {
        std::unique_ptr<Preferences> prefs;
        // Non-empty when the file could not be used as it was: one line naming
        // the path, what was wrong (each dropped row's key and why, escaped)
        // and where the file as it was found is kept.
        std::string problem;
        // Rows left out of a file that was otherwise read; every other row
        // was kept.
        std::vector<DroppedPref> dropped;
        // The file as it was found: moved here when it could not be read at
        // all, copied here when rows were dropped; empty when it was used as is.
        std::string keptAt;
    };
    // Opens (or creates) the store file at `path` and reads every row. Rows
    // it cannot use are dropped from the file and reported, after a copy of
    // the file as found is kept beside it; a file that cannot be read at all
    // is moved aside, never overwritten, and the store starts empty. Throws
    // std::runtime_error only when no store can be made at `path` at all.
    static Opened openFile(const std::string& path);

    int getInt(std::string_view key, int defaultValue = 0) const;
    float getFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const;
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();

    // Writes every pending change durably in one transaction (no-op for an
    // in-memory store), waiting up to `busyWait` while another process holds
    // the file. Throws std::runtime_error naming the file and the cause when
    // the write fails; the file then keeps its previous save and the changes
    // stay pending.
    void save();
    static constexpr std::chrono::milliseconds busyWait{2000};
    // The last save, for a caller that ends with it: writes any pending
    // change as save() does and lets go of the file, so nothing is tried
    // again at destruction. Returns why the write failed (one line naming the
    // file), or nothing when it succeeded.
    [[nodiscard]] std::optional<std::string> close();
    // Called once per frame with real seconds since start; saves when dirty
    // and at least `autosaveSeconds` have passed since the last save. An
    // autosave does not wait for a store another process holds: it fails at
    // once, goes to the log (the same failure once until a save succeeds) and
    // is tried again an interval later.
    void tick(double realSeconds);
    // Saves, then reads every value back from the file, as a new process
    // would find them (no-op for an in-memory store). For checking that what
    // the game keeps survives the file unchanged.
    void reload();
    static constexpr double autosaveSeconds = 2.0;

    bool dirty() const { return dirty_; }
    const std::map<std::string, PrefValue, std::less<>>& entries() const { return values_; }
    // The file behind the store, empty for an in-memory store.
    const std::string& path() const;

private:
    void write(std::chrono::milliseconds wait);

    std::map<std::string, PrefValue, std::less<>> values_;
    bool dirty_ = false;
    double lastSave_ = 0.0;
    std::string lastAutosaveFailure_;
    std::unique_ptr<PrefsFile> file_;
    friend class PrefsFile;
};

// The process-wide store that the game reads through. Until one is installed
// an internal in-memory store answers.
class PlayerPrefs {
public:
    static void install(Preferences* store);
    static Preferences& store();

    static int getInt(std::string_view key, int defaultValue = 0) {
        return store().getInt(key, defaultValue);
    }
    static void setInt(std::string_view key, int value) { store().setInt(key, value); }
    static float getFloat(std::string_view key, float defaultValue = 0.0f) {
        return store().getFloat(key, defaultValue);
    }
    static void setFloat(std::string_view key, float value) { store().setFloat(key, value); }
    static std::string getString(std::string_view key, std::string_view defaultValue = {}) {
        return store().getString(key, defaultValue);
    }
    static void setString(std::string_view key, std::string_view value) {
        store().setString(key, value);
    }
    static bool hasKey(std::string_view key) { return store().hasKey(key); }
    static void deleteKey(std::string_view key) { store().deleteKey(key); }
    static void save() { store().save(); }
};

} // namespace eng
