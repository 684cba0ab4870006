// Linking a large console's model to its session record and unlinking it again (ChainBravix and
// UnchainBravix, with a page's listener on every field of the record) beside building the two
// records it joins: the session's record and the model's own set of the same shape.
//
// Not shipped; run by hand:  bench_chain_bravix [iterations]   (default 200).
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
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <type_traits>
#include <vector>

namespace bench_chain_bravix {

namespace {

double microsecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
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
    const int iterations = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;

    platform::FakeHidBackend backend;
    HidDevices hid(backend, false);
    SyncMultiClient client;
    Bravix model(client, juce::IPAddress(), 0, hid);
    auto info = std::make_unique<SessionInfo>();
    auto& record = info->bravixInfo;

    int heard = 0;
    int fields = 0;
    forEachField(record, [&](auto&) { ++fields; });
    // A link and unlink, and the two records built, take turns, one of each a round.
    const auto linked = [&]() -> double {
        forEachField(record, [&](auto& p) {
            using Value = std::decay_t<decltype(p.get())>;
            p.changed.connect([&heard](const Value&) { ++heard; });
        });
        const auto start = std::chrono::steady_clock::now();
        ChainBravix(record, model);
        UnchainBravix(record, model);
        const double elapsed = microsecondsSince(start);
        // The binding leaves the fields it does not link as they were, listener and all: drop
        // those listeners too, so that every run starts from the same record.
        forEachField(record, [](auto& p) { p.changed.disconnect_all(); });
        return fields > 0 ? elapsed : -1;
    };
    const auto built = [&]() -> double {
        std::size_t made = 0;
        const auto start = std::chrono::steady_clock::now();
        auto a = std::make_unique<BravixInfo>();
        auto b = std::make_unique<BravixInfo>();
        made += a->channels.size() + b->channels.size();
        a.reset();
        b.reset();
        const double elapsed = microsecondsSince(start);
        return made > 0 ? elapsed : -1;
    };
    const auto r = bench::interleave(iterations, linked, built);
    bench::Outcome outcome;
    std::printf("ChainBravix + UnchainBravix over %d listened fields, beside two records built and destroyed\n", fields);
    // Below 1: at most the largest double below it.
    outcome.judge("link + unlink vs two records built", r, 0.9999, 1.0, "us");
    return outcome.exitCode();
}

const bench::Registration registration("chain_bravix", run);

} // namespace bench_chain_bravix
