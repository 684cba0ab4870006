// A full sync of a large console tree into the application's mirror, with every console model
// and view bound to it, beside the same full sync applied by JUCE's ValueTreeSynchroniser alone.
//
//   bench_console_tree [iterations]
//
// The tree holds every channel, mix, input source, pad, preset and show the console's vocabulary
// allows (10 channels, 160 mixes, 16 sources, 64 pads, 50 presets, 20 shows) with every property
// the application reads. The two take turns, one of each a round, each checked; the median of
// the rounds' ratios counts; each turn is timed in the thread's processor time. Target: binding
// and notifying cost at most 2x the bare apply; exit code 2 when missed.
#include "Benches.h"
#include "BenchTiming.h"
#include "console/Bravix.h"
#include "console/EngineViews.h"
#include "console/SvIds.h"
#include "console/Vocalo.h"
#include "platform/FakeHidBackend.h"
#include "transport/SyncChange.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <time.h>

namespace bench_console_tree {

namespace {

struct Capture final : juce::ValueTreeSynchroniser
{
    using juce::ValueTreeSynchroniser::ValueTreeSynchroniser;
    void stateChanged(const void* d, std::size_t n) override { last = juce::MemoryBlock(d, n); }
    juce::MemoryBlock last;
};

struct Silent final : SyncMultiClient::Connection
{
    void send(const juce::MemoryBlock&) override {}
};

juce::ValueTree largeTree(HidDevices& noDevices)
{
    juce::ValueTree root(SvIds::Sonvex);
    for (int i = 0; i < 10; ++i)
        root.appendChild(juce::ValueTree(SvIds::CHANNEL), nullptr);
    for (int i = 0; i < 16; ++i)
        root.appendChild(juce::ValueTree(SvIds::INPUTSOURCE), nullptr);
    for (int i = 0; i < 160; ++i)
        root.appendChild(juce::ValueTree(SvIds::MIX)
                             .setProperty(SvIds::mixLevelWithAnchor, "0.5|0.5", nullptr)
                             .setProperty(SvIds::mixMute, false, nullptr)
                             .setProperty(SvIds::mixLink, false, nullptr),
                         nullptr);
    SyncMultiClient scratch;
    scratch.tree = root;
    {
        Bravix bravix(scratch, {}, 0, noDevices);
        bravix.fullSync.set(true);
        Vocalo vocalo(scratch, {}, 0, noDevices);
        vocalo.fullSync.set(true);
        ConsoleViews views(scratch);
        for (int i = 0; i < 64; ++i)
            views.soundPads->getOrCreate(i);
        for (int i = 0; i < 50; ++i)
            views.fxPresets->getOrCreate(i);
        auto shows = getOrCreatePath({ SvIds::SHOWS, SvIds::SHOW }, root, nullptr);
        for (int i = 0; i < 20; ++i)
            shows.appendChild(juce::ValueTree(SvIds::SHOW).setProperty(SvIds::showUID, i, nullptr), nullptr);
        views.shows->buildArray();
        for (int i = 0; i < 10; ++i)
            SvSyncTypes::Channel(scratch, i);
    }
    return root;
}

// The calling thread's processor time in milliseconds: both sides run on it and wait for
// nothing, so that what other processes do meanwhile on a busy machine counts for neither.
double threadMs()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec * 1e3 + (double) t.tv_nsec * 1e-6;
}

double msSince(double t)
{
    return threadMs() - t;
}

} // namespace

int run(int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const int iterations = argc > 1 ? juce::jmax(1, std::atoi(argv[1])) : 50;

    platform::FakeHidBackend none;
    HidDevices noDevices(none, false);
    auto source = largeTree(noDevices);
    Capture capture(source);
    capture.sendFullSyncCallback();
    const auto message = capture.last;

    // Bare: the synchroniser's apply into a new mirror that replaces the last one, nothing bound.
    juce::ValueTree mirror;
    juce::ValueTreeSynchroniser::applyChange(mirror, message.getData(), message.getSize(), nullptr);

    // The strict reading that every received message passes before it is applied (part of
    // the bound figure below).
    double check = 0.0;
    for (int i = 0; i < iterations; ++i)
    {
        const auto t = threadMs();
        if (! SyncChange::read(message.getData(), message.getSize()))
        {
            std::printf("the full sync was refused\n");
            return 1;
        }
        check += msSince(t);
    }

    // Bound: the application's client with both console models and the engine's views.
    SyncMultiClient client;
    auto link = std::make_shared<Silent>();
    client.addConnection(link);
    link->onConnected();
    Bravix bravix(client, {}, 0, noDevices);
    Vocalo vocalo(client, {}, 0, noDevices);
    ConsoleViews views(client);

    const auto fullSync = [&]
    {
        link->onMessage(message);
        client.dispatchPendingMessages();
    };
    // The first sync also builds every bridge; the ones after it are what a console's resync costs.
    const auto t0 = threadMs();
    bravix.fullSync.set(true);
    vocalo.fullSync.set(true);
    fullSync();
    const double first = msSince(t0);

    // A resync and a bare apply take turns, one of each a round; each checks its tree.
    const auto boundSide = [&]() -> double {
        const auto t = threadMs();
        fullSync();
        const double ms = msSince(t);
        return client.tree.getNumChildren() == source.getNumChildren() && views.soundPads->size() > 0 ? ms : -1;
    };
    const auto bareSide = [&]() -> double {
        const auto t = threadMs();
        juce::ValueTree fresh;
        juce::ValueTreeSynchroniser::applyChange(fresh, message.getData(), message.getSize(), nullptr);
        mirror = fresh;
        const double ms = msSince(t);
        return mirror.isEquivalentTo(source) ? ms : -1;
    };
    const auto r = bench::interleave(iterations, boundSide, bareSide);

    std::printf("tree: %d root children, full-sync message %zu bytes\n", source.getNumChildren(), message.getSize());
    std::printf("pads %zu, presets %zu, shows %zu\n", views.soundPads->size(), views.fxPresets->size(), views.shows->size());
    std::printf("strict read of the message (SyncChange): %6.3f ms\n", check / iterations);
    std::printf("first full sync, bridges built:        %8.3f ms\n", first);
    bench::Outcome outcome;
    outcome.judge("full sync, every property rebound, vs bare apply", r, 2.0, 1.0, "ms");
    return outcome.exitCode();
}

const bench::Registration registration("console_tree", run);

} // namespace bench_console_tree
