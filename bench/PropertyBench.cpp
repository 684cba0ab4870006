// Cost of Property_Base::set beside the same observable value built on Boost.Signals2.
//   unchanged: set of the stored value (one comparison, no call)
//   slots/N:   set of a new value with N slots on `changed` (and `changing` emitted, empty)
#include "Benches.h"
#include "GoogleBenchmarks.h"
#include "core/Property_Base.h"

#include <boost/signals2.hpp>

namespace bench_property {

namespace {

// The same contract over Boost.Signals2: compare, emit changing, store, emit changed.
template <typename T>
class BoostProperty
{
public:
    boost::signals2::signal<void(const T&)> changed, changing;

    void set(const T& v)
    {
        if (value == v)
            return;
        changing(v);
        value = v;
        changed(value);
    }

private:
    T value {};
};

volatile int sink = 0;

void PropertyUnchanged(benchmark::State& state)
{
    Property_Base<int> p(1);
    p.changed.connect([](int v) { sink = v; });
    for (auto _ : state)
        p.set(1);
}

void BoostUnchanged(benchmark::State& state)
{
    BoostProperty<int> p;
    p.set(1);
    p.changed.connect([](int v) { sink = v; });
    for (auto _ : state)
        p.set(1);
}

void PropertySlots(benchmark::State& state)
{
    Property_Base<int> p;
    for (int i = 0; i < state.range(0); ++i)
        p.changed.connect([](int v) { sink = v; });
    int v = 0;
    for (auto _ : state)
        p.set(++v);
}

void BoostSlots(benchmark::State& state)
{
    BoostProperty<int> p;
    for (int i = 0; i < state.range(0); ++i)
        p.changed.connect([](int v) { sink = v; });
    int v = 0;
    for (auto _ : state)
        p.set(++v);
}

void PropertyLockedSlots(benchmark::State& state)
{
    Property_Base<std::recursive_mutex, int> p;
    for (int i = 0; i < state.range(0); ++i)
        p.changed.connect([](int v) { sink = v; });
    int v = 0;
    for (auto _ : state)
        p.set(++v);
}

} // namespace

int run(int argc, char** argv)
{
    benchmark::RegisterBenchmark("PropertyUnchanged", PropertyUnchanged);
    benchmark::RegisterBenchmark("BoostUnchanged", BoostUnchanged);
    benchmark::RegisterBenchmark("PropertySlots", PropertySlots)->Arg(1)->Arg(10);
    benchmark::RegisterBenchmark("BoostSlots", BoostSlots)->Arg(1)->Arg(10);
    benchmark::RegisterBenchmark("PropertyLockedSlots", PropertyLockedSlots)->Arg(1)->Arg(10);
    return bench::runRegisteredBenchmarks(argc, argv);
}

const bench::Registration registration("property", run);

} // namespace bench_property
