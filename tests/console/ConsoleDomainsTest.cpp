// The audio consoles' domains: every binding the models, their bridges and the engine's views make
// on a console tree names its property's domain (the walk, run with the other families of this
// program by DomainWalkTest.cpp), a binding that names none does not compile, and the domains'
// two rules hold at the property: a value kept as sent is cached and drawn within its domain, one
// kept out leaves the property as it was.
#include "console/Bravix.h"
#include "console/ConsoleDomains.h"
#include "console/EngineViews.h"
#include "console/PadEffects.h"
#include "console/SvIds.h"
#include "console/SyncTreePropertyBridge.h"
#include "console/Vocalo.h"
#include "platform/FakeHidBackend.h"
#include "session/ChannelInputState.h"
#include "transport/HidDevices.h"

#include "support/ConsoleBindingsWalk.h"
#include "support/MessageLoop.h"
#include "TreeUnderTest.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

using namespace tessiv::test;

namespace {

// A binding site without a domain does not compile: neither a tree property nor a bridge can be
// made from an address alone.
static_assert(! std::is_constructible_v<SyncProperty<int>, SyncMultiClient&, int, const SyncPath&, juce::Identifier>);
static_assert(! std::is_constructible_v<SyncProperty<int>, SyncMultiClient&, const SyncPath&, juce::Identifier, int>);
static_assert(! std::is_constructible_v<SyncSignal<bool>, SyncMultiClient&, int, const SyncPath&, juce::Identifier>);
static_assert(! std::is_constructible_v<SyncTreePropertyBridge<int, int>, Property_Base<int>&, SyncMultiClient&, int,
                                        const SyncPath&, juce::Identifier>);
static_assert(std::is_constructible_v<SyncProperty<int>, SyncMultiClient&, int, const SyncPath&, juce::Identifier,
                                      const Domain<int>&>);
// Nor with the domain of another type.
static_assert(! std::is_constructible_v<SyncProperty<int>, SyncMultiClient&, int, const SyncPath&, juce::Identifier,
                                        const Domain<float>&>);

// A console tree with one element of each keyed array, so that their element views bind too.
juce::ValueTree treeWithOneOfEach()
{
    juce::ValueTree root(SvIds::Sonvex);
    auto element = [&](const juce::Identifier& parent, const juce::Identifier& type, const juce::Identifier& key) {
        root.getOrCreateChildWithName(parent, nullptr)
            .appendChild(juce::ValueTree(type).setProperty(key, 0, nullptr), nullptr);
    };
    element(SvIds::SOUNDPADS, SvIds::PAD, SvIds::padIdx);
    element(SvIds::PADEFFECTS, SvIds::EFFECTS_PARAMETERS, SvIds::effectsIdx);
    element(SvIds::SHOWS, SvIds::SHOW, SvIds::showUID);
    element(SvIds::FXPRESETS, SvIds::FXPRESET, SvIds::fxPresetIdx);
    return root;
}

// The large, compact and streaming consoles' models with their bridges switched on, the engine's
// views, the pads' voice effects and every source's input state, all on one tree.
const DomainFamily audioConsoles("audio consoles", [](DomainWalk& walk) {
    SyncMultiClient client;
    client.tree = treeWithOneOfEach();
    platform::FakeHidBackend none;
    HidDevices devices(none, false);
    Bravix bravix(client, {}, 0, devices);
    bravix.fullSync.set(true);
    Vocalo vocalo(client, {}, 0, devices);
    vocalo.fullSync.set(true);
    ConsoleViews views(client);
    SvSyncTypes::PadEffects padEffects(client);
    std::vector<std::unique_ptr<ChannelInputState>> sources;
    for (int s = 0; s < 16; ++s)
        sources.push_back(std::make_unique<ChannelInputState>(client, s));
    walkBindings(walk, client);
});

struct Domains : ::testing::Test
{
    TreeUnderTest tree;
    void console(const juce::Identifier& type, int index, const juce::Identifier& name, const juce::var& v)
    {
        tree.consoleSets(type, index, name, v);
    }
};

} // namespace

TEST_F(Domains, AValueKeptAsSentIsCachedAsSentAndDrawnWithinItsDomain)
{
    // The microphone gain (-24 to 76 over every console's inputs), the streaming console's mix
    // preset and an update's progress (percent).
    tree.node(SvIds::INPUTSOURCE, 0);
    SyncProperty<int> gain(tree.client, 0, { SvIds::INPUTSOURCE }, SvIds::inputMicrophoneGain,
                           ConsoleDomains::inputMicrophoneGain);
    SyncProperty<int> preset(tree.client, { SvIds::AUDIO }, SvIds::activeVocaloMixPreset,
                             ConsoleDomains::activeVocaloMixPreset);
    SyncProperty<int> progress(tree.client, { SvIds::SYSTEM }, SvIds::updateDownloadProgress,
                               ConsoleDomains::updateDownloadProgress);
    tree.writes.clear();
    struct Case
    {
        const char* what;
        int sent;
        int drawnGain;
        int drawnPreset;
        int drawnProgress;
    };
    for (const auto& c :
         { Case { "within", 40, 40, -1, 40 }, Case { "above", 999, 76, -1, 100 }, Case { "below", -30, -24, -1, 0 },
           Case { "int32's top", 2147483647, 76, -1, 100 }, Case { "a preset", 2, 2, 2, 2 } })
    {
        SCOPED_TRACE(c.what);
        console(SvIds::INPUTSOURCE, 0, SvIds::inputMicrophoneGain, c.sent);
        console(SvIds::AUDIO, 0, SvIds::activeVocaloMixPreset, c.sent);
        console(SvIds::SYSTEM, 0, SvIds::updateDownloadProgress, c.sent);
        EXPECT_EQ(gain.get(), c.sent);
        EXPECT_EQ(preset.get(), c.sent);
        EXPECT_EQ(progress.get(), c.sent);
        EXPECT_EQ(gain.drawn(), c.drawnGain);
        EXPECT_EQ(preset.drawnCode(), c.drawnPreset);
        EXPECT_EQ(progress.drawn(), c.drawnProgress);
    }
    // Nothing of it went back to the console.
    pumpMessages(5);
    EXPECT_TRUE(tree.writes.empty());
}

TEST_F(Domains, AValueKeptOutLeavesThePropertyAsItWasAndIsNotWrittenBack)
{
    tree.node(SvIds::SYSTEM);
    SyncProperty<TransferModeType> mode(tree.client, { SvIds::SYSTEM }, SvIds::transferModeType,
                                        ConsoleDomains::transferModeType);
    SyncProperty<int> host(tree.client, { SvIds::SYSTEM }, SvIds::usbHostOnUsb2, ConsoleDomains::usbHostOnUsb2, 0xFFFF);
    console(SvIds::SYSTEM, 0, SvIds::transferModeType, 1);
    console(SvIds::SYSTEM, 0, SvIds::usbHostOnUsb2, 0x0a12);
    tree.writes.clear();
    for (const juce::var& bad : { juce::var(7), juce::var(-1), juce::var(1 << 30) })
    {
        SCOPED_TRACE(bad.toString());
        console(SvIds::SYSTEM, 0, SvIds::transferModeType, bad);
        EXPECT_EQ(mode.get(), TransferModeType::massStorage);
    }
    for (const juce::var& bad : { juce::var(0x10000), juce::var(-1), juce::var(1 << 30) })
    {
        SCOPED_TRACE(bad.toString());
        console(SvIds::SYSTEM, 0, SvIds::usbHostOnUsb2, bad);
        EXPECT_EQ(host.get(), 0x0a12);
    }
    pumpMessages(5);
    EXPECT_TRUE(tree.writes.empty());
}

TEST_F(Domains, AStorageVolumesStateIsDrawnWithItsFreeSpaceWithinItsTotal)
{
    SvSyncTypes::StorageVolume volume(tree.client, 0);
    struct Case
    {
        const char* sent;
        juce::int64 sentTotal, total, free;
        bool holds;
    };
    constexpr juce::int64 top = std::numeric_limits<juce::int64>::max();
    const Case cases[] = {
        { "1000|400|1|1|1", 1000, 1000, 400, true },
        { "10|40|1|1|1", 10, 10, 10, false }, // free past the total
        { "-5|-7|1|1|1", -5, 0, 0, false }, // negative sizes
        { "9223372036854775807|-9223372036854775808|1|1|1", top, top, 0, false }, // total - free past int64
        { "1000|x|1|1|1", 1000, 1000, 0, true }, // a field that is no number reads as 0
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.sent);
        volume.storageVolumeState.set(SvSyncTypes::StorageVolume::State_t::fromText(c.sent));
        const auto drawn = volume.DrawnState();
        EXPECT_EQ(drawn.first, c.total);
        EXPECT_EQ(drawn.second, c.free);
        EXPECT_TRUE(drawn.flag2);
        EXPECT_EQ(volume.storageVolumeState.valueDomain().holds(volume.storageVolumeState.get()), c.holds);
        // The state itself keeps what came.
        EXPECT_EQ(volume.ReadState().first, c.sentTotal);
    }
}
