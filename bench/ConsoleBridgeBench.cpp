// The console models' bridges beside raw juce::Values on the same tree.
//
//   bench_console_bridges [iterations]
//
// Switching on: the large console model (Bravix) and the streaming one (Vocalo) switch their
// bridges off and on over a full synthetic tree (10 channels, 160 mixes, 16 sources, every
// property the models read), beside binding as many juce::Values to the same properties, each
// with a listener and read once, after dropping those of the last round.
// A fader drag: a record change until its tree write (one message-loop turn), beside
// juce::Value::setValue on a Value bound to the same property and the loop turn that tells its
// listener.
// Targets: at most 2x the raw baseline for both, the median of nine interleaved rounds; each
// round checks its side's result. Exit code 1 when a check fails, 2 when a target is missed.
#include "Benches.h"
#include "BenchTiming.h"
#include "console/Bravix.h"
#include "console/LevelWithAnchorT.h"
#include "console/SvIds.h"
#include "console/Vocalo.h"
#include "platform/FakeHidBackend.h"

#include <juce_events/juce_events.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace bench_console_bridges {

namespace {

juce::ValueTree fullTree(HidDevices& noDevices)
{
    juce::ValueTree root(SvIds::Sonvex);
    for (int i = 0; i < 10; ++i)
        root.appendChild(juce::ValueTree(SvIds::CHANNEL), nullptr);
    for (int i = 0; i < 16; ++i)
        root.appendChild(juce::ValueTree(SvIds::INPUTSOURCE), nullptr);
    for (int i = 0; i < 160; ++i)
        root.appendChild(juce::ValueTree(SvIds::MIX).setProperty(SvIds::mixLevelWithAnchor, "0.5|0.5", nullptr),
                         nullptr);
    SyncMultiClient scratch;
    scratch.tree = root;
    {
        Bravix bravix(scratch, {}, 0, noDevices);
        bravix.fullSync.set(true);
        Vocalo vocalo(scratch, {}, 0, noDevices);
        vocalo.fullSync.set(true);
    }
    return root;
}

double msSince(std::chrono::steady_clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

// One property a bridge binds: the node and the name.
struct Address
{
    juce::ValueTree node;
    juce::Identifier name;
};

// What switching a model's bridges off and on binds, property by property: per source its level
// and six INPUTSOURCE values, per channel a passing set of the 47 processing properties at each
// of the two switches and 34 links, the hosted source's two and the three equaliser modes.
std::vector<Address> boundBy(const juce::ValueTree& root, const std::vector<int>& sources, int channels, bool hosted)
{
    std::vector<Address> all;
    const juce::Identifier sourceNames[] { SvIds::inputDigitalGain,   SvIds::inputPower,
                                           SvIds::inputPhaseFlip,     SvIds::inputInstrumentGain,
                                           SvIds::inputMicrophoneGain, SvIds::inputMicrophoneType };
    for (int s : sources)
    {
        all.push_back({ getChildOfTypeAt(root, SvIds::MIX, 10 * s), SvIds::mixLevelWithAnchor });
        for (const auto& n : sourceNames)
            all.push_back({ getChildOfTypeAt(root, SvIds::INPUTSOURCE, s), n });
    }
    if (hosted)
    {
        all.push_back({ getChildOfTypeAt(root, SvIds::INPUTSOURCE, 9), SvIds::inputDigitalGain });
        all.push_back({ root.getChildWithName(SvIds::SYSTEM), SvIds::usbHostOnUsb2 });
    }
    SyncMultiClient scratch;
    scratch.tree = root;
    for (int c = 0; c < channels; ++c)
    {
        const auto node = getChildOfTypeAt(root, SvIds::CHANNEL, c);
        auto set = SvSyncEffects::makeChannelEffectProperties(scratch, c);
        // The passing set, built once when switching off and once when switching on, then the
        // links: five single ones and the 29 of the four groups.
        for (int pass = 0; pass < 2; ++pass)
            for (auto* m : set.members())
                all.push_back({ node, m->name });
        for (const auto& n : { SvIds::channelDepth, SvIds::channelSparkle, SvIds::channelPunch,
                               SvIds::channelAdvancedProcessing, SvIds::channelBypassProcessing })
            all.push_back({ node, n });
        for (auto* m : set.members())
        {
            const bool viaStructure = m->name.toString().startsWith("compressor")
                                      || m->name.toString().startsWith("noiseGate")
                                      || m->name.toString().startsWith("sorvik");
            if (! viaStructure)
                all.push_back({ node, m->name });
        }
    }
    const auto gui = root.getChildWithName(SvIds::GUI);
    for (const auto& n : { SvIds::eqParamModeHigh, SvIds::eqParamModeMid, SvIds::eqParamModeLow })
        all.push_back({ gui, n });
    return all;
}

struct Reader final : juce::Value::Listener
{
    void valueChanged(juce::Value& v) override
    {
        ++heard;
        last = v.getValue();
    }
    int heard = 0;
    juce::var last;
};

// Binds a Value with a listener to each address and reads it once, after dropping the last
// round's Values.
struct RawBinding
{
    void bind(std::vector<Address>& addresses)
    {
        values.clear();
        values.reserve(addresses.size());
        for (auto& a : addresses)
        {
            auto& v = values.emplace_back(a.node.getPropertyAsValue(a.name, nullptr, true));
            v.addListener(&reader);
            sink += v.getValue().isVoid() ? 0 : 1;
        }
    }
    Reader reader;
    std::vector<juce::Value> values;
    int sink = 0;
};

// One message-loop turn: the one message the step posted.
void loopTurn()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(0);
}

float levelAt(int step)
{
    return (float) (step % 1000) / 1000.0f;
}

// The level text of a step, with the anchor the tree holds.
juce::String levelText(int step)
{
    SvSyncTypes::Mix::LevelWithAnchorT v;
    v.level = levelAt(step);
    v.anchor = 0.5f;
    return v.toText();
}

} // namespace

int run(int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const int iterations = argc > 1 ? juce::jmax(1, std::atoi(argv[1])) : 30;
    constexpr int rounds = 9;
    bench::Outcome outcome;

    platform::FakeHidBackend none;
    HidDevices noDevices(none, false);
    const auto source = fullTree(noDevices);

    // Switching on, Bravix then Vocalo, each on a tree of its own.
    struct Model
    {
        const char* name;
        std::vector<int> sources;
        int channels;
        bool hosted;
    };
    const Model models[] { { "Bravix", { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 }, 10, true },
                           { "Vocalo", { 0, 1, 2, 11, 8, 9 }, 6, false } };
    for (const auto& m : models)
    {
        SyncMultiClient client;
        client.tree = source.createCopy();
        std::unique_ptr<Bravix> bravix;
        std::unique_ptr<Vocalo> vocalo;
        if (m.hosted)
            bravix = std::make_unique<Bravix>(client, juce::IPAddress {}, 0, noDevices);
        else
            vocalo = std::make_unique<Vocalo>(client, juce::IPAddress {}, 0, noDevices);
        const auto switchOn = [&]
        {
            if (bravix != nullptr)
                bravix->OnSyncActiveChanged(true);
            else
                vocalo->OnFullSyncChanged(true);
        };
        switchOn();
        auto addresses = boundBy(client.tree, m.sources, m.channels, m.hosted);
        RawBinding raw;
        raw.bind(addresses);

        // Each round ends with the check of its side: the switched-on records follow the tree
        // (a channel's filter frequency written to the tree reaches its record), and every raw
        // Value read its property.
        auto channel3 = getChildOfTypeAt(client.tree, SvIds::CHANNEL, 3);
        auto& record = bravix != nullptr ? bravix->channels[3] : vocalo->channels[3];
        int round = 0;
        const auto bridgedSide = [&]() -> double
        {
            const auto t = std::chrono::steady_clock::now();
            for (int i = 0; i < iterations; ++i)
                switchOn();
            const double ms = msSince(t);
            const bool odd = ++round % 2 == 1;
            channel3.setProperty(SvIds::hpfFrequency, odd ? 0.5 : 0.0, nullptr);
            if (record.hpf.frequency.get() != (odd ? 65.0f : 20.0f))
                return -1;
            return ms;
        };
        const auto rawSide = [&]() -> double
        {
            const int before = raw.sink;
            const auto t = std::chrono::steady_clock::now();
            for (int i = 0; i < iterations; ++i)
                raw.bind(addresses);
            const double ms = msSince(t);
            return raw.sink - before == (int) addresses.size() * iterations ? ms : -1;
        };
        const auto r = bench::interleave(rounds, bridgedSide, rawSide);
        if (! r.ok)
        {
            outcome.fail("a switched-on channel bridge follows its tree, and every raw Value reads its property");
            break;
        }
        const auto what = juce::String(m.name) + ": bridges off and on, per switch";
        std::printf("%s: %zu raw Values bound per switch\n", m.name, addresses.size());
        auto perSwitch = r;
        for (auto* side : { &perSwitch.ours, &perSwitch.peer })
            for (auto& v : *side)
                v /= iterations;
        outcome.judge(what.toRawUTF8(), perSwitch, 2.0, 1.0, "ms");
    }

    // A fader drag on source 4's level, beside a raw Value on source 5's mix.
    SyncMultiClient client;
    client.tree = source.createCopy();
    Bravix bravix(client, {}, 0, noDevices);
    bravix.OnSyncActiveChanged(true);
    auto mix = getChildOfTypeAt(client.tree, SvIds::MIX, 40);
    auto& level = bravix.inputSources[4].level;
    const int steps = iterations * 20;
    for (int i = 0; i < 100; ++i)
        loopTurn();

    auto other = getChildOfTypeAt(client.tree, SvIds::MIX, 41);
    // Asynchronous updates: setValue writes the tree at once and tells the listener on the next
    // loop turn, so each step dispatches one message, as the bridged drag's tree write does.
    juce::Value raw = other.getPropertyAsValue(SvIds::mixLevelWithAnchor, nullptr, false);
    Reader reader;
    raw.addListener(&reader);

    // Each round drags over other levels (the round's offset), so that every step changes one,
    // and checks that its last level reached the tree (and, raw, the listener).
    int bridgedRound = 0, rawRound = 0;
    const auto bridgedDrag = [&]() -> double
    {
        const int offset = 7 * bridgedRound++;
        const auto t = std::chrono::steady_clock::now();
        for (int i = 0; i < steps; ++i)
        {
            level.set(levelAt(offset + i));
            loopTurn();
        }
        const double us = 1000.0 * msSince(t) / steps;
        return mix[SvIds::mixLevelWithAnchor].toString() == levelText(offset + steps - 1) ? us : -1;
    };
    const auto rawDrag = [&]() -> double
    {
        const int offset = 7 * rawRound++;
        const int heard = reader.heard;
        const auto t = std::chrono::steady_clock::now();
        for (int i = 0; i < steps; ++i)
        {
            raw.setValue(levelText(offset + i));
            loopTurn();
        }
        const double us = 1000.0 * msSince(t) / steps;
        return other[SvIds::mixLevelWithAnchor].toString() == levelText(offset + steps - 1)
                       && reader.last.toString() == levelText(offset + steps - 1) && reader.heard - heard >= steps / 2
                   ? us
                   : -1;
    };
    const auto drag = bench::interleave(rounds, bridgedDrag, rawDrag);
    if (! drag.ok)
        outcome.fail("each drag's last level reached the tree (and the raw Value's listener)");
    else
        outcome.judge("fader drag, record change to tree write, per step", drag, 2.0, 1.0, "us");
    return outcome.exitCode();
}

const bench::Registration registration("console_bridges", run);

} // namespace bench_console_bridges
