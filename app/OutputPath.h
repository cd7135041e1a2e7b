#pragma once
// Checks before a run that a file it will write can be: the dump, the events
// file, the preferences store and the pictures. A path that names a folder, a
// symbolic link that leads to no file, lies in a folder that does not exist,
// or may not be written is refused at once, rather than after the run or by
// making files and folders nobody asked for.
#include <string>

namespace app {

class OutputPath {
public:
    // Empty when `path` can be written, otherwise why not.
    static std::string problem(const std::string& path);
    // The same for a folder the run writes files into: one that exists and
    // may be written, or one that can be made in a folder that exists.
    static std::string folderProblem(const std::string& path);
};

} // namespace app
