/*
 * Tests the bridges that keep records in step with a console's value tree: what a record holds
 * after switching on, how changes travel both ways, and what becomes of values out of range. A
 * test fills the tree, builds a bridge on a record, sets enabled, then changes either the tree
 * through consoleSets or the record through set. Console changes are expected in the record at
 * once, whereas tests run pumpMessages, or destroy the bridge, before looking for a record's
 * change in the tree. The list tree.writes shows what was sent back, so tests clear it after
 * set-up.
 */
#include "console/GuiSyncTreeBridge.h"
#include "console/SourceSyncTreeBridge.h"
#include "console/Usb2HostedSyncTreeBridge.h"

#include "TreeUnderTest.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <limits>

using tessiv::test::pumpMessages;
using tessiv::test::TreeUnderTest;

namespace {

// Fixture whose tree and record outlive the bridges, because those are locals of the test bodies
// and are destroyed before the fixture's members.
struct SourceBridge : ::testing::Test
{
    TreeUnderTest tree;
    InputSourceRecord record;

    // INPUTSOURCE [index] with the given properties, and MIX [10 x index] with a level.
    void source(int index, std::initializer_list<std::pair<juce::Identifier, juce::var>> values,
                const char* level = "0.5|0.25")
    {
        auto n = tree.node(SvIds::INPUTSOURCE, index);
        for (const auto& [name, v] : values)
            n.setProperty(name, v, nullptr);
        tree.node(SvIds::MIX, 10 * index).setProperty(SvIds::mixLevelWithAnchor, level, nullptr);
        // Drops the set-up's own entries, so that a test expecting no writes, or exactly one,
        // counts only what comes later.
        tree.writes.clear();
    }

    juce::var inSource(int index, const juce::Identifier& name) { return tree.node(SvIds::INPUTSOURCE, index)[name]; }
};

// The record members a source bridge links, each with a count of its changes.
struct Changes
{
    // The slots capture this, so the object must stay where it was built for as long as they are
    // connected.
    explicit Changes(InputSourceRecord& r)
    {
        connections.push_back(r.level.changed.connect([this](float) { ++count; }));
        connections.push_back(r.power.changed.connect([this](bool) { ++count; }));
        connections.push_back(r.microphoneType.changed.connect([this](int) { ++count; }));
    }
    // One total shared by level, power and microphoneType, so a test must change one value at a
    // time to know which was heard.
    int count = 0;
    // Declared after count and so destroyed before it: the slots are disconnected while their
    // target still exists.
    std::vector<sigslot::scoped_connection> connections;
};

} // namespace

TEST_F(SourceBridge, SwitchingOnGivesTheRecordTheTreesValuesAndSendsNothing)
{
    source(3, { { SvIds::inputPower, 1 }, { SvIds::inputPhaseFlip, false }, { SvIds::inputDigitalGain, 10 },
                { SvIds::inputInstrumentGain, 20 }, { SvIds::inputMicrophoneGain, 30 }, { SvIds::inputMicrophoneType, 3 } });
    SourceSyncTreeBridge bridge(tree.client, record, 3);
    // Both values differ from the tree's 0.5 and 1, so the matches after switching on can only
    // come from the tree.
    record.level.set(0.9f);
    record.power.set(false);
    pumpMessages(5);
    EXPECT_TRUE(tree.writes.empty()) << "a bridge that is off sends nothing";
    EXPECT_EQ(record.level.get(), 0.9f);

    bridge.enabled.set(true);
    EXPECT_TRUE(record.power.get());
    EXPECT_FALSE(record.phaseFlip.get());
    EXPECT_EQ(record.hostedValue.get(), 10);
    EXPECT_EQ(record.instrumentGain.get(), 20);
    EXPECT_EQ(record.microphoneGain.get(), 30);
    EXPECT_EQ(record.microphoneType.get(), 3);
    EXPECT_EQ(record.level.get(), 0.5f);
    EXPECT_EQ(record.hostedProductId.get(), 65535) << "not a source bridge's";
    // Taking over the tree's values changes the record, and those changes must not be echoed as
    // writes.
    pumpMessages(5);
    EXPECT_TRUE(tree.writes.empty());
}

TEST_F(SourceBridge, TheLevelKeepsTheConsolesAnchor)
{
    source(15, {}, "0.5|0.25");
    SourceSyncTreeBridge bridge(tree.client, record, 15);
    EXPECT_EQ(bridge.levelWithAnchor.index, 150);
    bridge.enabled.set(true);
    // The level is one half of a joined text: 0.7 replaces the 0.5 in "0.5|0.25", and the 0.25
    // behind the bar has to survive.
    record.level.set(0.7f);
    pumpMessages(5);
    EXPECT_EQ(tree.node(SvIds::MIX, 150)[SvIds::mixLevelWithAnchor].toString(), "0.7|0.25");
    EXPECT_EQ(tree.writesOf(SvIds::mixLevelWithAnchor).size(), 1u);

    // An empty anchor still leaves a readable level, since the bar is there.
    tree.consoleSets(SvIds::MIX, 150, SvIds::mixLevelWithAnchor, "0.5|");
    EXPECT_EQ(record.level.get(), 0.5f);
    // A text without "|" is no level: the record keeps what it had and nothing goes back (it
    // read as -1, which the mix's views answered with a write).
    tree.writes.clear();
    for (const juce::String& text : { juce::String("0.3"), juce::String(), juce::String::repeatedString("\n\x01x", 3000) })
    {
        tree.consoleSets(SvIds::MIX, 150, SvIds::mixLevelWithAnchor, text);
        // The length tells the failing text apart: 3, 0 or 9000 characters.
        EXPECT_EQ(record.level.get(), 0.5f) << text.length();
    }
    pumpMessages(5);
    EXPECT_TRUE(tree.writes.empty());
}

TEST_F(SourceBridge, ALevelOutsideTheConsolesRangeIsSentClampedAndOneThatIsNoNumberIsNotSent)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Finite levels are clamped to 0..1, so 1e30 is written as 1 and -0.5 as 0. Infinities are not
    // treated as very large numbers: like NaN they are dropped, and the record returns to the 0.5
    // it had.
    const struct
    {
        float level;
        const char* written; // nullptr: nothing is written
        float recordAfter;
    } cases[] = {
        { 0.25f, "0.25|0.75", 0.25f }, { 1e30f, "1|0.75", 1.0f }, { -0.5f, "0|0.75", 0.0f },
        { 1.0f, "1|0.75", 1.0f },      { nan, nullptr, 0.5f },     { inf, nullptr, 0.5f },
        { -inf, nullptr, 0.5f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.level);
        source(2, {}, "0.5|0.75");
        // Resets the record left by the previous round, whose bridge is already destroyed, so this
        // set reaches no tree.
        record.level.set(0.5f);
        SourceSyncTreeBridge bridge(tree.client, record, 2);
        bridge.enabled.set(true);
        record.level.set(c.level);
        pumpMessages(5);
        const auto writes = tree.writesOf(SvIds::mixLevelWithAnchor);
        // The message after the macro is evaluated only on failure, so front() is not called on an
        // empty list.
        if (c.written == nullptr)
            EXPECT_TRUE(writes.empty()) << writes.front().toString();
        else
        {
            // Stops the test here on a wrong count, because front() below needs an entry.
            ASSERT_EQ(writes.size(), 1u);
            EXPECT_EQ(writes.front().toString(), c.written);
        }
        EXPECT_EQ(record.level.get(), c.recordAfter) << "the record holds what the console has";
    }
}

TEST_F(SourceBridge, AMicrophoneTypeOutsideTheConsolesCodesIsSentAndKeptAsNone)
{
    source(0, { { SvIds::inputMicrophoneType, 3 } });
    SourceSyncTreeBridge bridge(tree.client, record, 0);
    bridge.enabled.set(true);

    record.microphoneType.set(13);
    // Checked before the messages are pumped: the record itself is corrected at once, not only the
    // value sent.
    EXPECT_EQ(record.microphoneType.get(), -1);
    pumpMessages(5);
    EXPECT_EQ((int) inSource(0, SvIds::inputMicrophoneType), -1);

    tree.writes.clear();
    record.microphoneType.set(99);
    EXPECT_EQ(record.microphoneType.get(), -1) << "the tree holds -1 already: the record agrees with it";
    record.microphoneType.set(12);
    pumpMessages(5);
    EXPECT_EQ((int) inSource(0, SvIds::inputMicrophoneType), 12);
    // One write for two sets: 99 turned into the -1 already in the tree, so only 12 had to be
    // sent.
    EXPECT_EQ(tree.writes.size(), 1u);

    // The console's own codes pass unchanged.
    tree.consoleSets(SvIds::INPUTSOURCE, 0, SvIds::inputMicrophoneType, 40);
    EXPECT_EQ(record.microphoneType.get(), 40);
    pumpMessages(5);
    EXPECT_EQ((int) inSource(0, SvIds::inputMicrophoneType), 40);
}

TEST_F(SourceBridge, SwitchingTwiceLeavesOneLinkPerValue)
{
    source(2, { { SvIds::inputPower, 0 } });
    SourceSyncTreeBridge bridge(tree.client, record, 2);
    Changes changes(record);
    // Starts with a switch-off of a bridge that is already off; the line after the loop repeats a
    // switch-on. A link left over from any of these would raise the count to 2 below.
    for (bool on : { false, true, false, true })
        bridge.enabled.set(on);
    bridge.enabled.set(true);
    // Switching on may itself have changed the record, so counting starts afresh.
    changes.count = 0;

    tree.consoleSets(SvIds::INPUTSOURCE, 2, SvIds::inputPower, 1);
    EXPECT_EQ(changes.count, 1);
    record.power.set(false);
    pumpMessages(5);
    // The console's own change to 1 is not in this list; the single entry is the record's false.
    EXPECT_EQ(tree.writesOf(SvIds::inputPower).size(), 1u);

    bridge.enabled.set(false);
    bridge.enabled.set(false);
    tree.consoleSets(SvIds::INPUTSOURCE, 2, SvIds::inputPower, 1);
    EXPECT_FALSE(record.power.get()) << "off: the record stays as it is";
}

TEST_F(SourceBridge, DestroyingAnEnabledBridgeWritesWhatWaitsAndLetsGoOfTheRecord)
{
    source(1, { { SvIds::inputInstrumentGain, 1 } });
    {
        // The scope ends without pumping messages, so the two values set inside can reach the tree
        // only through the bridge's destruction.
        SourceSyncTreeBridge bridge(tree.client, record, 1);
        bridge.enabled.set(true);
        record.instrumentGain.set(17);
        record.level.set(0.125f);
    }
    EXPECT_EQ((int) inSource(1, SvIds::inputInstrumentGain), 17);
    EXPECT_EQ(tree.node(SvIds::MIX, 10)[SvIds::mixLevelWithAnchor].toString(), "0.125|0.25");
    record.instrumentGain.set(3);
    pumpMessages(5);
    EXPECT_EQ((int) inSource(1, SvIds::inputInstrumentGain), 17);
}

TEST_F(SourceBridge, ASourceTheTreeLacksIsNotStoodInForByAnother)
{
    source(0, { { SvIds::inputPower, 1 } });
    SourceSyncTreeBridge bridge(tree.client, record, 11);
    bridge.enabled.set(true);
    EXPECT_FALSE(record.power.get());
    record.power.set(true);
    pumpMessages(5);
    EXPECT_TRUE(tree.writes.empty()) << "source 0 is left alone";
    // The bridge for source 11 must not add a node of its own either.
    EXPECT_EQ(countChildrenOfType(tree.root, SvIds::INPUTSOURCE), 1);
}

TEST_F(SourceBridge, TheUsb2HostedRecordFollowsTheSystemNodeAndTheDigitalGainOfSource9)
{
    source(9, { { SvIds::inputDigitalGain, 6 } });
    tree.node(SvIds::SYSTEM);
    // A second record, so that two bridges listen to the same gain of source 9 at once.
    InputSourceRecord source9;
    SourceSyncTreeBridge perSource(tree.client, source9, 9);
    Usb2HostedSyncTreeBridge hosted(tree.client, record, 9);
    EXPECT_EQ(record.hostedProductId.get(), 65535);

    perSource.enabled.set(true);
    hosted.enabled.set(true);
    EXPECT_EQ(record.hostedProductId.get(), 0) << "created in SYSTEM with 0";
    EXPECT_TRUE(tree.node(SvIds::SYSTEM).hasProperty(SvIds::usbHostOnUsb2));
    EXPECT_EQ(record.hostedValue.get(), 6);

    tree.consoleSets(SvIds::SYSTEM, 0, SvIds::usbHostOnUsb2, 0x1234);
    tree.consoleSets(SvIds::INPUTSOURCE, 9, SvIds::inputDigitalGain, 8);
    EXPECT_EQ(record.hostedProductId.get(), 0x1234);
    EXPECT_EQ(record.hostedValue.get(), 8);
    EXPECT_EQ(source9.hostedValue.get(), 8) << "both records hear the one source";

    // What is no USB product id leaves the device the record holds (the pages close what they
    // show of a device when it changes).
    tree.writes.clear();
    // The first two values lie just outside the 16-bit range 0 to 65535, the others at the ends of
    // int.
    for (const int bad : { -1, 0x10000, std::numeric_limits<int>::min(), std::numeric_limits<int>::max() })
    {
        tree.consoleSets(SvIds::SYSTEM, 0, SvIds::usbHostOnUsb2, bad);
        EXPECT_EQ(record.hostedProductId.get(), 0x1234) << bad;
    }
    pumpMessages(5);
    EXPECT_TRUE(tree.writes.empty());

    tree.writes.clear();
    record.hostedProductId.set(77);
    pumpMessages(5);
    EXPECT_EQ((int) tree.node(SvIds::SYSTEM)[SvIds::usbHostOnUsb2], 77);

    // Enabled is a state, not a counter: after a repeated switch-on, one switch-off is enough to
    // keep the 5 from being sent.
    hosted.enabled.set(true);
    hosted.enabled.set(false);
    record.hostedProductId.set(5);
    pumpMessages(5);
    EXPECT_EQ((int) tree.node(SvIds::SYSTEM)[SvIds::usbHostOnUsb2], 77);
    hosted.enabled.set(true);
    EXPECT_EQ(record.hostedProductId.get(), 77) << "switching on again takes the tree's value";
}

TEST_F(SourceBridge, TheEqualiserModesFollowTheConsolesScreenBothWays)
{
    // The middle mode is left out, so the bridge has to create it, which happens on construction,
    // before enabled is set.
    tree.node(SvIds::GUI).setProperty(SvIds::eqParamModeHigh, 0, nullptr).setProperty(SvIds::eqParamModeLow, 0, nullptr);
    GUIInfo info;
    GuiSyncTreeBridge bridge(tree.client, info);
    EXPECT_TRUE(tree.node(SvIds::GUI).hasProperty(SvIds::eqParamModeMid)) << "made with Gain when missing";
    info.eqParamModeMid.set(SvSyncTypes::EqParam::EQParamMode::Q);
    bridge.enabled.set(true);
    EXPECT_EQ(info.eqParamModeMid.get(), SvSyncTypes::EqParam::EQParamMode::Gain);
    tree.writes.clear();

    tree.consoleSets(SvIds::GUI, 0, SvIds::eqParamModeLow, 1);
    EXPECT_EQ(info.eqParamModeLow.get(), SvSyncTypes::EqParam::EQParamMode::Q);
    info.eqParamModeHigh.set(SvSyncTypes::EqParam::EQParamMode::Q);
    pumpMessages(5);
    EXPECT_EQ((int) tree.node(SvIds::GUI)[SvIds::eqParamModeHigh], 1);
    // Setting the same mode again sends nothing, so the total below stays at 1.
    info.eqParamModeHigh.set(SvSyncTypes::EqParam::EQParamMode::Q);
    pumpMessages(5);
    EXPECT_EQ(tree.writes.size(), 1u);

    // A mode the application does not name passes unchanged.
    tree.consoleSets(SvIds::GUI, 0, SvIds::eqParamModeMid, 7);
    // The enum can therefore hold a number without a named mode, and code that switches on it has
    // to allow for that.
    EXPECT_EQ(static_cast<int>(info.eqParamModeMid.get()), 7);

    bridge.enabled.set(false);
    info.eqParamModeHigh.set(SvSyncTypes::EqParam::EQParamMode::Gain);
    pumpMessages(5);
    EXPECT_EQ((int) tree.node(SvIds::GUI)[SvIds::eqParamModeHigh], 1);
    bridge.enabled.set(true);
    // The Gain set while the bridge was off is discarded: the tree still holds 1, which is Q.
    EXPECT_EQ(info.eqParamModeHigh.get(), SvSyncTypes::EqParam::EQParamMode::Q);
}
