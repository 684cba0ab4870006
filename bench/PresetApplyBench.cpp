// A processing preset applied to a channel through the presets page (the page's rows listening
// to every channel's current preset, its channel view bound, the input's class read afresh for
// each apply), beside writing the same 51 values and the preset's index through
// SyncProperty::set on a bare channel view.
//
// Each side has a console tree of its own (ten channels, channel 2 on combo input 1 with a
// condenser microphone, twelve presets) on a client without a link. A turn applies two presets
// in alternation, so that every apply changes every value; the page's depth, sparkle and punch
// writes, which wait for the message loop, are carried out inside the time. Each turn checks that
// both channels hold the same values afterwards, and the page's that its highlight follows.
//
// Not shipped; run by hand (a display is given, bench/README.md):  bench_preset_apply [applies] [rounds]
// (default 2000 applies a turn, 7 rounds). Target: the page at most 1.5 x the bare sets'
// processor time of the message thread; exit code 2 when it is missed, 1 when a check fails.
#include "Benches.h"
#include "BenchTiming.h"

#include "console/SvIds.h"
#include "ui/console/channel_config/PresetSelector.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace bench_preset_apply {

namespace {

using Preset = SvSyncEffects::ChannelProcessingPreset;

double threadSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1e-9;
}

// Preset k: every switch on for odd k and off for even k, numbers that differ between presets.
Preset presetFor(int k)
{
    Preset p;
    p.name = "Preset " + juce::String(k);
    for (int s = 0; s < Preset::numSlots; ++s)
    {
        auto& v = p.values[(std::size_t) s];
        if (std::holds_alternative<bool>(v))
            v = k % 2 == 1;
        else
            v = 0.05f + 0.01f * (float) s + 0.003f * (float) k;
    }
    p.values[Preset::channelAdvancedProcessing] = false;
    return p;
}

constexpr int benchChannel = 2;
constexpr int firstPreset = 3, secondPreset = 4;

struct Console
{
    Console()
    {
        client.tree = root;
        for (int c = 0; c < 10; ++c)
            root.appendChild(juce::ValueTree(SvIds::CHANNEL).setProperty(SvIds::channelInputSource, c == benchChannel ? 0 : -1,
                                                                          nullptr),
                             nullptr);
        for (int s = 0; s < 16; ++s)
            root.appendChild(juce::ValueTree(SvIds::INPUTSOURCE).setProperty(SvIds::inputMicrophoneType, s == 0 ? 3 : 2,
                                                                              nullptr),
                             nullptr);
        juce::ValueTree list(SvIds::FXPRESETS);
        for (int k = 0; k < 12; ++k)
            list.appendChild(juce::ValueTree(SvIds::FXPRESET)
                                 .setProperty(SvIds::fxPresetIdx, k, nullptr)
                                 .setProperty(SvIds::fxPresetContents, presetFor(k).toText(), nullptr),
                             nullptr);
        root.appendChild(list, nullptr);
    }

    juce::ValueTree channelNode() const { return root.getChild(benchChannel); }

    SyncMultiClient client;
    juce::ValueTree root { SvIds::Sonvex };
};

// The names a preset writes into the channel.
const juce::Identifier* const benchWrittenNames[] {
    &SvIds::channelAdvancedProcessing, &SvIds::sorvikOn, &SvIds::sorvikLXTune, &SvIds::sorvikLXMix,
    &SvIds::sorvikDXTune, &SvIds::sorvikDXDrive, &SvIds::compressorOn, &SvIds::compressorThreshold,
    &SvIds::compressorRatio, &SvIds::compressorAttack, &SvIds::compressorRelease, &SvIds::compressorGain,
    &SvIds::deesserOn, &SvIds::deesserFrequency, &SvIds::deesserThreshold, &SvIds::deesserRatio,
    &SvIds::deesserAttack, &SvIds::deesserRelease, &SvIds::deesserGain, &SvIds::noiseGateOn,
    &SvIds::noiseGateThreshold, &SvIds::noiseGateAttack, &SvIds::noiseGateHold, &SvIds::noiseGateRelease,
    &SvIds::noiseGateRange, &SvIds::noiseGateHysteresis, &SvIds::eqOn, &SvIds::eqLowOn, &SvIds::eqLowShelf,
    &SvIds::eqLowQ, &SvIds::eqLowGain, &SvIds::eqMidOn, &SvIds::eqMidBell, &SvIds::eqMidQ, &SvIds::eqMidGain,
    &SvIds::eqHighOn, &SvIds::eqHighBell, &SvIds::eqHighQ, &SvIds::eqHighGain, &SvIds::hpfOn,
    &SvIds::hpfFrequency, &SvIds::hpfSlope, &SvIds::channelPanOn, &SvIds::channelPan, &SvIds::channelPanL,
    &SvIds::channelPanR, &SvIds::channelDepth, &SvIds::channelSparkle, &SvIds::channelPunch,
    &SvIds::channelCurrentFxPreset,
};

bool sameChannel(const Console& a, const Console& b)
{
    for (const auto* name : benchWrittenNames)
        if (a.channelNode()[*name] != b.channelNode()[*name])
        {
            std::printf("differs: %s (%s, %s)\n", name->toString().toRawUTF8(),
                        a.channelNode()[*name].toString().toRawUTF8(), b.channelNode()[*name].toString().toRawUTF8());
            return false;
        }
    return true;
}

// The writes of one preset on the bare side, worked out once: the properties of a bare channel
// view with the values the page gives them, in the page's order.
struct BareApply
{
    std::vector<std::pair<SyncProperty<bool>*, bool>> flags;
    std::vector<std::pair<SyncProperty<float>*, float>> numbers;
    int index = 0;
};

BareApply bareApplyOf(SvSyncTypes::Channel& c, int k)
{
    const auto p = Preset::fromText(presetFor(k).toText());
    const auto dependent = PresetSelector::DependentValues(p, true, false);
    auto& e = c.effects;
    BareApply a;
    a.index = k;
    a.flags = { { &c.channelAdvancedProcessing, p.flag(Preset::channelAdvancedProcessing) },
                { &e.sorvik.sorvikOn, p.flag(Preset::sorvikOn) },
                { &e.compressor.compressorOn, p.flag(Preset::compressorOn) },
                { &e.deesser.deesserOn, p.flag(Preset::deesserOn) },
                { &e.noiseGate.noiseGateOn, p.flag(Preset::noiseGateOn) },
                { &e.eq.eqOn, p.flag(Preset::eqOn) },
                { &e.eq.eqLowOn, p.flag(Preset::eqLowOn) },
                { &e.eq.eqMidOn, p.flag(Preset::eqMidOn) },
                { &e.eq.eqHighOn, p.flag(Preset::eqHighOn) },
                { &e.hpf.hpfOn, p.flag(Preset::hpfOn) },
                { &e.pan.channelPanOn, p.flag(Preset::channelPanOn) } };
    a.numbers = { { &e.eq.eqLowGain, dependent[0] },
                  { &e.eq.eqMidGain, dependent[1] },
                  { &e.eq.eqHighGain, dependent[2] },
                  { &e.sorvik.sorvikDXDrive, dependent[3] },
                  { &e.sorvik.sorvikLXMix, dependent[4] },
                  { &e.compressor.compressorThreshold, dependent[5] },
                  { &e.compressor.compressorGain, dependent[6] },
                  { &e.deesser.deesserThreshold, dependent[7] },
                  { &e.noiseGate.noiseGateThreshold, dependent[8] },
                  { &e.noiseGate.noiseGateRange, dependent[9] },
                  { &e.sorvik.sorvikLXTune, p.number(Preset::sorvikLXTune) },
                  { &e.sorvik.sorvikDXTune, p.number(Preset::sorvikDXTune) },
                  { &e.compressor.compressorRatio, p.number(Preset::compressorRatio) },
                  { &e.compressor.compressorAttack, p.number(Preset::compressorAttack) },
                  { &e.compressor.compressorRelease, p.number(Preset::compressorRelease) },
                  { &e.deesser.deesserFrequency, p.number(Preset::deesserFrequency) },
                  { &e.deesser.deesserRatio, p.number(Preset::deesserRatio) },
                  { &e.deesser.deesserAttack, p.number(Preset::deesserAttack) },
                  { &e.deesser.deesserRelease, p.number(Preset::deesserRelease) },
                  { &e.deesser.deesserGain, p.number(Preset::deesserGain) },
                  { &e.noiseGate.noiseGateAttack, p.number(Preset::noiseGateAttack) },
                  { &e.noiseGate.noiseGateHold, p.number(Preset::noiseGateHold) },
                  { &e.noiseGate.noiseGateRelease, p.number(Preset::noiseGateRelease) },
                  { &e.noiseGate.noiseGateHysteresis, p.number(Preset::noiseGateHysteresis) },
                  { &e.eq.eqLowShelf, p.number(Preset::eqLowShelf) },
                  { &e.eq.eqLowQ, p.number(Preset::eqLowQ) },
                  { &e.eq.eqMidBell, p.number(Preset::eqMidBell) },
                  { &e.eq.eqMidQ, p.number(Preset::eqMidQ) },
                  { &e.eq.eqHighBell, p.number(Preset::eqHighBell) },
                  { &e.eq.eqHighQ, p.number(Preset::eqHighQ) },
                  { &e.hpf.hpfFrequency, p.number(Preset::hpfFrequency) },
                  { &e.hpf.hpfSlope, p.number(Preset::hpfSlope) },
                  { &e.pan.channelPan, p.number(Preset::channelPan) },
                  { &e.pan.channelPanL, p.number(Preset::channelPanL) },
                  { &e.pan.channelPanR, p.number(Preset::channelPanR) },
                  { &c.channelDepth, p.number(Preset::depthB) },
                  { &c.channelSparkle, p.number(Preset::sparkleB) },
                  { &c.channelPunch, p.number(Preset::punchB) } };
    return a;
}

} // namespace

int run(int argc, char** argv)
{
    const int applies = argc > 1 ? std::max(2, std::atoi(argv[1]) / 2 * 2) : 2000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    juce::ScopedJuceInitialiser_GUI gui;
    bench::Outcome outcome;

    // The page, on channel 2 of a console of its own.
    Console pageConsole;
    SvSyncTypes::FxPresets fxPresets(pageConsole.client);
    Property_Base<int> channelIndex { -1 };
    sigslot::signal_st<bool> deletePrompt, overwritePrompt;
    sigslot::signal_st<> deleteConfirmed;
    sigslot::signal_st<PresetSelector::Actions> askOverwrite;
    Property_Base<BaseSessionInfo::UID> device { BaseSessionInfo::UID(BaseSessionInfo::Bravix, 1) };
    PresetSelector page(pageConsole.client, fxPresets, channelIndex, deletePrompt, deleteConfirmed, overwritePrompt,
                        askOverwrite, device);
    page.setSize(400, 600);
    channelIndex.set(benchChannel);
    if (page.items.size() != 12 || page.channel == nullptr)
    {
        std::fprintf(stderr, "the page did not list the presets\n");
        return bench::runFailed;
    }

    // The bare view, on channel 2 of another.
    Console bareConsole;
    SvSyncTypes::Channel bareChannel(bareConsole.client, benchChannel);
    const BareApply bareApplies[2] { bareApplyOf(bareChannel, firstPreset), bareApplyOf(bareChannel, secondPreset) };

    const auto pageTurn = [&]() -> double {
        const double start = threadSeconds();
        for (int n = 0; n < applies; ++n)
        {
            page.ApplyPreset(n % 2 == 0 ? firstPreset : secondPreset);
            // What the message loop would write next.
            page.channel->channelDepth.writePendingNow();
            page.channel->channelSparkle.writePendingNow();
            page.channel->channelPunch.writePendingNow();
        }
        const double seconds = threadSeconds() - start;
        const auto* lit = page.ItemFor(secondPreset);
        return lit != nullptr && lit->selected && ! page.ItemFor(firstPreset)->selected ? seconds : -1.0;
    };

    const auto bareTurn = [&]() -> double {
        const double start = threadSeconds();
        for (int n = 0; n < applies; ++n)
        {
            const auto& a = bareApplies[n % 2];
            for (const auto& [property, value] : a.flags)
                property->set(value);
            for (const auto& [property, value] : a.numbers)
                property->set(value);
            bareChannel.channelCurrentFxPreset.set(a.index);
        }
        const double seconds = threadSeconds() - start;
        return sameChannel(pageConsole, bareConsole) ? seconds : -1.0;
    };

    const auto applyRounds = bench::interleave(rounds, pageTurn, bareTurn);
    if (! applyRounds.ok)
        outcome.fail("a turn left the two channels apart, or the highlight behind");
    const juce::String what = juce::String(applies) + " preset applies, page vs bare sets";
    outcome.judge(what.toRawUTF8(), applyRounds, 1.5, 1e3, "ms");
    return outcome.exitCode();
}

const bench::Registration registration("preset_apply", run);

} // namespace bench_preset_apply
