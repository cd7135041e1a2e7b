#pragma once
// Where the data files designers tune are read from, at run time: the folder
// a run names (`--data DIR`), else a `data` folder beside the running
// executable (the build copies content/data there), else the source tree's
// content/data. So a moved executable takes its data along, and a changed
// value needs no rebuild.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace content {

class DataFolder {
public:
    // Every file a data folder must hold: the scenes read each of them (the
    // window its controls table).
    static const std::vector<std::string_view>& files();

    // The folder the following reads use; empty for the default.
    static void use(const std::filesystem::path& folder);
    static std::filesystem::path path();
    // Beside the executable when that folder exists, else the source tree's.
    static std::filesystem::path byDefault();

    // Empty when `folder` is a folder holding every data file; otherwise
    // what is wrong ("no such folder", or the path of a missing file).
    static std::string problem(const std::filesystem::path& folder);
};

} // namespace content
