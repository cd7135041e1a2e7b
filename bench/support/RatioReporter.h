#pragma once
// A console reporter that prints, after the usual table, the figures a
// benchmark is held to: a cost beside its floor of the same run and their
// ratio. It keeps the counters and the real time per iteration of every run
// by benchmark name (the name without its "repeats:" part); a benchmark run
// more than once gives the median of its repetitions, so one slow or fast
// repetition moves no ratio. Each bench derives from it and writes its lines
// in printRatios(). Used as bench_support::runWith<MyReporter>.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace bench_support {

// The middle of `values` (the mean of the two middle ones for an even
// count); nothing for none.
inline std::optional<double> medianOf(std::vector<double> values) {
    if (values.empty()) {
        return std::nullopt;
    }
    const std::size_t half = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(half),
                     values.end());
    const double upper = values[half];
    if (values.size() % 2 == 1) {
        return upper;
    }
    const double lower =
        *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(half));
    return (lower + upper) / 2.0;
}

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
            Results& results = runs_[nameOf(run)];
            if (run.error_occurred) {
                results.failure = run.error_message;
                continue;
            }
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type != Run::RT_Iteration && !median) {
                continue;
            }
            Figures figures;
            figures.seconds =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            for (const auto& [name, counter] : run.counters) {
                figures.counters[name] = counter.value;
            }
            // Google Benchmark's own median stands in only where the
            // repetitions themselves were not shown.
            (median ? results.aggregate : results.repetitions).push_back(std::move(figures));
        }
    }

    void Finalize() override {
        printRatios();
        ConsoleReporter::Finalize();
    }

protected:
    // Writes the bench's lines, through print().
    virtual void printRatios() = 0;

    // The median over the repetitions of run `run` of its counter `name`, if
    // every repetition succeeded and one has the counter.
    std::optional<double> counter(const std::string& run, const std::string& name) const {
        const std::vector<Figures>* figures = succeeded(run);
        if (figures == nullptr) {
            return std::nullopt;
        }
        std::vector<double> values;
        for (const Figures& f : *figures) {
            const auto value = f.counters.find(name);
            if (value != f.counters.end()) {
                values.push_back(value->second);
            }
        }
        return medianOf(std::move(values));
    }

    // The median real time per iteration of the run `run` in seconds, if
    // every repetition succeeded.
    std::optional<double> seconds(const std::string& run) const {
        const std::vector<Figures>* figures = succeeded(run);
        if (figures == nullptr) {
            return std::nullopt;
        }
        std::vector<double> values;
        for (const Figures& f : *figures) {
            values.push_back(f.seconds);
        }
        return medianOf(std::move(values));
    }

    // The names of the runs that have counter `name`, in name order.
    std::vector<std::string> runsWith(const std::string& name) const {
        std::vector<std::string> names;
        for (const auto& [run, results] : runs_) {
            const std::vector<Figures>& figures =
                results.repetitions.empty() ? results.aggregate : results.repetitions;
            if (std::any_of(figures.begin(), figures.end(),
                            [&](const Figures& f) { return f.counters.contains(name); })) {
                names.push_back(run);
            }
        }
        return names;
    }

    // Names each run with a failed repetition and its message.
    void printFailures() {
        for (const auto& [run, results] : runs_) {
            if (results.failure) {
                GetOutputStream() << run << " FAILED: " << *results.failure << "\n";
            }
        }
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
    struct Results {
        std::vector<Figures> repetitions;
        std::vector<Figures> aggregate; // Google Benchmark's median, if reported
        std::optional<std::string> failure;
    };

    // A run's name without the "repeats:" part a repeated benchmark carries.
    static std::string nameOf(const Run& run) {
        benchmark::BenchmarkName name = run.run_name;
        name.repetitions.clear();
        return name.str();
    }

    const std::vector<Figures>* succeeded(const std::string& run) const {
        const auto found = runs_.find(run);
        if (found == runs_.end() || found->second.failure) {
            return nullptr;
        }
        const Results& results = found->second;
        const std::vector<Figures>& figures =
            results.repetitions.empty() ? results.aggregate : results.repetitions;
        return figures.empty() ? nullptr : &figures;
    }

    std::map<std::string, Results> runs_;
};

} // namespace bench_support
