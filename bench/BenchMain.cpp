// The benchmarks' program. Each benchmark keeps its own command line: bench/bench_<name> is a
// link to this program, which runs the benchmark it is called as; `tessiv_bench <name> ...`
// runs it too (its arguments follow the name).
#include "Benches.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace bench {

namespace {

std::vector<std::pair<std::string, Entry>>& entries()
{
    static std::vector<std::pair<std::string, Entry>> registered;
    return registered;
}

Entry find(std::string name)
{
    if (name.rfind("bench_", 0) == 0)
        name.erase(0, 6);
    for (const auto& [registeredName, run] : entries())
        if (registeredName == name)
            return run;
    return nullptr;
}

} // namespace

Registration::Registration(const char* name, Entry run)
{
    entries().emplace_back(name, run);
}

} // namespace bench

int main(int argc, char** argv)
{
    const char* called = argc > 0 ? argv[0] : "tessiv_bench";
    if (const char* slash = std::strrchr(called, '/'))
        called = slash + 1;
    if (const auto run = std::string(called).rfind("bench_", 0) == 0 ? bench::find(called) : nullptr)
        return run(argc, argv);
    if (argc > 1)
        if (const auto run = bench::find(argv[1]))
            return run(argc - 1, argv + 1);

    auto names = bench::entries();
    std::sort(names.begin(), names.end());
    std::printf("usage: %s <benchmark> [its arguments], or bench_<benchmark> [its arguments]\nbenchmarks:\n", called);
    for (const auto& entry : names)
        std::printf("  %s\n", entry.first.c_str());
    return 1;
}
