#pragma once
// A benchmark program's main with its own console reporter, which prints the
// figures a benchmark is held to (cost per unit beside its floor) after the table.
#include <benchmark/benchmark.h>

namespace bench_support {

template <class Reporter> int runWith(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace bench_support
