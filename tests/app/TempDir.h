/*
 * Creates the folder in the constructor and removes it in the destructor, so an object must live
 * as long as the paths it handed out are in use; file builds a path, write fills a file and read
 * gets one back.
 */
#pragma once
// A fresh folder for one test's files, removed with everything in it after.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace app_testing {

class TempDir {
public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "snowbound_test_XXXXXX").string();
        // mkdtemp replaces the six X's in place, so it needs a writable buffer, and afterwards
        // pattern holds the real name.
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a temporary folder");
        }
        path_ = pattern;
    }
    ~TempDir() {
        // With an error_code, remove_all reports a filesystem error there instead of throwing out
        // of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would share the path, and the first of the two to be destroyed would remove the
    // folder under the other.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string file(const std::string& name) const { return (path_ / name).string(); }
    std::string write(const std::string& name, const std::string& content) const {
        const std::string path = file(name);
        // The temporary stream is closed at the end of this statement, so the content is on file
        // before the path is returned.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    // Takes a full path, not a name in the folder. A file that cannot be opened reads as an empty
    // string.
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path path_;
};

} // namespace app_testing
