#pragma once
// A copy of the shipped data folder, in a folder of its own, whose files a
// test may change as a designer would before the next read.
#include "content/DataFolder.h"
#include "tests/app/TempDir.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace content_testing {

class DataCopy {
public:
    DataCopy() {
        for (std::string_view name : content::DataFolder::files()) {
            std::filesystem::copy_file(content::DataFolder::byDefault() / name,
                                       dir_.file(std::string(name)));
        }
    }
    std::filesystem::path folder() const { return dir_.file(""); }
    std::string file(const std::string& name) const { return dir_.file(name); }

    // Rewrites one file with `change` applied to its JSON.
    void change(const std::string& name, const std::function<void(nlohmann::json&)>& change) const {
        nlohmann::json json = nlohmann::json::parse(app_testing::TempDir::read(file(name)));
        change(json);
        std::ofstream(file(name), std::ios::binary | std::ios::trunc) << json.dump(2);
    }
    void remove(const std::string& name) const { std::filesystem::remove(file(name)); }

private:
    app_testing::TempDir dir_;
};

} // namespace content_testing
