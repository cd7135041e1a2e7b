#pragma once
// A runner script: a JSON array of steps `{ "at": seconds, <one action> }`,
// read and checked as a whole before the run starts, so a mistake anywhere
// stops the run before any frame.
#include "app/ScriptStep.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace app {

class Script {
public:
    // A script that cannot be used: the message names the file and, for a bad
    // step, its index, its time and what is wrong with it.
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // The largest script file read; a larger one is refused.
    static constexpr std::size_t maxBytes = 16 * 1024 * 1024;

    // Reads the file at `path`; throws Error when it cannot be read or checked.
    static Script load(const std::string& path);
    // Checks `text`; `origin` names where it came from in messages.
    static Script parse(std::string_view text, std::string_view origin);

    // The steps in file order.
    const std::vector<ScriptStep>& steps() const { return steps_; }

private:
    std::vector<ScriptStep> steps_;
};

} // namespace app
