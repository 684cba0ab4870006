// The console routing page against its console tree: a burst of 100 channel-source changes (the
// channels take sources in turn) with the page active on a custom mix, its nine strips binding
// again to each new source's mix node, beside the same burst on a tree whose nine channel
// sources each have one empty listener and nothing else. The message loop is pumped until the
// views hold the last value.
//
// Each side runs on a console link of its own (the tests' loopback console), in processor time
// of the message thread, in interleaved rounds whose median ratio counts. A round times eight
// bursts of each side (the sources set back, and the loop pumped, between bursts untimed). Each
// burst checks that the views hold the burst's last sources and, on the page's side, that every
// strip's fader shows the level of its new source's node.
//
// Not shipped; run by hand:  bench_console_routing [rounds [bursts a round]]   (default 31, 8).
// A burst is a millisecond of work or less (both sides reach their views without a turn of the
// message loop), most of it setting the tree's properties and posting their changes to the link,
// which the bare side does too. One burst a round spread from 1.5 to 6.5 times on two loaded
// cores, and seven such rounds' median moved by a fifth from run to run (31 gave 2.25 to 2.98
// against 3); eight a round spread 2.0 to 3.3, medians 2.35 to 2.46.
// Target: at most 3 x; exit code 2 when it is missed, 1 when a check fails.
#include "Benches.h"
#include "console/ConsoleDomains.h"
#include "BenchTiming.h"
#include "console/SvIds.h"
#include "ui/console/config/RoutingConfig.h"
#include "ui/kit/TextTable.h"

#include "support/LoopbackConsole.h"
#include "support/MessageLoop.h"
#include "support/SessionRig.h"

#include <time.h>

#include <cmath>
#include <cstdio>

namespace bench_console_routing {

namespace {

double threadSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1e-9;
}

// The level MIX [i] holds: i / 200.
float levelOf(int i)
{
    return (float) i / 200.0f;
}

// A session whose tree client mirrors a console with nine channels, sixteen sources, ten
// output mixes (all custom) and the 160 mix nodes.
struct Link
{
    Link()
    {
        auto& s = console.state;
        for (int i = 0; i < 10; ++i)
            s.appendChild(juce::ValueTree("MIXMINUSES").setProperty("outputMixMinus", 2, nullptr), nullptr);
        for (int i = 0; i < 9; ++i)
            s.appendChild(juce::ValueTree("CHANNEL").setProperty("channelInputSource", -1, nullptr), nullptr);
        for (int k = 0; k < 16; ++k)
            s.appendChild(juce::ValueTree("INPUTSOURCE").setProperty("inputType", 0, nullptr), nullptr);
        for (int i = 0; i < 160; ++i)
            s.appendChild(juce::ValueTree("MIX")
                              .setProperty("mixLevelWithAnchor", juce::String(levelOf(i)) + "|0.5", nullptr)
                              .setProperty("mixLink", false, nullptr)
                              .setProperty("mixDisabled", false, nullptr),
                          nullptr);
        console.connect();
        synced = tessiv::test::pumpUntil([this] { return client().synced && client().tree.isValid(); });
    }

    SyncMultiClient& client() { return *session->syncClient; }

    tessiv::test::SessionRig rig;
    platform::FakeHidBackend backend;
    HidDevices hid { backend, false };
    std::unique_ptr<TessivSession> session = rig.make(hid);
    tessiv::test::LoopbackConsole console { *session->syncClient };
    bool synced = false;
};

struct Empty : SyncPropertyBase<InputSourceType>::Listener
{
    void valueChanged(SyncPropertyBase<InputSourceType>&) override {}
};

constexpr int burst = 100;

int burstSource(int n) { return (n * 5 + 3) % 16; }

int lastSourceOf(int channel)
{
    int last = -1;
    for (int n = 0; n < burst; ++n)
        if (n % 9 == channel)
            last = burstSource(n);
    return last;
}

void applyBurst(SyncMultiClient& client)
{
    for (int n = 0; n < burst; ++n)
        getChildOfTypeAt(client.tree, "CHANNEL", n % 9).setProperty("channelInputSource", burstSource(n), nullptr);
}

void resetSources(SyncMultiClient& client)
{
    for (int i = 0; i < 9; ++i)
        getChildOfTypeAt(client.tree, "CHANNEL", i).setProperty("channelInputSource", -1, nullptr);
    tessiv::test::pumpMessages(5);
}

} // namespace

int run(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 31;
    const int burstsPerRound = argc > 2 ? std::max(1, std::atoi(argv[2])) : 8;
    juce::ScopedJuceInitialiser_GUI gui;
    installTextTable();
    bench::Outcome outcome;

    Link pageLink, bareLink;
    if (! pageLink.synced || ! bareLink.synced)
    {
        std::fprintf(stderr, "the console links did not come up\n");
        return bench::runFailed;
    }
    Property_Base<BaseSessionInfo::UID> currentDevice { BaseSessionInfo::UID() };
    Property_Base<MixType> mixType { MixType::Usb1MainMix };
    RoutingConfig page(pageLink.client(), currentDevice, pageLink.hid, mixType);
    page.setSize(760, 447);
    page.active.set(true);
    auto& strips = page.mixesPanel->strips;

    std::vector<std::unique_ptr<SyncProperty<InputSourceType>>> bare;
    Empty listener;
    for (int i = 0; i < 9; ++i)
    {
        bare.push_back(std::make_unique<SyncProperty<InputSourceType>>(
            bareLink.client(), i, SyncPath { SvIds::CHANNEL }, SvIds::channelInputSource,
            ConsoleDomains::channelInputSource, InputSourceType::none));
        bare.back()->addListener(&listener);
    }

    const auto pageArrived = [&] {
        for (int i = 0; i < 9; ++i)
        {
            const int s = lastSourceOf(i);
            if (strips[i]->source() != s || std::abs(strips[i]->fader.level.get() - levelOf(s * 10 + 7)) > 1e-4f)
                return false;
        }
        return true;
    };
    const auto bareArrived = [&] {
        for (int i = 0; i < 9; ++i)
            if ((int) bare[(size_t) i]->get() != lastSourceOf(i))
                return false;
        return true;
    };
    const auto timeBursts = [burstsPerRound](SyncMultiClient& client, const std::function<bool()>& arrived) {
        double seconds = 0;
        for (int k = 0; k < burstsPerRound; ++k)
        {
            resetSources(client);
            const double start = threadSeconds();
            applyBurst(client);
            if (! tessiv::test::pumpUntil(arrived))
                return -1.0;
            seconds += threadSeconds() - start;
        }
        return seconds / burstsPerRound;
    };
    const auto burstRounds = bench::interleave(
        rounds, [&] { return timeBursts(pageLink.client(), pageArrived); },
        [&] { return timeBursts(bareLink.client(), bareArrived); });
    outcome.judge("100 channel-source changes, routing page on a custom mix vs empty listeners", burstRounds, 3.0, 1e3,
                  "ms");
    return outcome.exitCode();
}

const bench::Registration registration("console_routing", run);

} // namespace bench_console_routing
