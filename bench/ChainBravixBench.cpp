// Linking a large console's model to its session record and unlinking it again (ChainBravix and
// UnchainBravix, with a page's listener on every field of the record) beside building the two
// records it joins: the session's record and the model's own set of the same shape.
//
// Each round times 64 of each, by the thread's processor time, which a busy machine inflates
// least: 64 links and unlinks of the model, each to a record of its own with its listeners (all
// made before the clock starts and dropped after it stops), beside 64 builds of the two records.
// A single operation (about 5 us) timed alone spread 0.13 to 6.6 times its median on a loaded
// machine.
//
// Not shipped; run by hand:  bench_chain_bravix [rounds [operations a round]]   (default 41, 64).
// Target: the link and unlink cost less than building the two records (the median of the
// interleaved rounds' ratios below 1); exit code 2 when missed.
#include "Benches.h"
#include "BenchTiming.h"
#include "console/Bravix.h"
#include "platform/FakeHidBackend.h"
#include "session/ModelBindings.h"
#include "session/SessionInfo.h"
#include "transport/HidDevices.h"
#include "transport/SyncMultiClient.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <type_traits>
#include <vector>

#include <time.h>

namespace bench_chain_bravix {

namespace {

// The calling thread's processor time, in microseconds.
double threadMicroseconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec * 1e6 + (double) t.tv_nsec * 1e-3;
}

// Calls `visit` with every property of the record, as a page binding to all of it would.
template <typename Visit>
void forEachField(BravixInfo& r, Visit&& visit)
{
    const auto source = [&](InputSourceRecord& s) {
        visit(s.level), visit(s.power), visit(s.phaseFlip), visit(s.hostedValue), visit(s.instrumentGain);
        visit(s.microphoneGain), visit(s.microphoneType), visit(s.hostedProductId);
    };
    for (auto& s : r.inputSources)
        source(s);
    source(r.usbHostSource);
    for (auto& c : r.channels)
    {
        visit(c.dsp.depth), visit(c.dsp.sparkle), visit(c.dsp.punch), visit(c.dsp.advanced), visit(c.dsp.processing);
        visit(c.fx.compressor), visit(c.fx.noiseGate), visit(c.fx.exciter), visit(c.fx.bassEnhancer);
        visit(c.hpf.on), visit(c.hpf.lowerOn), visit(c.hpf.higherOn), visit(c.hpf.frequency), visit(c.hpf.slope);
        auto& e = c.eq;
        visit(e.on), visit(e.lowOn), visit(e.lowShelf), visit(e.lowGain), visit(e.lowQ), visit(e.midOn);
        visit(e.midBell), visit(e.midGain), visit(e.midQ), visit(e.highOn), visit(e.highBell), visit(e.highGain);
        visit(e.highQ);
        auto& d = c.deesser;
        visit(d.on), visit(d.threshold), visit(d.ratio), visit(d.attack), visit(d.release), visit(d.gain);
        visit(d.frequency);
        visit(c.pan.panOn), visit(c.pan.pan), visit(c.pan.panLeft), visit(c.pan.panRight);
    }
    visit(r.gui.eqParamModeHigh), visit(r.gui.eqParamModeMid), visit(r.gui.eqParamModeLow);
}

} // namespace

int run(int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 41;
    const int perRound = argc > 2 ? std::max(1, std::atoi(argv[2])) : 64;

    platform::FakeHidBackend backend;
    HidDevices hid(backend, false);
    SyncMultiClient client;
    Bravix model(client, juce::IPAddress(), 0, hid);
    auto info = std::make_unique<SessionInfo>();
    auto& record = info->bravixInfo;

    int heard = 0;
    int fields = 0;
    forEachField(record, [&](auto&) { ++fields; });
    // What reading the clock twice costs, taken off every operation's time.
    std::vector<double> empty;
    for (int i = 0; i < 1001; ++i)
    {
        const double start = threadMicroseconds();
        empty.push_back(threadMicroseconds() - start);
    }
    const double clockCost = bench::median(empty);

    const auto linked = [&]() -> double {
        forEachField(record, [&](auto& p) {
            using Value = std::decay_t<decltype(p.get())>;
            p.changed.connect([&heard](const Value&) { ++heard; });
        });
        const double start = threadMicroseconds();
        ChainBravix(record, model);
        UnchainBravix(record, model);
        const double elapsed = threadMicroseconds() - start - clockCost;
        // The binding leaves the fields it does not link as they were, listener and all: drop
        // those listeners too, so that every operation starts from the same record.
        forEachField(record, [](auto& p) { p.changed.disconnect_all(); });
        return fields > 0 ? elapsed : -1;
    };
    const auto built = [&]() -> double {
        std::size_t made = 0;
        const double start = threadMicroseconds();
        {
            auto a = std::make_unique<BravixInfo>();
            auto b = std::make_unique<BravixInfo>();
            made += a->channels.size() + b->channels.size();
        }
        const double elapsed = threadMicroseconds() - start - clockCost;
        return made > 0 ? elapsed : -1;
    };
    // A round: `perRound` operations of each side, taking turns at going first; the round's
    // figure of each side is its median operation.
    bench::Rounds r;
    for (int round = 0; round < rounds && r.ok; ++round)
    {
        const auto each = bench::interleave(perRound, linked, built);
        r.ok = each.ok;
        r.ours.push_back(bench::median(each.ours));
        r.peer.push_back(bench::median(each.peer));
    }
    bench::Outcome outcome;
    std::printf("ChainBravix + UnchainBravix over %d listened fields, beside two records built and destroyed; %d of "
                "each a round by turns, the thread's processor time (reading the clock, %.3f us, taken off)\n",
                fields, perRound, clockCost);
    // Below 1: at most the largest double below it.
    outcome.judge("link + unlink vs two records built", r, 0.9999, 1.0, "us");
    return outcome.exitCode();
}

const bench::Registration registration("chain_bravix", run);

} // namespace bench_chain_bravix
