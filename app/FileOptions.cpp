/*
 * Collects the files named by a command's options and refuses those that cannot be written or that
 * clash. The two overloads of FileOptions::of build the list and drop options left out;
 * FileOptions::check then tests outputs one by one and afterwards compares files in pairs. The
 * first problem found ends the check with a FileOptionError, so list order decides which one is
 * reported.
 */
#include "app/FileOptions.h"

#include "app/Autoplay.h"
#include "app/OutputPath.h"
#include "app/Printable.h"
#include "app/RunOptions.h"

#include <fmt/format.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

namespace app {
namespace {

namespace fs = std::filesystem;

// The action stays empty because only checkWritable words it into a message, and that returns
// early for files that are read.
FileOption input(std::string option, const std::string& path) {
    return FileOption{std::move(option), path, path, FileOption::Use::read, {}};
}

FileOption output(std::string option, const std::string& path, std::string action) {
    return FileOption{std::move(option), path, path, FileOption::Use::write, std::move(action)};
}

void addScreenshots(std::vector<FileOption>& files, const PictureOptions& pictures) {
    for (const Screenshot& shot : pictures.screenshots) {
        FileOption picture =
            output("--screenshot", shot.file, fmt::format("write the picture at {} s to", shot.at));
        // The path is what gets checked, while the argument is what named() quotes, so the two are
        // kept apart here.
        picture.argument = shot.argument;
        files.push_back(std::move(picture));
    }
}

void addMovie(std::vector<FileOption>& files, const MovieOptions& movie) {
    // Frames go into a folder and an mp4 into one file, which need different write checks; another
    // form adds nothing to the list.
    if (movie.form == MovieOptions::Form::frames) {
        FileOption frames = output("--movie", movie.path, "write the movie's frames into");
        frames.use = FileOption::Use::writeFolder;
        files.push_back(std::move(frames));
    } else if (movie.form == MovieOptions::Form::mp4) {
        files.push_back(output("--movie", movie.path, "write the movie to"));
    }
}

// Options left out name no file.
std::vector<FileOption> given(std::vector<FileOption> files) {
    // The lists are built with an entry for each single-file option, given or not, so an empty
    // path has to go before the checks see it.
    std::erase_if(files, [](const FileOption& file) { return file.path.empty(); });
    return files;
}

// What makes two paths one file.
struct FileIdentity {
    // An inode number is unique only within its device, so both are needed. Hard links to one file
    // compare equal this way, though their names differ.
    struct Node {
        dev_t device;
        ino_t inode;
        bool operator==(const Node&) const = default;
    };
    std::optional<Node> node; // when the file exists
    bool stream = false;      // a device or pipe: holds nothing a second writer could destroy
    std::string name;         // absolute, with links and ".." resolved as far as they exist
};

// Uses the error_code overloads so that a path that can't be resolved falls back to a purely
// textual form instead of throwing. With no folder "out" present, "out/../a.txt" and "a.txt" give
// the same name.
std::string resolvedName(const std::string& path) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    if (ec) {
        return fs::path(path).lexically_normal().string();
    }
    const fs::path resolved = fs::weakly_canonical(absolute, ec);
    return ec ? absolute.lexically_normal().string() : resolved.string();
}

FileIdentity identify(const std::string& path) {
    FileIdentity identity;
    identity.name = resolvedName(path);
    struct stat status {};
    // stat follows symbolic links, so a link is identified by its target. When it fails, node
    // stays empty and the name has to serve.
    if (::stat(path.c_str(), &status) == 0) {
        identity.node = FileIdentity::Node{status.st_dev, status.st_ino};
        identity.stream =
            S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode);
    }
    return identity;
}

// A file that exists and one that does not are never one file; two outputs
// to /dev/null or one pipe lose nothing.
bool sameFile(const FileIdentity& a, const FileIdentity& b) {
    if (a.stream || b.stream) {
        return false;
    }
    // An empty optional never equals a set one, so this also covers the case where just one file
    // exists. Names are compared only when neither has a node.
    if (a.node || b.node) {
        return a.node == b.node;
    }
    return a.name == b.name;
}

std::string named(const FileOption& file) {
    return fmt::format("{} \"{}\"", file.option, printable(file.argument));
}

void checkWritable(const FileOption& file) {
    if (file.use == FileOption::Use::read) {
        return;
    }
    // A folder for frames and a single output file are tested by different rules; an empty string
    // means no problem.
    const std::string problem = file.use == FileOption::Use::writeFolder
                                    ? OutputPath::folderProblem(file.path)
                                    : OutputPath::problem(file.path);
    if (!problem.empty()) {
        throw FileOptionError(fmt::format("{}: cannot {} \"{}\": {}", file.option, file.action,
                                          printable(file.path), problem));
    }
}

// Identities are taken once per file, ahead of the pairing, so the file system is not asked again
// for each pair. Three files are compared as 0-1, 0-2 and 1-2.
void checkNoneShared(const std::vector<FileOption>& files) {
    std::vector<FileIdentity> identities;
    for (const FileOption& file : files) {
        identities.push_back(identify(file.path));
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        for (std::size_t j = i + 1; j < files.size(); ++j) {
            const bool bothRead =
                files[i].use == FileOption::Use::read && files[j].use == FileOption::Use::read;
            // Two options may read one file, but a pair with at least one output may not share it.
            if (!bothRead && sameFile(identities[i], identities[j])) {
                // Both arguments are quoted as given, then the resolved name, since two different
                // spellings can lead to one file.
                throw FileOptionError(
                    fmt::format("{} and {} name the same file \"{}\"; give each output a file of "
                                "its own",
                                named(files[i]), named(files[j]), printable(identities[j].name)));
            }
        }
    }
}

} // namespace

// The preferences store counts as an output, so it must be writable and may not be the same file
// as the script or config.
std::vector<FileOption> FileOptions::of(const RunOptions& options) {
    std::vector<FileOption> files{
        output("--prefs", options.prefsFile, "open the preferences store"),
        input("--script", options.scriptFile),
        input("--config", options.folders.configFile),
        output("--events", options.eventsFile, "write the analytics events to"),
        output("--dump", options.dumpFile, "write the dump to"),
        output("--heightmap", options.heightmapFile, "write the heightmap to"),
    };
    for (const auto& [object, file] : options.textureFiles) {
        FileOption texture = output(
            "--texture", file, fmt::format("write the texture of \"{}\" to", printable(object)));
        // For object "Tree" and file "t.png" messages quote "Tree=t.png", while the checks use the
        // path "t.png" alone.
        texture.argument = object + "=" + file;
        files.push_back(std::move(texture));
    }
    addScreenshots(files, options.pictures);
    addMovie(files, options.pictures.movie);
    return given(std::move(files));
}

// Works like the overload for runs, with the campaign's JSON file among the outputs and no script,
// dump, heightmap or textures.
std::vector<FileOption> FileOptions::of(const AutoplayOptions& options) {
    std::vector<FileOption> files{
        output("--prefs", options.prefsFile, "open the preferences store"),
        input("--config", options.folders.configFile),
        output("--events", options.eventsFile, "write the analytics events to"),
        output("--json", options.jsonFile, "write the campaign's line to"),
    };
    addScreenshots(files, options.pictures);
    addMovie(files, options.pictures.movie);
    return given(std::move(files));
}

// Writability comes first, so an output that is both unwritable and shared is reported as
// unwritable.
void FileOptions::check(const std::vector<FileOption>& files) {
    for (const FileOption& file : files) {
        checkWritable(file);
    }
    checkNoneShared(files);
}

} // namespace app
