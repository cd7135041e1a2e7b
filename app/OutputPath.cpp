/*
 * Answers whether a path can be written by looking at the file system without changing it. Both
 * public checks run from the most specific reason to the most general and return the first that
 * applies, ending with the system's own permission error. An empty string means no objection.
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

fs::path folderOf(const std::string& path) {
    // A bare name such as "dump.json" has no parent part, so the current folder stands in for it.
    const fs::path folder = fs::path(path).parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

bool isFolder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool folderMissing(const std::string& path) {
    std::error_code ec;
    return !fs::is_directory(folderOf(path), ec);
}

// A link that leads to no file: writing through it would make a file
// wherever the link points, which nobody asked for by that name.
std::string danglingLink(const std::string& path) {
    std::error_code ec;
    // symlink_status looks at the link itself and status follows it; a link whose target is
    // missing passes the first test and fails the second.
    if (!fs::is_symlink(fs::symlink_status(path, ec)) || fs::exists(fs::status(path, ec))) {
        return {};
    }
    const fs::path target = fs::read_symlink(path, ec);
    return "it is a symbolic link to \"" + printable(target.string()) +
           "\", which leads to no file";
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
    if (isFolder(path)) {
        return "it is a folder";
    }
    // Must come before writeRefusal: exists() follows the link and finds nothing, so that check
    // would look at the link's own folder and could accept the path.
    if (const std::string link = danglingLink(path); !link.empty()) {
        return link;
    }
    if (folderMissing(path)) {
        return "there is no folder \"" + printable(folderOf(path).string()) + "\"";
    }
    return writeRefusal(path);
}

std::string OutputPath::folderProblem(const std::string& path) {
    std::error_code ec;
    const fs::path folder = fs::path(path).lexically_normal();
    // After normalising, "out/" still ends in a slash and has no filename; its parent path is
    // "out", whose own parent can then be checked.
    const fs::path named = folder.has_filename() ? folder : folder.parent_path();
    if (fs::exists(named, ec) && !isFolder(named.string())) {
        return "it is not a folder";
    }
    if (const std::string link = danglingLink(named.string()); !link.empty()) {
        return link;
    }
    if (!isFolder(named.string()) && folderMissing(named.string())) {
        return "there is no folder \"" + printable(folderOf(named.string()).string()) + "\"";
    }
    return writeRefusal(named.string());
}

} // namespace app
