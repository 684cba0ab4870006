// The console audio setup page of the large console against its console tree, two comparisons:
//
//  - a burst of 100 channel-source changes (the channels take the sources in turn), with the
//    page built and the message loop pumped until the page's views hold the last value, beside
//    the same burst on a tree whose properties the page binds (nine channels, sixteen input
//    sources) each have one empty listener and nothing else;
//  - 100 channel exchanges (SwapChannels, channels 7 and 2 back and forth), beside writing the
//    same values directly through bound properties.
//
// Each side runs on a console link of its own (the tests' loopback console), in processor time
// of the message thread, in interleaved rounds whose median ratio counts. Each turn checks its
// result: the views hold the burst's last sources; after the exchanges both channels hold what
// an even number of exchanges leaves.
//
// Not shipped; run by hand:  bench_console_audio_setup [rounds]   (default 7 rounds).
// Targets: the burst at most 3 x, the exchanges at most 1.5 x; exit code 2 when one is missed,
// 1 when a check fails.
#include "Benches.h"
#include "console/ConsoleDomains.h"
#include "BenchTiming.h"
#include "console/Channel.h"
#include "console/DeviceViews.h"
#include "console/EffectsParameters.h"
#include "ui/console/audio_setup/AudioSetupPanel.h"
#include "ui/console/audio_setup/InputSourceRules.h"
#include "ui/kit/TextTable.h"

#include "support/LoopbackConsole.h"
#include "support/MessageLoop.h"
#include "support/SessionRig.h"

#include <time.h>

#include <cstdio>

namespace bench_console_audio_setup {

namespace {

double threadSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1e-9;
}

// A session whose tree client mirrors a console with nine channels, sixteen sources, nine
// effect sets and nine faders.
struct Link
{
    Link()
    {
        auto& s = console.state;
        for (int i = 0; i < 9; ++i)
            s.appendChild(juce::ValueTree("CHANNEL").setProperty("channelInputSource", -1, nullptr), nullptr);
        for (int k = 0; k < 16; ++k)
            s.appendChild(juce::ValueTree("INPUTSOURCE").setProperty("inputColour", "ff000000", nullptr), nullptr);
        for (int i = 0; i < 9; ++i)
            s.appendChild(juce::ValueTree("EFFECTS_PARAMETERS"), nullptr);
        juce::ValueTree faders("PHYSICALINTERFACE");
        for (int i = 0; i < 9; ++i)
            faders.appendChild(juce::ValueTree("FADER").setProperty("faderLevel", 10 * i, nullptr), nullptr);
        s.appendChild(faders, nullptr);
        s.appendChild(juce::ValueTree("OUTPUT").setProperty("outputMultiMode", 0, nullptr), nullptr);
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

// Listens and does nothing.
template <typename T>
struct Empty : SyncPropertyBase<T>::Listener
{
    void valueChanged(SyncPropertyBase<T>&) override {}
};

constexpr int burst = 100;

// Source of channel i after change n of the burst.
int burstSource(int n) { return (n * 5 + 3) % 16; }

void applyBurst(SyncMultiClient& client)
{
    for (int n = 0; n < burst; ++n)
        getChildOfTypeAt(client.tree, "CHANNEL", n % 9).setProperty("channelInputSource", burstSource(n), nullptr);
}

bool burstArrived(std::vector<std::unique_ptr<SvSyncTypes::Channel>>& channels)
{
    for (int i = 0; i < 9; ++i)
    {
        int last = -1;
        for (int n = 0; n < burst; ++n)
            if (n % 9 == i)
                last = burstSource(n);
        if ((int) channels[(std::size_t) i]->channelInputSource.get() != last)
            return false;
    }
    return true;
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
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    juce::ScopedJuceInitialiser_GUI gui;
    installTextTable();
    bench::Outcome outcome;

    // ---- The burst
    Link pageLink, bareLink;
    if (! pageLink.synced || ! bareLink.synced)
    {
        std::fprintf(stderr, "the console links did not come up\n");
        return bench::runFailed;
    }
    Property_Base<bool> accessible { true };
    sigslot::signal_st<int> configure;
    SvSyncTypes::Output output(pageLink.client());
    AudioSetupPanelBravix page(pageLink.client(), accessible, output);
    page.AddStripsAndSources(configure);
    page.setSize(1000, 760);

    std::vector<std::unique_ptr<SvSyncTypes::Channel>> bareChannels;
    std::vector<std::unique_ptr<ChannelInputState>> bareSources;
    Empty<InputSourceType> sourceListener;
    Empty<InputModeType> typeListener;
    Empty<juce::Colour> colourListener;
    for (int i = 0; i < 9; ++i)
    {
        bareChannels.push_back(std::make_unique<SvSyncTypes::Channel>(bareLink.client(), i));
        bareChannels.back()->channelInputSource.addListener(&sourceListener);
    }
    for (int k = 0; k < 16; ++k)
    {
        bareSources.push_back(std::make_unique<ChannelInputState>(bareLink.client(), k));
        bareSources.back()->inputType.addListener(&typeListener);
        bareSources.back()->inputColour.addListener(&colourListener);
    }

    const auto timeBurst = [](SyncMultiClient& client, std::vector<std::unique_ptr<SvSyncTypes::Channel>>& views) {
        resetSources(client);
        const double start = threadSeconds();
        applyBurst(client);
        const bool arrived = tessiv::test::pumpUntil([&] { return burstArrived(views); });
        const double seconds = threadSeconds() - start;
        return arrived ? seconds : -1.0;
    };
    const auto burstRounds = bench::interleave(
        rounds, [&] { return timeBurst(pageLink.client(), page.channels); },
        [&] { return timeBurst(bareLink.client(), bareChannels); });
    outcome.judge("100 channel-source changes, page vs empty listeners", burstRounds, 3.0, 1e3, "ms");

    // ---- The exchanges
    Link swapLink, directLink;
    if (! swapLink.synced || ! directLink.synced)
    {
        std::fprintf(stderr, "the console links did not come up\n");
        return bench::runFailed;
    }
    const auto prepare = [](SyncMultiClient& client) {
        SvSyncTypes::Channel a(client, 7), b(client, 2);
        a.channelInputSource.set(InputSourceType::Bluetooth);
        b.channelInputSource.set(InputSourceType::COMBO1);
        a.channelDepth.set(0.25f);
        b.channelDepth.set(0.75f);
    };
    prepare(swapLink.client());
    prepare(directLink.client());
    constexpr int exchanges = 100;
    const auto settled = [](SyncMultiClient& client) {
        SvSyncTypes::Channel a(client, 7), b(client, 2);
        return a.channelInputSource.get() == InputSourceType::Bluetooth && b.channelInputSource.get() == InputSourceType::COMBO1
               && a.channelDepth.get() == 0.25f && b.channelDepth.get() == 0.75f;
    };
    const auto timeSwaps = [&]() -> double {
        const double start = threadSeconds();
        for (int n = 0; n < exchanges; ++n)
            SwapChannels(swapLink.client(), n % 2 == 0 ? 7 : 2, n % 2 == 0 ? 2 : 7);
        const double seconds = threadSeconds() - start;
        return settled(swapLink.client()) ? seconds : -1.0;
    };
    // The same values written through properties bound once: every member of both channels and
    // both effect sets, the sources and the two faders, exchanged by hand.
    SvSyncTypes::Channel directA(directLink.client(), 7), directB(directLink.client(), 2);
    SvSyncEffects::EffectsParameters<false> effectsA(directLink.client(), { "EFFECTS_PARAMETERS" }, 7, 7);
    SvSyncEffects::EffectsParameters<false> effectsB(directLink.client(), { "EFFECTS_PARAMETERS" }, 2, 2);
    SyncProperty<int> faderA(directLink.client(), 7, { "PHYSICALINTERFACE", "FADER" }, "faderLevel",
                             ConsoleDomains::faderLevel, 0);
    SyncProperty<int> faderB(directLink.client(), 2, { "PHYSICALINTERFACE", "FADER" }, "faderLevel",
                             ConsoleDomains::faderLevel, 0);
    const auto swapDirect = [](SyncAddress* x, SyncAddress* y) {
        if (auto* bx = dynamic_cast<SyncProperty<bool>*>(x))
        {
            auto* by = dynamic_cast<SyncProperty<bool>*>(y);
            const bool v = bx->get();
            bx->set(by->get());
            by->set(v);
        }
        else if (auto* ix = dynamic_cast<SyncProperty<int>*>(x))
        {
            auto* iy = dynamic_cast<SyncProperty<int>*>(y);
            const int v = ix->get();
            ix->set(iy->get());
            iy->set(v);
        }
        else if (auto* fx = dynamic_cast<SyncProperty<float>*>(x))
        {
            auto* fy = dynamic_cast<SyncProperty<float>*>(y);
            const float v = fx->get();
            fx->set(fy->get());
            fy->set(v);
        }
        else if (auto* sx = dynamic_cast<SyncProperty<InputSourceType>*>(x))
        {
            auto* sy = dynamic_cast<SyncProperty<InputSourceType>*>(y);
            const auto v = sx->get();
            sx->set(sy->get());
            sy->set(v);
        }
    };
    const auto timeDirect = [&]() -> double {
        const double start = threadSeconds();
        for (int n = 0; n < exchanges; ++n)
        {
            const auto ma = directA.members(), mb = directB.members();
            for (std::size_t i = 0; i < ma.size(); ++i)
                swapDirect(ma[i], mb[i]);
            const auto ea = effectsA.members(), eb = effectsB.members();
            for (std::size_t i = 0; i < ea.size(); ++i)
                swapDirect(ea[i], eb[i]);
            faderA.set(faderB.get());
        }
        const double seconds = threadSeconds() - start;
        return settled(directLink.client()) ? seconds : -1.0;
    };
    const auto swapRounds = bench::interleave(rounds, timeSwaps, timeDirect);
    outcome.judge("100 channel exchanges vs direct writes", swapRounds, 1.5, 1e3, "ms");
    return outcome.exitCode();
}

const bench::Registration registration("console_audio_setup", run);

} // namespace bench_console_audio_setup
