// The channel processing editor's display after each of 1000 console changes, the first half of
// the compressor's threshold with the compressor on show, the second of the equaliser's mid gain
// with the equaliser on show: a change reaches the record, the editor's panel and mirrors pass it to
// the graph, and the display area of the rack page is painted. Beside it, the same graph alone
// fed the same values and painted on the same black display. The two pictures are compared
// pixel for pixel after every round.
//
// Not shipped; run by hand:  bench_channel_rack [changes] [rounds]   (default 1000 changes of
// each side, 5 rounds). Target: the rack page at most 1.3 x the graphs alone; exit code 2 when it
// is missed, 1 when the pictures differ.
#include "Benches.h"
#include "BenchTiming.h"
#include "ui/console/processing/ChannelProcessorComp.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace bench_channel_rack {

namespace {

double rackThreadSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1e-9;
}

const juce::Colour rackFace(0xffd4d7d6u);

// The i-th change: a compressor threshold, or a mid-band gain.
float changeValue(int i, bool compressor)
{
    return compressor ? -50.0f + (float) (i % 40) : -10.0f + (float) (i % 20);
}

bool samePicture(const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                return false;
    return true;
}

} // namespace

int run(int argc, char** argv)
{
    const int changes = argc > 1 ? std::max(2, std::atoi(argv[1])) : 1000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    juce::ScopedJuceInitialiser_GUI juce;

    SyncMultiClient client;
    Property_Base<ChannelProcessorType> selected { ChannelProcessorType::none };
    Property_Base<int> channelIndex { 2 };
    sigslot::signal_st<> pressed;
    Property_Base<bool> stereo { false }, hostedChannel { false }, available { false }, hpf60 { false };
    GUIInfo guiInfo;
    ProcessingProperties channel, hosted;
    auto c = channel.fx.compressor.get();
    c = { 2, {}, false, -20.0f, 3.0f, 1.0f, 50.0f, 2.0f, true };
    channel.fx.compressor.set(c);
    channel.eq.on.set(true);
    channel.eq.midOn.set(true);
    channel.eq.lowOn.set(true);

    ChannelProcessorComp editor(selected, client, channelIndex, pressed, stereo, guiInfo, hostedChannel, channel, hosted,
                                available, hpf60);
    editor.setSize(760, 335);
    const auto display = editor.displayBox;

    // The other side: the two graphs alone, fed as the editor feeds them.
    CompressorGraph compressor(juce::Colour(0xffbdff00u));
    EqGraph eq(juce::Colour(0xffbdff00u));
    compressor.showLevelDot = false;
    for (juce::Component* g : { (juce::Component*) &compressor, (juce::Component*) &eq })
        g->setSize(display.getWidth(), display.getHeight());
    const auto feedAlone = [&] {
        const auto p = channel.fx.compressor.get();
        compressor.threshold.set(p.threshold);
        compressor.ratio.set(p.ratio);
        compressor.makeupGain.set(p.gain);
        eq.lowEnabled.set(channel.eq.lowOn.get());
        eq.lowFrequency.set(channel.eq.lowShelf.get());
        eq.lowQ.set(channel.eq.lowQ.get());
        eq.lowGain.set(channel.eq.lowGain.get());
        eq.midEnabled.set(channel.eq.midOn.get());
        eq.midFrequency.set(channel.eq.midBell.get());
        eq.midQ.set(channel.eq.midQ.get());
        eq.midGain.set(channel.eq.midGain.get());
        eq.highEnabled.set(channel.eq.highOn.get());
        eq.highFrequency.set(channel.eq.highBell.get());
        eq.highQ.set(channel.eq.highQ.get());
        eq.highGain.set(channel.eq.highGain.get());
    };

    juce::Image ours(juce::Image::ARGB, display.getWidth(), display.getHeight(), true, juce::SoftwareImageType());
    juce::Image theirs(juce::Image::ARGB, display.getWidth(), display.getHeight(), true, juce::SoftwareImageType());

    // Applies change i as the console would and paints the rack page's display.
    const auto rackChange = [&](int i) {
        if (i < changes / 2)
        {
            if (i == 0)
                selected.set(ChannelProcessorType::compressor);
            auto p = channel.fx.compressor.get();
            p.threshold = changeValue(i, true);
            channel.fx.compressor.set(p);
        }
        else
        {
            if (i == changes / 2)
                selected.set(ChannelProcessorType::equaliser);
            channel.eq.midGain.set(changeValue(i, false));
        }
        juce::Graphics g(ours);
        g.setOrigin(-display.getPosition());
        g.reduceClipRegion(display);
        editor.paintEntireComponent(g, false);
    };
    // The same change given to the graph alone, painted on the same display.
    const auto aloneChange = [&](int i) {
        const bool first = i < changes / 2;
        if (first)
            compressor.threshold.set(changeValue(i, true));
        else
            eq.midGain.set(changeValue(i, false));
        juce::Graphics g(theirs);
        g.setColour(rackFace);
        g.fillAll();
        g.setColour(juce::Colours::black);
        g.fillRoundedRectangle(theirs.getBounds().toFloat(), 7.0f);
        (first ? (juce::Component&) compressor : (juce::Component&) eq).paintEntireComponent(g, false);
    };
    const auto oursRound = [&] {
        const double before = rackThreadSeconds();
        for (int i = 0; i < changes; ++i)
            rackChange(i);
        return rackThreadSeconds() - before;
    };
    const auto aloneRound = [&] {
        const double before = rackThreadSeconds();
        for (int i = 0; i < changes; ++i)
            aloneChange(i);
        return rackThreadSeconds() - before;
    };

    bench::Outcome outcome;
    feedAlone();
    rackChange(0);
    aloneChange(0);
    if (! samePicture(ours, theirs))
    {
        outcome.fail("the rack page's display and the compressor graph alone draw the same picture");
        return outcome.exitCode();
    }
    // One untimed round of each, so that both pictures show the last change from here on.
    oursRound();
    aloneRound();
    if (! samePicture(ours, theirs))
    {
        outcome.fail("the rack page's display and the equaliser graph alone draw the same picture");
        return outcome.exitCode();
    }
    const auto checked = [&](auto side) {
        return [&, side] {
            const double cpu = side();
            return samePicture(ours, theirs) ? cpu : -1.0;
        };
    };
    const auto r = bench::interleave(rounds, checked(oursRound), checked(aloneRound));
    outcome.judge("channel rack after a console change / graphs alone", r, 1.3, 1e3, "ms");
    return outcome.exitCode();
}

const bench::Registration registration("channel_rack", run);

} // namespace bench_channel_rack
