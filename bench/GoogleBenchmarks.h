// The benchmarks built on Google Benchmark register their cases when they run, not at start-up
// as BENCHMARK() does: they share one program with the others, and each runs only its own cases.
#pragma once

#include <benchmark/benchmark.h>

namespace bench {

// BENCHMARK_MAIN()'s body, over the cases registered so far.
inline int runRegisteredBenchmarks(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
