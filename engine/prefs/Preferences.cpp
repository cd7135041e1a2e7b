/*
 * Keeps typed key-value settings in memory and writes the whole map to a file when one is
 * attached. Setters and deletes change the map and mark it dirty; save(), tick(), close() and the
 * destructor all end in write(), which clears the mark only after the file write succeeds.
 * PlayerPrefs hands out one process-wide store, either an installed one or a built-in one held in
 * memory.
 */
#include "engine/prefs/Preferences.h"

#include "engine/log/Log.h"
#include "engine/prefs/PrefsFile.h"

#include <atomic>
#include <exception>
#include <utility>

namespace eng {
namespace {

// Null covers both a missing key and a value of another type, so a getter returns its default for
// either: getInt on a key stored as a float does not convert.
template <typename T> const T* findAs(const PrefMap& values, std::string_view key) {
    const auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

// Overwriting may change the stored type, as the last setter decides it. The key is copied into a
// string only when it is new.
template <typename T> void assign(PrefMap& values, std::string_view key, T value) {
    const auto it = values.find(key);
    if (it == values.end()) {
        values.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
}

// Autosave and the destructor have no caller to throw to; the failure goes
// to the log and the changes stay pending in memory for the next try.
void reportSaveFailure(const std::exception& failure) {
    Debug::logError(std::string("preferences not saved: ") + failure.what());
}

// Not owned. The atomic covers swapping the pointer, not access to the store behind it.
std::atomic<Preferences*> installedStore{nullptr};

} // namespace

Preferences::Preferences() = default;

Preferences::~Preferences() {
    // An exception leaving a destructor would end the program, so a failure is logged instead.
    // After close() there is no file and nothing is tried.
    if (file_ && dirty_) {
        try {
            save();
        } catch (const std::exception& failure) {
            reportSaveFailure(failure);
        }
    }
}

Preferences::Opened Preferences::openFile(const std::string& path) {
    PrefsFile::Loaded loaded = PrefsFile::open(path);
    // The new store starts clean, so merely opening a file does not cause an autosave.
    auto prefs = std::make_unique<Preferences>();
    prefs->values_ = std::move(loaded.values);
    prefs->file_ = std::move(loaded.file);
    return {std::move(prefs), std::move(loaded.problem), std::move(loaded.dropped),
            std::move(loaded.keptAt)};
}

int Preferences::getInt(std::string_view key, int defaultValue) const {
    const int* value = findAs<int>(values_, key);
    return value != nullptr ? *value : defaultValue;
}

float Preferences::getFloat(std::string_view key, float defaultValue) const {
    const float* value = findAs<float>(values_, key);
    return value != nullptr ? *value : defaultValue;
}

std::string Preferences::getString(std::string_view key, std::string_view defaultValue) const {
    const std::string* value = findAs<std::string>(values_, key);
    return value != nullptr ? *value : std::string(defaultValue);
}

void Preferences::setInt(std::string_view key, int value) {
    assign(values_, key, value);
    dirty_ = true;
}

void Preferences::setFloat(std::string_view key, float value) {
    assign(values_, key, value);
    dirty_ = true;
}

void Preferences::setString(std::string_view key, std::string_view value) {
    assign(values_, key, std::string(value));
    dirty_ = true;
}

bool Preferences::hasKey(std::string_view key) const {
    return values_.contains(key);
}

void Preferences::deleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it != values_.end()) {
        values_.erase(it);
    }
    // Set even when the key was absent, so the next save still writes.
    dirty_ = true;
}

void Preferences::deleteAll() {
    values_.clear();
    dirty_ = true;
}

void Preferences::save() {
    write(busyWait);
}

void Preferences::reload() {
    if (!file_) {
        return;
    }
    // Saving first matters because reread() replaces the map; if the save throws, the values in
    // memory are untouched.
    save();
    values_ = file_->reread();
}

std::optional<std::string> Preferences::close() {
    if (!file_ || !dirty_) {
        file_.reset();
        return std::nullopt;
    }
    std::optional<std::string> failure;
    try {
        write(busyWait);
    } catch (const std::exception& error) {
        failure = error.what();
    }
    // The file is released even after a failed write. The store then carries on in memory only.
    file_.reset();
    return failure;
}

void Preferences::tick(double realSeconds) {
    // lastSave_ moves only here, so an explicit save() does not delay the next autosave. If an
    // attempt at 10.0 s fails, the next comes at 12.0 s or later.
    if (!dirty_ || realSeconds - lastSave_ < autosaveSeconds) {
        return;
    }
    // A failed autosave waits a full interval before trying again rather
    // than hitting the disk every frame; a held store is not waited for, so
    // the frame goes on.
    lastSave_ = realSeconds;
    try {
        write(std::chrono::milliseconds(0));
    } catch (const std::exception& failure) {
        if (failure.what() != lastAutosaveFailure_) {
            lastAutosaveFailure_ = failure.what();
            reportSaveFailure(failure);
        }
    }
}

void Preferences::write(std::chrono::milliseconds wait) {
    if (!file_) {
        return;
    }
    // If this throws, the two lines below are skipped: the changes stay dirty and the last failure
    // text is kept, which stops tick() from logging it again.
    file_->write(values_, wait);
    dirty_ = false;
    lastAutosaveFailure_.clear();
}

const std::string& Preferences::path() const {
    // The function returns a reference, so the empty path needs storage that outlives the call.
    static const std::string noPath;
    return file_ ? file_->path() : noPath;
}

// The caller keeps ownership and must install another store, or null, before destroying this one.
void PlayerPrefs::install(Preferences* store) {
    installedStore.store(store);
}

Preferences& PlayerPrefs::store() {
    if (Preferences* installed = installedStore.load()) {
        return *installed;
    }
    // Created on first use. Values set here before an install are not carried over to the
    // installed store.
    static Preferences inMemory;
    return inMemory;
}

} // namespace eng
