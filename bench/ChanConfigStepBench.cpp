// One channel step of the large console's channel configuration dialog, shown: "Next channel"
// moves the panel to the next channel, the panel and its source setup tab bind that channel's
// views again (channel, source, colour swatch and selector, the tab's channel and source), and
// what the step asked to have repainted is painted, as a window would, into an image of the
// panel's size that keeps the earlier steps' pixels (a window's backing). Beside it, the same views retargeted to the
// same channels with no page bound: a channel view and its source's view for the panel and for
// the tab, the swatch's colour, the selector's channel source and colour.
//
// Both sides step over the nine channels of the same console (the tests' bridged console,
// channel c on source c, at the other end of a session's tree client), each on a link of its
// own, in processor time of the message thread, in interleaved rounds whose median ratio counts.
// Each turn checks its result: the dialog's channel, the panel's and the tab's bound sources
// and the retargeted views' sources must be those of the channel stepped to.
//
// Not shipped; run by hand (a display is given, bench/README.md):  bench_chan_config_step [steps] [rounds]
// (default 90 steps a turn, 7 rounds). Target: the dialog at most 2 x the bare views' processor
// time; exit code 2 when it is missed, 1 when a check fails.
#include "Benches.h"
#include "console/ConsoleDomains.h"
#include "BenchTiming.h"

#include "console/SvIds.h"
#include "session/ChannelInputState.h"

#include "support/RepaintRecorder.h"
#include "ui/console/channel_config/ChanConfigRig.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace bench_chan_config_step {

namespace {

double threadSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1e-9;
}

// The source of channel `c` as the console holds it (the rig puts channel c on source c).
int sourceOf(SyncMultiClient& client, int c)
{
    return (int) getChildOfTypeAt(client.tree, SvIds::CHANNEL, c)[SvIds::channelInputSource];
}

// The views a step binds, held as the page holds them until the next step replaces them.
struct BareViews
{
    std::shared_ptr<SvSyncTypes::Channel> panelChannel, tabChannel;
    std::shared_ptr<ChannelInputState> panelSource, tabSource;
    std::unique_ptr<SyncProperty<InputSourceType>> selectorChannel;
    std::unique_ptr<SyncProperty<juce::Colour>> selectorColour;
    juce::Colour swatch;

    void retarget(SyncMultiClient& client, int c)
    {
        const auto sourceIndex = [](int s) { return s >= 0 && s <= 15 ? s : -1; };
        panelChannel.reset();
        panelSource.reset();
        panelChannel = std::make_shared<SvSyncTypes::Channel>(client, c);
        panelSource = std::make_shared<ChannelInputState>(client, sourceIndex((int) panelChannel->channelInputSource.get()));
        {
            SyncProperty<InputSourceType> source(client, c, SyncPath { SvIds::CHANNEL }, SvIds::channelInputSource,
                                                 ConsoleDomains::channelInputSource, InputSourceType::none);
            SyncProperty<juce::Colour> colour(client, sourceIndex((int) source.get()), SyncPath { SvIds::INPUTSOURCE },
                                              SvIds::inputColour, ConsoleDomains::inputColour, juce::Colour());
            swatch = colour.get();
        }
        selectorChannel = std::make_unique<SyncProperty<InputSourceType>>(
            client, c, SyncPath { SvIds::CHANNEL }, SvIds::channelInputSource, ConsoleDomains::channelInputSource,
            InputSourceType::none);
        selectorColour = std::make_unique<SyncProperty<juce::Colour>>(
            client, sourceIndex((int) selectorChannel->get()), SyncPath { SvIds::INPUTSOURCE }, SvIds::inputColour,
            ConsoleDomains::inputColour, juce::Colour());
        tabChannel.reset();
        tabSource.reset();
        tabChannel = std::make_shared<SvSyncTypes::Channel>(client, c);
        tabSource = std::make_shared<ChannelInputState>(client, sourceIndex((int) tabChannel->channelInputSource.get()));
    }
};

} // namespace

int run(int argc, char** argv)
{
    const int steps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 90;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    juce::ScopedJuceInitialiser_GUI gui;
    bench::Outcome outcome;

    // The dialog on a large console of its own, shown on channel 0; the bare views on another.
    tessiv::test::ChanConfigRig dialogRig, bareRig;
    if (! dialogRig.synced || ! bareRig.synced)
    {
        std::fprintf(stderr, "the console links did not come up\n");
        return bench::runFailed;
    }
    dialogRig.plug(0x30, tessiv::test::large);
    auto& dialog = *dialogRig.dialog;
    auto& panel = *dialog.bravixContent;
    if (dialog.ShownContent() != &panel)
    {
        std::fprintf(stderr, "the dialog does not show the large console's panel\n");
        return bench::runFailed;
    }
    dialog.channelIndex.set(0);
    dialog.setVisible(true);
    juce::Image picture(juce::Image::RGB, panel.getWidth(), panel.getHeight(), true);
    auto* repaints = new tessiv::test::RepaintRecorder();
    panel.setCachedComponentImage(repaints);
    repaints->paintInto(picture, panel);
    const bool listAreas = std::getenv("TESSIV_BENCH_LIST_REPAINTS") != nullptr;

    int dialogChannel = 0;
    const auto dialogTurn = [&]() -> double {
        bool agrees = true;
        const double start = threadSeconds();
        for (int n = 0; n < steps; ++n)
        {
            panel.SelectNextChannel();
            dialogChannel = (dialogChannel + 1) % 9;
            if (listAreas)
            {
                std::fprintf(stderr, "step to %d:%s", dialogChannel, repaints->all ? " all" : "");
                for (const auto& r : repaints->areas)
                    std::fprintf(stderr, " %s", r.toString().toRawUTF8());
                std::fprintf(stderr, "\n");
            }
            repaints->paintInto(picture, panel);
            const int s = sourceOf(dialogRig.client, dialogChannel);
            agrees = agrees && dialog.channelIndex.get() == dialogChannel && panel.channel != nullptr
                     && (int) panel.channel->channelInputSource.get() == s
                     && dialog.bravixSourceSetup->channelView != nullptr
                     && (int) dialog.bravixSourceSetup->channelView->channelInputSource.get() == s;
        }
        const double seconds = threadSeconds() - start;
        // The selected channel's write to the console, outside the time.
        tessiv::test::pumpMessages(5);
        return agrees ? seconds : -1.0;
    };

    BareViews bare;
    int bareChannel = 0;
    bare.retarget(bareRig.client, 0);
    const auto bareTurn = [&]() -> double {
        bool agrees = true;
        const double start = threadSeconds();
        for (int n = 0; n < steps; ++n)
        {
            bareChannel = (bareChannel + 1) % 9;
            bare.retarget(bareRig.client, bareChannel);
            const int s = sourceOf(bareRig.client, bareChannel);
            agrees = agrees && (int) bare.panelChannel->channelInputSource.get() == s
                     && (int) bare.tabChannel->channelInputSource.get() == s && (int) bare.selectorChannel->get() == s;
        }
        const double seconds = threadSeconds() - start;
        tessiv::test::pumpMessages(5);
        return agrees ? seconds : -1.0;
    };

    const auto stepRounds = bench::interleave(rounds, dialogTurn, bareTurn);
    if (! stepRounds.ok)
        outcome.fail("a turn ended on the wrong channel or source");
    if (dialogRig.consoleValue(SvIds::SYSTEM, 0, SvIds::systemChannelSelected).toString() != juce::String(dialogChannel))
        outcome.fail("the console did not receive the selected channel");
    const juce::String what = juce::String(steps) + " channel steps, dialog shown vs bare views";
    outcome.judge(what.toRawUTF8(), stepRounds, 2.0, 1e3, "ms");
    return outcome.exitCode();
}

const bench::Registration registration("chan_config_step", run);

} // namespace bench_chan_config_step
