// A relink of the console pages' property engine (every link of the selected channel, its
// source, the hosted device's channel and the equaliser modes undone and made again against a
// large console's session record) beside the same number of bare chain() calls with a
// connection list, made and undone.
//
// Not shipped; run by hand:  bench_property_engine [iterations]   (default 2000).
// Target: a relink costs at most 1.5 × the bare links (median wall time).
#include "Benches.h"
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

template <typename F>
double medianUsOf(int iterations, F&& run)
{
    std::vector<double> times;
    for (int i = 0; i < iterations; ++i)
    {
        const auto start = std::chrono::steady_clock::now();
        run();
        times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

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

    const double relink = medianUsOf(iterations, [&] {
        engine.links.clear();
        engine.RefreshBravixChannel();
    });
    engine.channelProcessing.dsp.depth.set(41);
    if (engine.links.size() / 2 != chains || record.channels[3].dsp.depth.get() != 41)
    {
        std::fprintf(stderr, "the relink did not link the console's record again\n");
        return 1;
    }

    std::vector<std::unique_ptr<Property_Base<float>>> from, to;
    for (std::size_t i = 0; i < chains; ++i)
    {
        from.push_back(std::make_unique<Property_Base<float>>((float) i));
        to.push_back(std::make_unique<Property_Base<float>>(0.0f));
    }
    ConnectionList bare;
    const double floor = medianUsOf(iterations, [&] {
        bare.clear();
        for (std::size_t i = 0; i < chains; ++i)
            chain(*from[i], *to[i], &bare);
    });
    if (bare.size() != 2 * chains || to.back()->get() != (float) (chains - 1))
    {
        std::fprintf(stderr, "the bare links did not link\n");
        return 1;
    }

    const double ratio = relink / floor;
    std::printf("engine relink (%zu links): %.2f us; %zu bare chain() calls: %.2f us; ratio %.2f "
                "(target at most 1.50) %s\n",
                chains, relink, chains, floor, ratio, ratio <= 1.5 ? "ok" : "ABOVE TARGET");
    return ratio <= 1.5 ? 0 : 2;
}

const bench::Registration registration("property_engine", run);

} // namespace bench_property_engine
