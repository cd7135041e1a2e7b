// Fuzzes the game's configuration reader and the strict JSON reader under
// it (which the runner's scripts use too): the input bytes are the file's
// text. Whatever they hold, reading must accept them or refuse them with a
// problem of a known shape (one line, never quoting the file beyond a key's
// name), never crash or throw. The strict reader is held to the JSON
// library's plain parse: it takes exactly the texts the parser takes, into
// the same document, less those with a key twice or nested too deep.
#include "game/state/GameConfig.h"
#include "game/state/StrictJson.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <regex>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "config_fuzz: %s\n", what.c_str());
    std::abort();
}

// Every problem the reader gives a text (a file's own are left to the
// file tests): nothing but a key's escaped name and a place may vary.
bool knownShape(const std::string& problem) {
    static const std::regex shapes(R"(it is not valid JSON( \(line [0-9]+, column [0-9]+\))?)"
                                   R"(|it holds no JSON object)"
                                   R"(|key "([^"\\\x00-\x1f]|\\.)*" appears twice in one object)"
                                   R"(|arrays and objects nest deeper than 16 levels)");
    return std::regex_match(problem, shapes);
}

void checkConfig(std::string_view text) {
    const GameConfig::Read config = GameConfig::parse(text);
    if (config.failed()) {
        if (!knownShape(config.problem)) {
            fail("a problem of no known shape: " + config.problem);
        }
        if (!config.settings.is_null()) {
            fail("a refused file kept settings");
        }
    } else if (!config.settings.is_object()) {
        fail("a file was accepted without a JSON object");
    }
}

// The strict reader against the plain parse of the same text.
template <class Json> void checkAgainstPlainParse(std::string_view text, std::size_t maxDepth) {
    const Json plain = Json::parse(text.begin(), text.end(), nullptr, false);
    try {
        const Json strict = StrictJson::parse<Json>(text, maxDepth);
        if (plain.is_discarded()) {
            fail("the strict reader took a text the parser refuses");
        }
        if (strict != plain) {
            fail("the strict reader built another document than the parser");
        }
    } catch (const StrictJson::Error&) {
        // A key twice or a level too deep, met before any fault the parser
        // would meet later in the text.
    } catch (const typename Json::exception&) {
        if (!plain.is_discarded()) {
            fail("the strict reader refused a text the parser takes");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        checkConfig(text);
        checkAgainstPlainParse<nlohmann::json>(text, 16);
        checkAgainstPlainParse<nlohmann::ordered_json>(text, 64);
    } catch (const std::exception& error) {
        fail(std::string("an exception escaped: ") + error.what());
    }
    return 0;
}
