/*
 * Checks that a log entry becomes one line of time, level and text, and that a LogPrinter copies
 * what is written to a sink into a stream for as long as it lives.
 */
#include "app/LogPrinter.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using app::LogPrinter;
using eng::LogLevel;

struct LineCase {
    LogLevel level;
    double time;
    std::string text;
    std::string line;
};

class LogLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LogLineTest, IsTimeLevelAndTextOnOneLine) {
    const LineCase& c = GetParam();
    EXPECT_EQ(LogPrinter::format(eng::LogEntry{c.level, 7, c.time, c.text}), c.line);
}

// Times round to three decimals, so 1.9996 becomes 2.000. Newline, return and tab are escaped by
// letter, bell and escape as hex, while the UTF-8 bytes C3 A9 pass through. Empty text still
// leaves the space after the level.
INSTANTIATE_TEST_SUITE_P(
    Lines, LogLineTest,
    ::testing::Values(LineCase{LogLevel::Info, 12.01666, "GamePlay started",
                               "12.017 info GamePlay started"},
                      LineCase{LogLevel::Warning, 0.0, "two\nlines", "0.000 warning two\\nlines"},
                      LineCase{LogLevel::Error, 1.9996, "crlf\r\nend", "2.000 error crlf\\r\\nend"},
                      LineCase{LogLevel::Info, 3.5, "tab\there, bell\a, esc\x1b[31m",
                               "3.500 info tab\\there, bell\\x07, esc\\x1b[31m"},
                      LineCase{LogLevel::Info, 100.0, "utf-8 stays: \xC3\xA9",
                               "100.000 info utf-8 stays: \xC3\xA9"},
                      LineCase{LogLevel::Info, 1.0, "", "1.000 info "}));

TEST(LogPrinterTest, PrintsEachEntryAsWrittenUntilDestroyed) {
    eng::LogSink sink;
    std::ostringstream out;
    {
        // The printer needs a name: an unnamed temporary would be destroyed at the end of this
        // statement, before the first write.
        const LogPrinter printer(sink, out);
        sink.write(LogLevel::Info, "first");
        EXPECT_EQ(out.str(), "0.000 info first\n");
        sink.write(LogLevel::Error, "second");
    }
    // The sink outlives the printer, so this write must no longer reach the stream.
    sink.write(LogLevel::Info, "after");
    EXPECT_EQ(out.str(), "0.000 info first\n0.000 error second\n");
}

} // namespace
