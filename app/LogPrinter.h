#pragma once
// Prints every log entry as one line the moment it is written:
// "12.017 info GamePlay..." (scaled time with three decimals, level, text).
#include "engine/log/Log.h"

#include <ostream>
#include <string>

namespace app {

class LogPrinter {
public:
    // Listens to `sink` until destroyed.
    LogPrinter(eng::LogSink& sink, std::ostream& out);
    ~LogPrinter();
    LogPrinter(const LogPrinter&) = delete;
    LogPrinter& operator=(const LogPrinter&) = delete;

    // The line for one entry, without its newline; line breaks in the text
    // print as the two characters `\n` (and `\r`), so one entry is one line.
    static std::string format(const eng::LogEntry& entry);

private:
    eng::LogSink& sink_;
    std::ostream& out_;
};

} // namespace app
