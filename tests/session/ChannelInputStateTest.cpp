// One input source of an audio console straight in the console tree: which nodes its settings
// and its ten mixes reach, and what it does before the tree arrives and for no source at all.
#include "console/SvIds.h"
#include "session/ChannelInputState.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tessiv::test;

namespace {

// Sixteen sources with ten mixes each make 160 MIX nodes, so the sources used below have
// neighbours on both sides that a wrong index would reach.
constexpr int inputStateSources = 16;

// A console tree in which every INPUTSOURCE and MIX node tells its own index apart.
juce::ValueTree numberedSourcesTree()
{
    juce::ValueTree root(SvIds::Sonvex);
    for (int s = 0; s < inputStateSources; ++s)
    {
        juce::ValueTree source(SvIds::INPUTSOURCE);
        // Colours and gains all differ from what a setting without a node shows: colours start at
        // 0xff000001 where the default is 0, gains at 100 where it is 0. A read that reached no
        // node cannot pass for source 0.
        source.setProperty(SvIds::inputColour, juce::Colour(0xff000000u | (std::uint32_t) (s + 1)).toString(), nullptr)
            .setProperty(SvIds::inputMicrophoneGain, 100 + s, nullptr)
            .setProperty(SvIds::inputType, s % 4, nullptr)
            .setProperty(SvIds::inputWirelessSN, "SN-" + juce::String(s), nullptr);
        root.appendChild(source, nullptr);
    }
    for (int m = 0; m < inputStateSources * ChannelInputState::mixesPerSource; ++m)
    {
        juce::ValueTree mix(SvIds::MIX);
        // The level text starts with the mix's own number, so a level read back names the node it
        // came from. Every third mix is muted, beginning with mix 0, so that a stray write of
        // false to the first one shows.
        mix.setProperty(SvIds::mixLevelWithAnchor, juce::String(m) + "|0.5", nullptr)
            .setProperty(SvIds::mixMute, m % 3 == 0, nullptr);
        root.appendChild(mix, nullptr);
    }
    return root;
}

float levelOf(const ChannelInputState::Mix& mix)
{
    return SvSyncTypes::Mix::LevelWithAnchorT::asFloat(mix.mixLevelWithAnchor.get().level);
}

// Counts the changes of one property of one node.
struct NodeChanges : juce::ValueTree::Listener
{
    // JUCE keeps a listener with the ValueTree object it was added to, not with the shared node,
    // so the handle is a member and lives as long as the counting.
    NodeChanges(juce::ValueTree n, juce::Identifier p) : node(std::move(n)), property(std::move(p)) { node.addListener(this); }
    ~NodeChanges() override { node.removeListener(this); }
    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& changed) override
    {
        // A listener also hears of changes in the nodes below its own, so the node is compared as
        // well as the property.
        if (tree == node && changed == property)
            ++count;
    }
    juce::ValueTree node;
    juce::Identifier property;
    int count = 0;
};

} // namespace

TEST(ChannelInputStateAddressing, ASourceReachesItsOwnNodeAndItsTenMixes)
{
    SyncMultiClient client;
    client.tree = numberedSourcesTree();
    // A source's mixes lie in one run of ten: source 2 has MIX 2 * 10 + 0 to 2 * 10 + 9, hence the
    // levels 20 to 29 below.
    ChannelInputState state(client, 2);

    EXPECT_EQ(state.inputColour.get(), juce::Colour(0xff000003u));
    EXPECT_EQ(state.inputMicrophoneGain.get(), 102);
    EXPECT_EQ(state.inputType.get(), InputModeType(2));
    EXPECT_EQ(state.inputWirelessSN.get(), "SN-2");
    for (int m = 0; m < ChannelInputState::mixesPerSource; ++m)
    {
        SCOPED_TRACE(m);
        const auto& mix = *state.mixes[(std::size_t) m];
        EXPECT_FLOAT_EQ(levelOf(mix), (float) (20 + m));
        EXPECT_EQ(mix.mixMute.get(), (20 + m) % 3 == 0);
    }

    state.inputMicrophoneGain.set(7);
    // Mix 9 of source 2 is MIX 29, and 29 % 3 is 2: it starts unmuted, so the write has something
    // to change.
    state.mixes[9]->mixMute.set(true);
    EXPECT_EQ((int) getChildOfTypeAt(client.tree, SvIds::INPUTSOURCE, 2)[SvIds::inputMicrophoneGain], 7);
    EXPECT_TRUE((bool) getChildOfTypeAt(client.tree, SvIds::MIX, 29)[SvIds::mixMute]);
    EXPECT_EQ((int) getChildOfTypeAt(client.tree, SvIds::INPUTSOURCE, 3)[SvIds::inputMicrophoneGain], 103);
}

TEST(ChannelInputStateAddressing, EveryLinkRequestReachesTheTreeEvenWhenRepeated)
{
    SyncMultiClient client;
    client.tree = numberedSourcesTree();
    ChannelInputState state(client, 2);
    NodeChanges link(getChildOfTypeAt(client.tree, SvIds::MIX, 24), SvIds::mixLinkRequest);

    // A ValueTree tells its listeners nothing when a property is set to the value it already has.
    // The second request is counted only if the setting makes a repeated write come through as a
    // change.
    state.mixes[4]->mixLinkRequest.set(true);
    state.mixes[4]->mixLinkRequest.set(true);

    EXPECT_EQ(link.count, 2);
}

TEST(ChannelInputStateAddressing, NoSourceReachesNoNodeAndWritesStayInTheCache)
{
    SyncMultiClient client;
    client.tree = numberedSourcesTree();
    const auto firstSource = getChildOfTypeAt(client.tree, SvIds::INPUTSOURCE, 0);
    const auto firstMix = getChildOfTypeAt(client.tree, SvIds::MIX, 0);
    ChannelInputState state(client, -1);

    EXPECT_EQ(state.inputColour.get().getARGB(), 0u);
    EXPECT_EQ(state.inputMicrophoneGain.get(), 0);
    // Every level in the tree is 0 or more, so -1 can only be the default of a mix without a node.
    EXPECT_FLOAT_EQ(levelOf(*state.mixes[9]), -1.0f) << "not the first MIX node";

    state.inputColour.set(juce::Colours::red);
    state.mixes[9]->mixMute.set(false);
    state.mixes[9]->mixLinkRequest.set(true);
    EXPECT_EQ(state.inputColour.get(), juce::Colours::red);
    EXPECT_EQ(firstSource[SvIds::inputColour].toString(), juce::Colour(0xff000001u).toString())
        << "the first source keeps its colour";
    EXPECT_TRUE((bool) firstMix[SvIds::mixMute]);
    EXPECT_FALSE(firstMix.hasProperty(SvIds::mixLinkRequest));
}

// A source number no console has (a hostile tree's) binds none of its mixes: its mix numbers do
// not wrap round into the console's own (the largest int's tenth mix would be -1, the first MIX).
TEST(ChannelInputStateAddressing, ASourcePastEveryMixReachesNoMix)
{
    // The largest int / 10 is 214748364: its mixes 0 to 7 still fit an int (2147483640 + 7 is the
    // largest), and 8 and 9 would overflow. One source less fits entirely and is merely past the
    // last MIX. 999999999 * 10 would wrap to a positive number.
    for (const int source : { std::numeric_limits<int>::max(), std::numeric_limits<int>::max() / 10,
                              std::numeric_limits<int>::max() / 10 - 1, 999999999 })
    {
        SCOPED_TRACE(source);
        SyncMultiClient client;
        client.tree = numberedSourcesTree();
        // Counted before the state is built, so that a node added for a missing mix would show
        // too.
        const int mixes = countChildrenOfType(client.tree, SvIds::MIX);
        ChannelInputState state(client, source);
        for (int m = 0; m < ChannelInputState::mixesPerSource; ++m)
        {
            SCOPED_TRACE(m);
            EXPECT_FALSE(state.mixes[(std::size_t) m]->mixMute.isBound());
            state.mixes[(std::size_t) m]->mixMute.set(false);
        }
        EXPECT_EQ(countChildrenOfType(client.tree, SvIds::MIX), mixes);
        EXPECT_TRUE((bool) getChildOfTypeAt(client.tree, SvIds::MIX, 0)[SvIds::mixMute]) << "the first mix is untouched";
    }
}

TEST(ChannelInputStateLifetime, BuiltBeforeTheTreeItShowsDefaultsThenTheConsole)
{
    SyncMultiClient client;
    ChannelInputState state(client, 2);
    EXPECT_EQ(state.inputColour.get().getARGB(), 0u);
    EXPECT_EQ(state.inputMicrophoneGain.get(), 0);
    EXPECT_EQ(state.inputMicrophoneType.get(), InputComboType(0));
    EXPECT_FLOAT_EQ(levelOf(*state.mixes[0]), -1.0f);
    EXPECT_FLOAT_EQ(SvSyncTypes::Mix::LevelWithAnchorT::asFloat(state.mixes[0]->mixLevelWithAnchor.get().anchor), -1.0f);

    client.tree = numberedSourcesTree();
    // Assigning the tree does not tell the state; the change message does. Sent synchronously, it
    // has run its listeners by the time it returns, so nothing has to be pumped before the reads.
    client.sendSynchronousChangeMessage();

    EXPECT_EQ(state.inputMicrophoneGain.get(), 102);
    EXPECT_EQ(state.inputColour.get(), juce::Colour(0xff000003u));
    EXPECT_FLOAT_EQ(levelOf(*state.mixes[5]), 25.0f);
}
