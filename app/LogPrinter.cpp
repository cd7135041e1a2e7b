/*
 * Hooks a listener into the log sink for the printer's lifetime; the listener captures `this`, so
 * the destructor must detach it before the object goes away.
 */
#include "app/LogPrinter.h"

#include "app/Printable.h"

#include <fmt/format.h>

namespace app {

LogPrinter::LogPrinter(eng::LogSink& sink, std::ostream& out) : sink_(sink), out_(out) {
    // std::endl flushes after each entry, so the lines already logged survive a crash.
    sink_.setListener([this](const eng::LogEntry& entry) { out_ << format(entry) << std::endl; });
}

LogPrinter::~LogPrinter() {
    sink_.setListener({});
}

std::string LogPrinter::format(const eng::LogEntry& entry) {
    return fmt::format("{:.3f} {} {}", entry.time, eng::toString(entry.level),
                       printable(entry.text));
}

} // namespace app
