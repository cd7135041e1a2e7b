#pragma once
// The debug log: every line the game writes, with its level, frame and scaled
// time. Tests read the entries; the runner prints them as they arrive.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

std::string_view toString(LogLevel level);

struct LogEntry {
    LogLevel level;
    std::uint64_t frame;
    double time;
    std::string text;
};

class LogSink {
public:
    using Listener = std::function<void(const LogEntry&)>;
    using Clock = std::function<std::pair<std::uint64_t, double>()>;

    void write(LogLevel level, std::string_view text);
    const std::vector<LogEntry>& entries() const { return entries_; }
    void clear() { entries_.clear(); }
    // Called for every entry as it is written (the runner prints from here).
    void setListener(Listener listener) { listener_ = std::move(listener); }
    // Where frame numbers and times come from; unset, both read 0.
    void setClock(Clock clock) { clock_ = std::move(clock); }

    // Texts only, in order; with a level, only the entries of that level.
    std::vector<std::string> texts() const;
    std::vector<std::string> texts(LogLevel level) const;
    bool contains(std::string_view text) const;
    std::size_t count(std::string_view text) const;

private:
    std::vector<LogEntry> entries_;
    Listener listener_;
    Clock clock_;
};

// The process-wide log the game writes to.
class Debug {
public:
    static void log(std::string_view text);
    static void logWarning(std::string_view text);
    static void logError(std::string_view text);
    static LogSink& sink();
};

} // namespace eng
