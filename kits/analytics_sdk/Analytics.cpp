#include "kits/analytics_sdk/Analytics.h"

#include "engine/core/Statics.h"
#include "engine/time/Time.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <stdexcept>
#include <utility>

namespace kits::analytics_sdk {
namespace {

struct EventsFile {
    std::string path;
    std::ofstream out;
    // Lives with the stream, so setting another file starts the count at 0 again and having no
    // file reads as 0.
    std::size_t notWritten = 0;
};

struct State {
    std::vector<std::string> events;
    std::optional<std::string> failure;
    std::unique_ptr<EventsFile> file;
};

State& state() {
    static State instance;
    return instance;
}

// The variable exists for its initialiser, which runs at static initialisation and hooks reset
// into the engine's own.
const bool registered = eng::Statics::registerReset([] { Analytics::reset(); });

// A JSON string for any bytes: invalid UTF-8 becomes U+FFFD rather than failing.
std::string jsonText(std::string_view text) {
    return nlohmann::json(std::string(text))
        .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// {"event": NAME, "frame": F, "time": T}
std::string eventLine(std::string_view name) {
    return "{\"event\": " + jsonText(name) +
           ", \"frame\": " + nlohmann::json(eng::Time::frameCount()).dump() +
           ", \"time\": " + nlohmann::json(eng::Time::timeAsDouble()).dump() + "}";
}

// A stream that failed once stays failed, so every later event counts too.
void appendToFile(EventsFile& file, std::string_view name) {
    file.out << eventLine(name) << '\n';
    // Pushes the line out of the stream's buffer now, so a failed write shows in the test below
    // and is counted against this event.
    file.out.flush();
    if (!file.out) {
        ++file.notWritten;
    }
}

// A run killed while writing leaves its last line cut short; the next run's
// events start on a line of their own, so only that one line is broken.
bool endsMidLine(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in || in.tellg() <= 0) {
        return false;
    }
    in.seekg(-1, std::ios::end);
    return in.get() != '\n';
}

} // namespace

void Analytics::logEvent(std::string_view name) {
    State& s = state();
    if (s.failure) {
        throw std::runtime_error(*s.failure);
    }
    if (s.file) {
        appendToFile(*s.file, name);
    }
    s.events.emplace_back(name);
}

const std::vector<std::string>& Analytics::events() {
    return state().events;
}

void Analytics::setFailure(std::optional<std::string> message) {
    state().failure = std::move(message);
}

void Analytics::setEventsFile(const std::string& path) {
    State& s = state();
    if (path.empty()) {
        s.file.reset();
        return;
    }
    auto file = std::make_unique<EventsFile>();
    file->path = path;
    const bool cutShort = endsMidLine(path);
    file->out.open(path, std::ios::out | std::ios::app | std::ios::binary);
    if (!file->out) {
        throw std::runtime_error("cannot open the analytics events file '" + path +
                                 "' for appending");
    }
    if (cutShort) {
        file->out << '\n';
    }
    s.file = std::move(file);
}

const std::string& Analytics::eventsFile() {
    // Static so that the returned reference stays valid when no file is set.
    static const std::string none;
    const State& s = state();
    return s.file ? s.file->path : none;
}

std::size_t Analytics::eventsNotWritten() {
    const State& s = state();
    return s.file ? s.file->notWritten : 0;
}

void Analytics::reset() {
    State& s = state();
    s.events.clear();
    s.failure.reset();
    s.file.reset();
}

} // namespace kits::analytics_sdk
