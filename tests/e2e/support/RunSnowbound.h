#pragma once
// Whole runs of the built `snowbound` executable for the end-to-end suite:
// started as CI or a player's shell would start it (no shell in between),
// its exit status and output kept, and its dump read back.
#include "tests/app/TempDir.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace e2e_support {

struct Finished {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Starts the executable with exactly these arguments and waits for it; its
// output goes to files in `dir`.
inline Finished runSnowbound(const std::vector<std::string>& args,
                             const app_testing::TempDir& dir) {
    const std::string outPath = dir.file("stdout.txt");
    const std::string errPath = dir.file("stderr.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<std::string> all{SNOWBOUND_EXE};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : all) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, SNOWBOUND_EXE, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        throw std::runtime_error("cannot start " SNOWBOUND_EXE);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) {
        throw std::runtime_error("lost the snowbound process");
    }
    Finished finished;
    finished.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    finished.out = app_testing::TempDir::read(outPath);
    finished.err = app_testing::TempDir::read(errPath);
    return finished;
}

// The dump's entry of the object at `path`.
inline nlohmann::json objectAt(const nlohmann::json& dump, const std::string& path) {
    for (const nlohmann::json& object : dump["objects"]) {
        if (object["path"] == path) {
            return object;
        }
    }
    throw std::runtime_error("no object " + path + " in the dump");
}

} // namespace e2e_support
