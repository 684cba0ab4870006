// A relink of the console pages' property engine (every link of the selected channel, its
// source, the hosted device's channel and the equaliser modes undone and made again against a
// large console's session record) beside the same number of bare chain() calls with a
// connection list, made and undone.
//
// Not shipped; run by hand:  bench_property_engine [iterations]   (default 2000).
// Target: a relink costs at most 1.5 × the bare links (median wall time).
#include "Benches.h"
#include "BenchTiming.h"
#include "console/SvIds.h"
#include "session/TessivPropertyEngine.h"
#include "session/TessivSession.h"
#include "videoconsole/model/PropertyLinks.h"

#include "support/SessionRig.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace bench_property_engine {

using namespace tessiv::test;

namespace {

juce::ValueTree benchConsoleTree()
{
    juce::ValueTree root(SvIds::Sonvex);
    juce::ValueTree system(SvIds::SYSTEM);
    system.setProperty(SvIds::systemChannelSelected, 3, nullptr);
    root.appendChild(system, nullptr);
    for (int c = 0; c < 10; ++c)
    {
        juce::ValueTree channel(SvIds::CHANNEL);
        channel.setProperty(SvIds::channelInputSource, c == 3 ? 9 : c, nullptr);
        root.appendChild(channel, nullptr);
    }
    for (int s = 0; s < 16; ++s)
        root.appendChild(juce::ValueTree(SvIds::INPUTSOURCE), nullptr);
    for (int m = 0; m < 160; ++m)
        root.appendChild(juce::ValueTree(SvIds::MIX), nullptr);
    return root;
}

} // namespace

int run(int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const int iterations = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;

    SessionRig rig;
    auto session = rig.make();
    const int id = rig.bus.plug({ 48, "BENCH-CONSOLE" });
    rig.hid.Scan();
    const BaseSessionInfo::UID console(BaseSessionInfo::Bravix, (std::uint32_t) id);
    auto& record = session->FindDevice(console).info.bravixInfo;
    if (session->FindDevice(console).info.uid != console)
    {
        std::fprintf(stderr, "the console was not registered\n");
        return 1;
    }

    SyncMultiClient client;
    client.tree = benchConsoleTree();
    Property_Base<BaseSessionInfo::UID> currentDevice { console };
    TessivPropertyEngine engine(client, *session, currentDevice);
    const std::size_t chains = engine.links.size() / 2;
    if (chains == 0 || engine.selectedChannel.get() != 3)
    {
        std::fprintf(stderr, "the engine linked nothing\n");
        return 1;
    }

    std::vector<std::unique_ptr<Property_Base<float>>> from, to;
    for (std::size_t i = 0; i < chains; ++i)
    {
        from.push_back(std::make_unique<Property_Base<float>>((float) i));
        to.push_back(std::make_unique<Property_Base<float>>(0.0f));
    }
    ConnectionList bare;

    // A relink and the bare links take turns, one of each a round; each turn checks its links.
    int depth = 0;
    const auto relink = [&]() -> double {
        const auto start = std::chrono::steady_clock::now();
        engine.links.clear();
        engine.RefreshBravixChannel();
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        depth = depth % 50 + 1;
        engine.channelProcessing.dsp.depth.set((float) depth);
        return engine.links.size() / 2 == chains && record.channels[3].dsp.depth.get() == (float) depth ? us : -1;
    };
    float value = 0;
    const auto floor = [&]() -> double {
        const auto start = std::chrono::steady_clock::now();
        bare.clear();
        for (std::size_t i = 0; i < chains; ++i)
            chain(*from[i], *to[i], &bare);
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        value += 1;
        from.back()->set(value);
        return bare.size() == 2 * chains && to.back()->get() == value ? us : -1;
    };
    const auto r = bench::interleave(iterations, relink, floor);
    bench::Outcome outcome;
    std::printf("engine relink, %zu links, beside as many bare chain() calls\n", chains);
    outcome.judge("relink vs bare links", r, 1.5, 1.0, "us");
    return outcome.exitCode();
}

const bench::Registration registration("property_engine", run);

} // namespace bench_property_engine
