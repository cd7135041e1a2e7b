/*
 * Chooses the folder the data files are read from, and can check that a folder holds all of them.
 * use() stores a choice in one variable shared by the whole program; while that is empty, path()
 * works out the default afresh at each call.
 */
#include "content/DataFolder.h"

#include "engine/core/Statics.h"

#include <fmt/format.h>

#include <system_error>

#ifndef SNOWBOUND_DATA_DIR
#error "SNOWBOUND_DATA_DIR must name the source tree's content/data folder"
#endif

namespace content {
namespace {

std::filesystem::path chosen;

// Initialising this constant is what registers the reset, which makes path() fall back to the
// default again.
const bool registered = eng::Statics::registerReset([] { chosen.clear(); });

std::filesystem::path besideExecutable() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : executable.parent_path() / "data";
}

} // namespace

const std::vector<std::string_view>& DataFolder::files() {
    static const std::vector<std::string_view> names{
        "ads.json",   "aircombat.json",     "hunting.json", "machines.json", "menus.json",
        "roads.json", "snow_gameplay.json", "store.json",   "ui_layout.json"};
    return names;
}

void DataFolder::use(const std::filesystem::path& folder) {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(folder, error);
    // An absolute path keeps its meaning if the working directory changes later. An empty folder
    // stays empty, which path() takes as no choice.
    chosen = folder.empty() || error ? folder : full.lexically_normal();
}

std::filesystem::path DataFolder::path() {
    return chosen.empty() ? byDefault() : chosen;
}

std::filesystem::path DataFolder::byDefault() {
    std::error_code error;
    const std::filesystem::path beside = besideExecutable();
    // The error_code overload turns a failed lookup into a plain no, so the source tree's folder
    // is used instead of an exception leaving here.
    if (!beside.empty() && std::filesystem::is_directory(beside, error)) {
        return beside;
    }
    return SNOWBOUND_DATA_DIR;
}

std::string DataFolder::problem(const std::filesystem::path& folder) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        return "no such folder";
    }
    for (std::string_view name : files()) {
        const std::filesystem::path file = folder / name;
        // Presence is all that is tested; bad contents show up when the file is loaded.
        if (!std::filesystem::is_regular_file(file, error)) {
            return fmt::format("the data file \"{}\" is missing", file.string());
        }
    }
    return {};
}

} // namespace content
