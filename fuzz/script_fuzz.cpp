// Fuzzes the runner's script reader: the input bytes are a script file's
// text. Whatever they hold, reading must either accept the script or refuse it
// with Script::Error, never crash or throw anything else. An accepted script
// must hold sound steps, and every message must fit on one line.
#include "app/Script.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "script_fuzz: %s\n", what.c_str());
    std::abort();
}

void checkSteps(const app::Script& script) {
    for (std::size_t i = 0; i < script.steps().size(); ++i) {
        const app::ScriptStep& step = script.steps()[i];
        if (step.index != i) {
            fail("a step's index differs from its position");
        }
        if (!std::isfinite(step.at) || step.at < 0.0) {
            fail("a step was accepted with a time that is not 0 or more seconds");
        }
    }
}

void checkMessage(std::string_view message) {
    if (message.empty()) {
        fail("a script was refused without a message");
    }
    if (message.find('\n') != std::string_view::npos ||
        message.find('\r') != std::string_view::npos) {
        fail("a message breaks the line: " + std::string(message));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        checkSteps(app::Script::parse(text, "fuzz.json"));
    } catch (const app::Script::Error& error) {
        checkMessage(error.what());
    } catch (const std::exception& error) {
        fail(std::string("an exception other than Script::Error: ") + error.what());
    }
    return 0;
}
