#pragma once
// Starts the built `snowbound` executable as a player's script or CI would,
// for the end-to-end suite (whose target defines SNOWBOUND_EXE), and reads
// objects out of its dump.
#include "tests/app/TempDir.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <sstream>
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

// Starts the executable (the built one unless another is named) with exactly
// these arguments (no shell in between) and waits for it; its output goes to
// files in `dir`.
inline Finished runSnowbound(const std::vector<std::string>& args, const app_testing::TempDir& dir,
                             const std::string& executable = SNOWBOUND_EXE) {
    const std::string outPath = dir.file("stdout.txt");
    const std::string errPath = dir.file("stderr.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<std::string> all{executable};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : all) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, executable.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        throw std::runtime_error("cannot start " + executable);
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

// A store as a player's earlier sessions left it: a run of `frames` frames
// in `scene` that saves these KEY=INT integers to `store`.
inline Finished saveStore(const std::string& store, const std::vector<std::string>& prefs,
                          const app_testing::TempDir& dir,
                          const std::string& scene = "MainMenu_Snow",
                          const std::string& frames = "0") {
    std::vector<std::string> args{"run", "--scene", scene, "--frames", frames, "--prefs", store};
    for (const std::string& pref : prefs) {
        args.insert(args.end(), {"--pref", pref});
    }
    return runSnowbound(args, dir);
}

// `text` with each "@" standing for the test's own folder (its path and a
// slash), so a table of cases can name files in a folder made per case.
inline std::string inFolder(std::string text, const app_testing::TempDir& dir) {
    for (auto at = text.find('@'); at != std::string::npos; at = text.find('@', at + 1)) {
        text.replace(at, 1, dir.file(""));
    }
    return text;
}

inline std::vector<std::string> inFolder(const std::vector<std::string>& args,
                                         const app_testing::TempDir& dir) {
    std::vector<std::string> out;
    for (const std::string& arg : args) {
        out.push_back(inFolder(arg, dir));
    }
    return out;
}

inline nlohmann::json objectAt(const nlohmann::json& dump, const std::string& path) {
    for (const nlohmann::json& object : dump["objects"]) {
        if (object["path"] == path) {
            return object;
        }
    }
    throw std::runtime_error("no object " + path + " in the dump");
}

// Whether the dumped object at `path` is shown (active in the hierarchy).
inline bool shown(const nlohmann::json& dump, const std::string& path) {
    return objectAt(dump, path)["activeInHierarchy"].get<bool>();
}

// The runner's warnings about steps (one a line), other than those about
// steps the run ended before: empty when every step was one a player could
// make.
inline std::string refusedSteps(const std::string& err) {
    std::string refused;
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("warning: step") && line.find("not applied") == std::string::npos) {
            refused += line + "\n";
        }
    }
    return refused;
}

// One run of a scene with a script, and the dump it wrote.
struct ScriptedRun {
    Finished finished;
    nlohmann::json dump;
};

// Runs `scene` for `seconds` with `steps` as its script; `more` are further
// arguments. The dump is read back (null when the run wrote none).
inline ScriptedRun runScripted(const std::string& scene, double seconds,
                               const nlohmann::json& steps,
                               const std::vector<std::string>& more = {}) {
    const app_testing::TempDir dir;
    std::vector<std::string> args{"run",
                                  "--scene",
                                  scene,
                                  "--seconds",
                                  std::to_string(seconds),
                                  "--script",
                                  dir.write("script.json", steps.dump()),
                                  "--dump",
                                  dir.file("dump.json")};
    args.insert(args.end(), more.begin(), more.end());
    ScriptedRun run;
    run.finished = runSnowbound(args, dir);
    const std::string dump = app_testing::TempDir::read(dir.file("dump.json"));
    run.dump = dump.empty() ? nlohmann::json() : nlohmann::json::parse(dump);
    return run;
}

// Play at 1 s, then the player's own steps.
inline nlohmann::json afterPlay(const nlohmann::json& steps) {
    nlohmann::json all = nlohmann::json::array({{{"at", 1}, {"click", "Canvas/PlayButton"}}});
    for (const nlohmann::json& step : steps) {
        all.push_back(step);
    }
    return all;
}

inline nlohmann::json axisStep(double at, const char* axis, double value) {
    return {{"at", at}, {"axis", axis}, {"value", value}};
}

inline nlohmann::json buttonStep(double at, const char* button, bool down) {
    return {{"at", at}, {"button", button}, {"down", down}};
}

// How far apart two positions of the dump are.
inline double distanceBetween(const nlohmann::json& from, const nlohmann::json& to) {
    double sum = 0.0;
    for (int i = 0; i < 3; ++i) {
        const double d = to[i].get<double>() - from[i].get<double>();
        sum += d * d;
    }
    return std::sqrt(sum);
}

} // namespace e2e_support
