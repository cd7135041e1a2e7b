#pragma once
// The key-value preferences store: integers, floats and texts by key.
// Reads and writes go to an in-memory map at once; a file-backed store
// persists the map to SQLite on save(), at quit, and every few seconds while
// dirty (tick()).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace eng {

using PrefValue = std::variant<int, float, std::string>;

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
        // Non-empty when the file could not be used as it was: names the path,
        // what was wrong and where the unreadable file was moved.
        std::string problem;
    };
    // Opens (or creates) the store file at `path`. A corrupt or unreadable
    // file is moved aside, never overwritten, and the store starts empty.
    // Throws std::runtime_error only when no store can be made at `path` at all.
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

    // Writes every pending change durably (no-op for an in-memory store).
    // Throws std::runtime_error naming the file when the write fails; the
    // changes then stay pending.
    void save();
    // Called once per frame with real seconds since start; saves when dirty
    // and at least `autosaveSeconds` have passed since the last save. A failed
    // autosave is printed to stderr and tried again an interval later.
    void tick(double realSeconds);
    static constexpr double autosaveSeconds = 2.0;

    bool dirty() const { return dirty_; }
    const std::map<std::string, PrefValue, std::less<>>& entries() const { return values_; }
    // The file behind the store, empty for an in-memory store.
    const std::string& path() const;

private:
    std::map<std::string, PrefValue, std::less<>> values_;
    bool dirty_ = false;
    double lastSave_ = 0.0;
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
