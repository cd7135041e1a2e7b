#pragma once
// A console reporter that prints, after the usual table, the figures a
// benchmark is held to: a cost beside its floor of the same run and their
// ratio. It keeps the counters and the real time per iteration of every
// successful run by benchmark name; each bench derives from it and writes its
// lines in printRatios(). Used as bench_support::runWith<MyReporter>.
#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace bench_support {

// One line: "<what>: <cost><costUnit>, <floorName> <floor><floorUnit>, ratio
// <cost / floor><note>", cost and floor given in seconds and printed times
// `scale`. Not printed when either is missing or the floor is not above zero.
struct Ratio {
    std::string what;
    std::optional<double> cost;
    std::optional<double> floor;
    double scale = 1e9;
    std::string costUnit = " ns";
    std::string floorName = "floor";
    std::string floorUnit = " ns";
    std::string note;
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) != 0 ? OO_Color : OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration) {
                continue;
            }
            Figures& figures = runs_[run.benchmark_name()];
            figures.seconds =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            for (const auto& [name, counter] : run.counters) {
                figures.counters[name] = counter.value;
            }
        }
    }

    void Finalize() override {
        printRatios();
        ConsoleReporter::Finalize();
    }

protected:
    // Writes the bench's lines, through print().
    virtual void printRatios() = 0;

    // Counter `name` of the run `run`, if it succeeded and has one.
    std::optional<double> counter(const std::string& run, const std::string& name) const {
        const auto figures = runs_.find(run);
        if (figures == runs_.end()) {
            return std::nullopt;
        }
        const auto value = figures->second.counters.find(name);
        if (value == figures->second.counters.end()) {
            return std::nullopt;
        }
        return value->second;
    }

    // Real time per iteration of the run `run` in seconds, if it succeeded.
    std::optional<double> seconds(const std::string& run) const {
        const auto figures = runs_.find(run);
        if (figures == runs_.end()) {
            return std::nullopt;
        }
        return figures->second.seconds;
    }

    // The names of the runs that have counter `name`, in name order.
    std::vector<std::string> runsWith(const std::string& name) const {
        std::vector<std::string> names;
        for (const auto& [run, figures] : runs_) {
            if (figures.counters.contains(name)) {
                names.push_back(run);
            }
        }
        return names;
    }

    // `parts` as the output stream would write them, for building a line.
    template <class... Parts> std::string text(const Parts&... parts) {
        std::ostringstream out;
        out.copyfmt(GetOutputStream());
        (out << ... << parts);
        return out.str();
    }

    void print(const Ratio& r) {
        if (!r.cost || !r.floor || *r.floor <= 0.0) {
            return;
        }
        GetOutputStream() << r.what << ": " << *r.cost * r.scale << r.costUnit << ", "
                          << r.floorName << " " << *r.floor * r.scale << r.floorUnit << ", ratio "
                          << *r.cost / *r.floor << r.note << "\n";
    }

private:
    struct Figures {
        double seconds = 0.0;
        std::map<std::string, double> counters;
    };
    std::map<std::string, Figures> runs_;
};

} // namespace bench_support
