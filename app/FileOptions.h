#pragma once
// The files a command is given, checked together before its first frame.
// Each output must be writable where it is named (OutputPath), and no output
// may name the same file as another file option, however it is spelt: two
// spellings, `..`, a symbolic link or a hard link all name one file. So one
// output never overwrites another, nor a file the run reads or keeps the
// player's progress in. Two inputs may read one file.
//
// A file that exists is known by its device and inode; one that does not yet
// exist by its folder, links resolved, and its name.
#include <stdexcept>
#include <string>
#include <vector>

namespace app {

struct AutoplayOptions;
struct RunOptions;

struct FileOption {
    // writeFolder: a folder the run writes files into (a movie's frames).
    enum class Use { read, write, writeFolder };

    std::string option;   // as on the command line: "--dump"
    std::string argument; // the option's value as given: the path, or PATH=FILE
    std::string path;     // the file it names
    Use use = Use::read;
    std::string action; // an output's purpose, for messages: "write the dump to"
};

// Names the option (both, and the file, when two share one) and what is wrong.
class FileOptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class FileOptions {
public:
    // The file options each command was given, in the order they are
    // checked; a new file option is one line in one of these.
    static std::vector<FileOption> of(const RunOptions& options);
    static std::vector<FileOption> of(const AutoplayOptions& options);

    // Throws FileOptionError for the first output that cannot be written, or
    // else for the first pair that names one file with an output among them.
    static void check(const std::vector<FileOption>& files);
};

} // namespace app
