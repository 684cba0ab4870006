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
// Targets: at most 2x the raw baseline for both. Each figure is printed only after its result
// was checked.
#include "Benches.h"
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

bool fail(const char* what)
{
    std::printf("check failed: %s\n", what);
    return false;
}

} // namespace

int run(int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const int iterations = argc > 1 ? juce::jmax(1, std::atoi(argv[1])) : 30;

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
    double worst = 0.0;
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
        double bridged = 0.0;
        for (int i = 0; i < iterations; ++i)
        {
            const auto t = std::chrono::steady_clock::now();
            switchOn();
            bridged += msSince(t);
        }
        // Check: the records hold the tree's values.
        auto channel3 = getChildOfTypeAt(client.tree, SvIds::CHANNEL, 3);
        channel3.setProperty(SvIds::hpfFrequency, 0.5, nullptr);
        auto& record = bravix != nullptr ? bravix->channels[3] : vocalo->channels[3];
        if (record.hpf.frequency.get() != 65.0f)
            return fail("a switched-on channel bridge follows its tree");

        auto addresses = boundBy(client.tree, m.sources, m.channels, m.hosted);
        RawBinding raw;
        raw.bind(addresses);
        double bare = 0.0;
        for (int i = 0; i < iterations; ++i)
        {
            const auto t = std::chrono::steady_clock::now();
            raw.bind(addresses);
            bare += msSince(t);
        }
        if (raw.sink != (int) addresses.size() * (iterations + 1))
            return fail("every raw Value reads its property");

        const double ratio = bridged / bare;
        worst = juce::jmax(worst, ratio);
        std::printf("%s: switching the bridges off and on: %8.3f ms; %zu raw Values bound: %8.3f ms; ratio %5.2f "
                    "(target <= 2)\n",
                    m.name, bridged / iterations, addresses.size(), bare / iterations, ratio);
    }

    // A fader drag on source 4's level.
    SyncMultiClient client;
    client.tree = source.createCopy();
    Bravix bravix(client, {}, 0, noDevices);
    bravix.OnSyncActiveChanged(true);
    auto mix = getChildOfTypeAt(client.tree, SvIds::MIX, 40);
    auto& level = bravix.inputSources[4].level;
    const int steps = iterations * 200;
    for (int i = 0; i < 100; ++i)
        loopTurn();
    double bridged = 0.0;
    {
        const auto t = std::chrono::steady_clock::now();
        for (int i = 0; i < steps; ++i)
        {
            level.set(levelAt(i));
            loopTurn();
        }
        bridged = msSince(t);
    }
    const auto expected = levelText(steps - 1);
    if (mix[SvIds::mixLevelWithAnchor].toString() != expected)
        return fail("the drag's last level reached the tree");

    auto other = getChildOfTypeAt(client.tree, SvIds::MIX, 41);
    // Asynchronous updates: setValue writes the tree at once and tells the listener on the next
    // loop turn, so each step dispatches one message, as the bridged drag's tree write does.
    juce::Value raw = other.getPropertyAsValue(SvIds::mixLevelWithAnchor, nullptr, false);
    Reader reader;
    raw.addListener(&reader);
    double bare = 0.0;
    {
        const auto t = std::chrono::steady_clock::now();
        for (int i = 0; i < steps; ++i)
        {
            raw.setValue(levelText(i));
            loopTurn();
        }
        bare = msSince(t);
    }
    if (other[SvIds::mixLevelWithAnchor].toString() != expected || reader.heard < steps / 2)
        return fail("the raw drag's last level reached the tree and its listener");

    const double dragRatio = bridged / bare;
    std::printf("fader drag, record change to tree write: %7.3f us per step; raw Value::setValue: %7.3f us; ratio %5.2f "
                "(target <= 2)\n",
                1000.0 * bridged / steps, 1000.0 * bare / steps, dragRatio);
    std::printf("worst ratio %5.2f\n", juce::jmax(worst, dragRatio));
    return 0;
}

const bench::Registration registration("console_bridges", run);

} // namespace bench_console_bridges
