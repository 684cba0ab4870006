// Cost of Property_Base::set beside the same observable value built on Boost.Signals2 (whose
// signals take a lock on every emission, as the locked Property_Base does).
//   unchanged: set of the stored value (one comparison, no call; 200 times the sets per turn,
//              eight a pass of the loop)
//   slots/N:   set of a new value with N slots on `changed` (and `changing` emitted, empty)
//
//   bench_property [sets per turn]   (200000 by default)
//
// The two take turns in nine rounds; each turn checks that every slot was called once per new
// value (and never for the stored one). Target: Property_Base no slower than Boost.Signals2
// (the median of the rounds' ratios at most 1); exit code 2 when missed, 1 when a check fails.
#include "Benches.h"
#include "BenchTiming.h"
#include "core/Property_Base.h"

#include <boost/signals2.hpp>

#include <time.h>

#include <cstdlib>
#include <mutex>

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

// Processor time of this thread: a turn preempted by another process on a loaded machine is
// not charged for the time it did not run.
double threadNanoseconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec * 1e9 + (double) t.tv_nsec;
}

// A side's turn: `iterations` sets of new values (or of the stored one) with `slots` slots on
// `changed`, each slot counting its calls; the count is checked after the turn.
//
// A set of the stored value is a load and a comparison; inlined into a loop, the compiler would
// hoist it out and both sides would time an empty loop. The barrier after each set makes every
// set read the stored value and the argument again, as a set from elsewhere does, and the
// unchanged case runs 200 times as many sets (a turn of some 15 ms), so that a tenth more shows.
//
// Such a loop is a handful of instructions, and where the linker happened to place it decided
// its time: a loop lying across a 32-byte fetch block took up to a tenth longer than one that did
// not, so that the verdict moved with unrelated code in the same program. Every turn's loops
// start on a 64-byte boundary: both sides' loops are fetched alike, and what is left to compare
// is the code each side's set compiles to.
//
// With one set a pass, the loop's own count and branch set the pace on some processors: on one
// machine both sides' passes took 0.28 ns, ours whose stored value falls straight through and the
// peer's that jumps over its announcement alike, and the median, 1.000 +- 0.01, missed the target
// in half the runs. Eight sets a pass leave the loop an eighth of the work, so that what a set of
// the stored value costs on each side decides (there, 0.13 ns against 0.17).
template <typename P>
[[gnu::optimize("align-loops=64"), gnu::aligned(64)]] double turn(P& p, long& calls, int iterations, int slots,
                                                                   bool unchanged, int& value)
{
    const long before = calls;
    const double start = threadNanoseconds();
    if (unchanged)
    {
        const auto once = [&] {
            p.set(value);
            asm volatile("" : : "g"(&p), "g"(&value) : "memory");
        };
        for (int i = 0; i + 8 <= iterations; i += 8)
        {
            once();
            once();
            once();
            once();
            once();
            once();
            once();
            once();
        }
        for (int i = iterations - iterations % 8; i < iterations; ++i)
            once();
    }
    else
        for (int i = 0; i < iterations; ++i)
            p.set(++value);
    const double ns = (threadNanoseconds() - start) / iterations;
    const long expected = unchanged ? 0 : (long) iterations * slots;
    return calls - before == expected ? ns : -1;
}

template <typename Ours, typename Peer>
void compare(bench::Outcome& outcome, const char* what, int slots, bool unchanged, int iterations)
{
    Ours ours;
    Peer peer;
    long oursCalls = 0, peerCalls = 0;
    for (int i = 0; i < std::max(1, slots); ++i)
    {
        ours.changed.connect([&oursCalls](int) { ++oursCalls; });
        peer.changed.connect([&peerCalls](int) { ++peerCalls; });
    }
    int oursValue = 1, peerValue = 1;
    ours.set(1);
    peer.set(1);
    oursCalls = peerCalls = 0;
    const auto r = bench::interleave(
        9, [&] { return turn(ours, oursCalls, iterations, slots, unchanged, oursValue); },
        [&] { return turn(peer, peerCalls, iterations, slots, unchanged, peerValue); });
    outcome.judge(what, r, 1.0, 1.0, "ns");
}

} // namespace

int run(int argc, char** argv)
{
    const int iterations = argc > 1 ? std::max(1000, std::atoi(argv[1])) : 200000;
    bench::Outcome outcome;
    std::printf("Property_Base::set beside Boost.Signals2, per set (nine interleaved rounds of %d)\n", iterations);
    compare<Property_Base<int>, BoostProperty<int>>(outcome, "unchanged value", 1, true, 200 * iterations);
    compare<Property_Base<int>, BoostProperty<int>>(outcome, "new value, 1 slot", 1, false, iterations);
    compare<Property_Base<int>, BoostProperty<int>>(outcome, "new value, 10 slots", 10, false, iterations);
    compare<Property_Base<std::recursive_mutex, int>, BoostProperty<int>>(outcome, "locked, new value, 1 slot", 1,
                                                                          false, iterations);
    compare<Property_Base<std::recursive_mutex, int>, BoostProperty<int>>(outcome, "locked, new value, 10 slots", 10,
                                                                          false, iterations);
    return outcome.exitCode();
}

const bench::Registration registration("property", run);

} // namespace bench_property
