#pragma once
// A fresh folder under the system's temporary folder for files a command
// needs only while it runs; it goes, with all it holds, when this does.
#include <filesystem>
#include <string>

namespace app {

class ScratchFolder {
public:
    // Throws std::runtime_error naming the temporary folder when none can be made.
    explicit ScratchFolder(const std::string& prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::filesystem::path file(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

} // namespace app
