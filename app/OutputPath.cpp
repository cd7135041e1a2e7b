/*
 * Answers whether a path could be written by asking the file system, without creating or opening
 * anything. The checks run from the plainest reason to the most specific, and the first that
 * applies becomes the message.
 */
#include "app/OutputPath.h"

#include "app/Printable.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace app {
namespace {

namespace fs = std::filesystem;

// "out/run.json" gives "out", while a bare "run.json" has an empty parent and gives ".", the
// working folder.
fs::path folderOf(const std::string& path) {
    const fs::path folder = fs::path(path).parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

bool isFolder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// A lookup that fails with an error also counts as missing, since the error_code overload returns
// false instead of throwing.
bool folderMissing(const std::string& path) {
    std::error_code ec;
    return !fs::is_directory(folderOf(path), ec);
}

// The file when it exists, otherwise the folder it would be made in.
std::string writeRefusal(const std::string& path) {
    std::error_code ec;
    const fs::path checked = fs::exists(path, ec) ? fs::path(path) : folderOf(path);
    if (::access(checked.c_str(), W_OK) != 0) {
        return std::strerror(errno);
    }
    return {};
}

} // namespace

std::string OutputPath::problem(const std::string& path) {
    // Must come first: a writable folder would pass the access check in writeRefusal().
    if (isFolder(path)) {
        return "it is a folder";
    }
    if (folderMissing(path)) {
        return "there is no folder \"" + printable(folderOf(path).string()) + "\"";
    }
    return writeRefusal(path);
}

} // namespace app
