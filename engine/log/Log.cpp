/*
 * Collects log entries in the order written and hands them to an optional listener. The Debug
 * functions write to one shared sink, each with its own level, and the queries scan the stored
 * entries, copying out texts or counting matches.
 */
#include "engine/log/Log.h"

#include <algorithm>

namespace eng {

std::string_view toString(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    // A value outside the enumerators reads as "info".
    return "info";
}

void LogSink::write(LogLevel level, std::string_view text) {
    // With no clock set, entries are stamped frame 0 and time 0.
    auto [frame, time] = clock_ ? clock_() : std::pair<std::uint64_t, double>{0, 0.0};
    entries_.push_back(LogEntry{level, frame, time, std::string(text)});
    // The entry is stored before the listener runs, so a listener that queries the sink already
    // finds it.
    if (listener_) {
        listener_(entries_.back());
    }
}

std::vector<std::string> LogSink::texts() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const auto& e : entries_) {
        out.push_back(e.text);
    }
    return out;
}

std::vector<std::string> LogSink::texts(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& e : entries_) {
        if (e.level == level) {
            out.push_back(e.text);
        }
    }
    return out;
}

bool LogSink::contains(std::string_view text) const {
    return count(text) > 0;
}

// Compares whole texts: after logging "door opened", counting "door" gives 0.
std::size_t LogSink::count(std::string_view text) const {
    return static_cast<std::size_t>(std::count_if(
        entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.text == text; }));
}

LogSink& Debug::sink() {
    static LogSink instance;
    return instance;
}

void Debug::log(std::string_view text) {
    sink().write(LogLevel::Info, text);
}
void Debug::logWarning(std::string_view text) {
    sink().write(LogLevel::Warning, text);
}
void Debug::logError(std::string_view text) {
    sink().write(LogLevel::Error, text);
}

} // namespace eng
