// The benchmarks are one program (tessiv_bench). Each benchmark's code lives in a namespace of
// its own and registers its entry point under its name; the program runs the one it is called
// as (bench/bench_<name>, a link to the program) or the one its first argument names.
#pragma once

namespace bench {

using Entry = int (*)(int argc, char** argv);

// Registers `run` under `name` (a static object of each benchmark's file).
struct Registration
{
    Registration(const char* name, Entry run);
};

} // namespace bench
