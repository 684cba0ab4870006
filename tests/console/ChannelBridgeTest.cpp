/*
 * Drives one ChannelSyncTreeBridge between a ChannelProcessingRecord and a CHANNEL node and checks
 * what crosses in each direction. The tests play the application by setting record properties and
 * the console through consoleSets, and tree.writes shows what the bridge sent. A console change is
 * in the record as soon as the call returns, whereas a record edit waits for the message loop, so
 * tests pump before they look at tree.writes. Switching the bridge off or destroying it sends
 * waiting edits at once. Most tests call build() and then enable(); those concerned with the
 * switching itself set enabled directly.
 */
#include "console/ChannelSyncTreeBridge.h"

#include "TreeUnderTest.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using tessiv::test::pumpMessages;
using tessiv::test::TreeUnderTest;

namespace {

// The bridge is declared last and so destroyed first, while the record and the tree it was built
// on still exist.
struct ChannelBridge : ::testing::Test
{
    TreeUnderTest tree;
    ChannelProcessingRecord record;
    std::unique_ptr<ChannelSyncTreeBridge> bridge;

    // The curve is chosen while the bridge is off, so no gate range crosses on the other one. The
    // bridge is left off, which lets a test prepare stored values before the first exchange.
    void build(int channel = 0, bool squared = false)
    {
        tree.node(SvIds::CHANNEL, channel);
        bridge = std::make_unique<ChannelSyncTreeBridge>(tree.client, record, channel);
        bridge->squaredGateRange = squared;
    }
    // Switching on can add properties that the node lacks. The loop runs to let those writes out
    // and the list is then emptied, so a test finds its own writes alone.
    void enable()
    {
        bridge->enabled.set(true);
        pumpMessages(5);
        tree.writes.clear();
    }
    juce::var stored(const juce::Identifier& id, int channel = 0) { return tree.node(SvIds::CHANNEL, channel)[id]; }
    void console(const juce::Identifier& id, const juce::var& v, int channel = 0)
    {
        tree.consoleSets(SvIds::CHANNEL, channel, id, v);
    }
};

} // namespace

// Construction fills the node without touching the record; the values cross when the bridge is
// switched on, which also adds five more properties.
TEST_F(ChannelBridge, ANodeWithoutProcessingGetsEveryDefaultAndTheRecordShowsThem)
{
    build();
    EXPECT_EQ(tree.node(SvIds::CHANNEL, 0).getNumProperties(), 47) << "the bridge's own set made them";
    EXPECT_EQ(record.hpf.frequency.get(), 70.0f) << "nothing reaches the record before switching on";
    // Moves the record off its default of 70, so the 70 read after switching on must have come
    // from the tree.
    record.hpf.frequency.set(1.0f);
    bridge->enabled.set(true);
    EXPECT_NEAR(record.hpf.frequency.get(), 70.0f, 1e-4);
    EXPECT_NEAR(record.eq.highBell.get(), 10000.0f, 0.01);
    EXPECT_NEAR(record.deesser.threshold.get(), -19.8f, 1e-5);
    EXPECT_NEAR(record.deesser.frequency.get(), 4815.8f, 0.05);
    EXPECT_TRUE(record.dsp.processing.get()) << "no bypass: processing on";
    const auto compressor = record.fx.compressor.get();
    EXPECT_EQ(compressor.kind, 2);
    EXPECT_TRUE(compressor.enabled);
    EXPECT_NEAR(compressor.ratio, 2.0f, 1e-5);
    EXPECT_NEAR(compressor.release, 21.0f, 1e-4);
    const auto gate = record.fx.noiseGate.get();
    EXPECT_NEAR(gate.hold, 0.05f, 1e-7);
    EXPECT_EQ(gate.range, -84.0f);
    EXPECT_NEAR(record.fx.exciter.get().tune, 3500.0f, 0.01);
    EXPECT_NEAR(record.fx.bassEnhancer.get().drive, 55.0f, 1e-4);
    EXPECT_EQ(record.pan.pan.get(), 0.5f);
    EXPECT_EQ(record.pan.panRight.get(), 1.0f);

    // The three properties outside the set, and nothing else, were made by switching on.
    EXPECT_EQ(tree.node(SvIds::CHANNEL, 0).getNumProperties(), 47 + 5);
    pumpMessages(5);
    tree.writes.clear();
    // No edit is waiting here, so switching off has nothing to send.
    bridge->enabled.set(false);
    pumpMessages(5);
    EXPECT_TRUE(tree.writes.empty());
}

TEST_F(ChannelBridge, EachRecordChangeReachesOnlyItsOwnTreeProperty)
{
    build();
    enable();
    record.eq.midBell.set(1000.0f);
    pumpMessages(5);
    ASSERT_EQ(tree.writes.size(), 1u);
    EXPECT_EQ(tree.writes[0].name, SvIds::eqMidBell);

    // A console change comes back once and is not written back; a record value that maps to
    // what the tree holds writes nothing.
    tree.writes.clear();
    int changes = 0;
    auto c = record.eq.midBell.changed.connect([&](float) { ++changes; });
    // Arrives in the record within the call, which is why the count and the value are checked
    // without pumping.
    console(SvIds::eqMidBell, 0.5);
    EXPECT_EQ(changes, 1);
    EXPECT_NEAR(record.eq.midBell.get(), 650.0f, 1e-3);
    // displayOf(0.5f) is what the stored 0.5 looks like in the record. It maps back to 0.5, so
    // there is nothing to send.
    record.eq.midBell.set(bridge->properties.eq.eqMidBell.displayOf(0.5f));
    pumpMessages(5);
    EXPECT_TRUE(tree.writes.empty());
}

// Edits made while off are neither sent nor taken from the console: at the end the record holds
// 120 and -10 while the tree holds 0.9 for both properties.
TEST_F(ChannelBridge, WhileOffNeitherSideReachesTheOther)
{
    build();
    enable();
    bridge->enabled.set(false);
    record.hpf.frequency.set(120.0f);
    auto gate = record.fx.noiseGate.get();
    gate.threshold = -10.0f;
    record.fx.noiseGate.set(gate);
    pumpMessages(5);
    EXPECT_TRUE(tree.writes.empty());
    console(SvIds::hpfFrequency, 0.9);
    console(SvIds::noiseGateThreshold, 0.9);
    EXPECT_EQ(record.hpf.frequency.get(), 120.0f);
    EXPECT_EQ(record.fx.noiseGate.get().threshold, -10.0f);
}

TEST_F(ChannelBridge, SwitchingOnTwiceGivesTheRecordTheTreesValuesAndWritesNone)
{
    build();
    // Stored before the bridge is on, so the first switch-on brings them into the record. A
    // compressor gain of 1.0 shows there as 9.
    console(SvIds::channelDepth, 0.3);
    console(SvIds::compressorGain, 1.0);
    bridge->enabled.set(true);
    // Made while on and sent by the pump, so they become the tree's values. That is why the slope
    // is still 24 at the end, after two more switch-ons.
    record.dsp.depth.set(90);
    record.hpf.slope.set(24.0f);
    pumpMessages(5);
    tree.writes.clear();

    console(SvIds::channelDepth, 0.42);
    bridge->enabled.set(false);
    record.dsp.depth.set(7);
    auto compressor = record.fx.compressor.get();
    compressor.gain = 0.0f;
    record.fx.compressor.set(compressor);
    // On each switch-on the tree wins over what the record was given meanwhile: the depth goes
    // from 7 to 42 and the gain from 0 back to 9. Neither record value may be sent.
    bridge->enabled.set(true);
    bridge->enabled.set(false);
    bridge->enabled.set(true);
    pumpMessages(5);
    EXPECT_TRUE(tree.writes.empty());
    EXPECT_EQ(record.dsp.depth.get(), 42);
    EXPECT_EQ(record.fx.compressor.get().gain, 9.0f);
    EXPECT_EQ(record.hpf.slope.get(), 24.0f);
}

// No loop runs between the edits and the checks, so switching off has to send the waiting edits
// itself, before the call returns.
TEST_F(ChannelBridge, SwitchingOffWritesWhatTheRecordChangedJustBefore)
{
    build();
    enable();
    record.dsp.sparkle.set(12);
    record.eq.lowGain.set(6.0f);
    auto gate = record.fx.noiseGate.get();
    gate.threshold = -30.0f;
    record.fx.noiseGate.set(gate);
    auto lumexa = record.fx.exciter.get();
    lumexa.tune = 600.0f;
    record.fx.exciter.set(lumexa);
    bridge->enabled.set(false);
    // The stored shares are 12 / 100 = 0.12, (6 + 12) / 24 = 0.75 and (-30 + 60) / 60 = 0.5. A
    // tune of 600 is the bottom of its range and is stored as 0.
    EXPECT_FLOAT_EQ((float) (double) stored(SvIds::channelSparkle), 0.12f);
    EXPECT_FLOAT_EQ((float) (double) stored(SvIds::eqLowGain), 0.75f);
    EXPECT_FLOAT_EQ((float) (double) stored(SvIds::noiseGateThreshold), 0.5f)
        << "the compressor, gate and exciter fields are written before the refresh";
    EXPECT_FLOAT_EQ((float) (double) stored(SvIds::sorvikLXTune), 0.0f);
}

// The destructor has to do what switching off does, send the waiting edits, and must also
// disconnect from the record, which lives on.
TEST_F(ChannelBridge, DestroyingAnEnabledBridgeWritesWhatWaitsAndLetsGoOfTheRecord)
{
    build();
    enable();
    record.dsp.punch.set(64);
    auto compressor = record.fx.compressor.get();
    compressor.threshold = -60.0f;
    record.fx.compressor.set(compressor);
    bridge.reset();
    EXPECT_FLOAT_EQ((float) (double) stored(SvIds::channelPunch), 0.64f);
    EXPECT_FLOAT_EQ((float) (double) stored(SvIds::compressorThreshold), 0.0f);
    // A link still in place would store 0.01 for the punch, or call into the destroyed bridge.
    record.dsp.punch.set(1);
    compressor.threshold = -6.0f;
    record.fx.compressor.set(compressor);
    pumpMessages(5);
    EXPECT_FLOAT_EQ((float) (double) stored(SvIds::channelPunch), 0.64f);
}

TEST_F(ChannelBridge, ANewTreeReachesTheRecordWhateverOrderItsMirrorsRebindIn)
{
    build();
    enable();
    // The new node holds three values, each at an end of its range, so the expected numbers are
    // the limits: 20 + 180 = 200, then -12 and 10.
    juce::ValueTree next(SvIds::Sonvex);
    next.appendChild(juce::ValueTree(SvIds::CHANNEL)
                         .setProperty(SvIds::hpfFrequency, 1.0, nullptr)
                         .setProperty(SvIds::eqLowGain, 0.0, nullptr)
                         .setProperty(SvIds::deesserRatio, 1.0, nullptr),
                     nullptr);
    // Assigning the tree is followed by a change message to tell listeners of it. The message is
    // synchronous, so the record can be checked on the next line without pumping.
    tree.client.tree = next;
    tree.client.sendSynchronousChangeMessage();
    EXPECT_EQ(record.hpf.frequency.get(), 200.0f);
    EXPECT_EQ(record.eq.lowGain.get(), -12.0f);
    EXPECT_EQ(record.deesser.ratio.get(), 10.0f);
}

TEST_F(ChannelBridge, TheExciterAndTheBassEnhancerShareOneSwitch)
{
    build();
    enable();
    std::vector<std::string> order;
    auto a = record.fx.exciter.changed.connect([&](const LumexaParams&) { order.push_back("lumexa"); });
    auto b = record.fx.bassEnhancer.changed.connect([&](const DunvexParams&) { order.push_back("dunvex"); });
    // One stored switch feeds the enabled field of two structures. Comparing the whole list checks
    // the order, exciter first, and also that each structure changed once.
    console(SvIds::sorvikOn, false);
    EXPECT_FALSE(record.fx.exciter.get().enabled);
    EXPECT_FALSE(record.fx.bassEnhancer.get().enabled);
    EXPECT_EQ(order, (std::vector<std::string> { "lumexa", "dunvex" }));

    console(SvIds::sorvikOn, true);
    auto lumexa = record.fx.exciter.get();
    // Until the loop runs this edit has changed the exciter alone. The bass enhancer follows when
    // the write has reached the tree and come back from there.
    lumexa.enabled = false;
    record.fx.exciter.set(lumexa);
    EXPECT_TRUE(record.fx.bassEnhancer.get().enabled);
    pumpMessages(5);
    EXPECT_FALSE((bool) stored(SvIds::sorvikOn));
    EXPECT_FALSE(record.fx.bassEnhancer.get().enabled) << "the switch's change comes back to both";
}

TEST_F(ChannelBridge, StructureChangesWriteOnlyTheFieldsThatDiffer)
{
    build();
    enable();
    record.fx.compressor.set(record.fx.compressor.get());
    auto compressor = record.fx.compressor.get();
    compressor.kind1Values[2] = 5.0f;
    compressor.kind1Flag = true;
    // The handlers are called directly, so they run whether or not set() announces an equal value.
    // The two kind1 fields changed above lead to no write, since what the tree holds for the
    // compressor still matches.
    bridge->OnCompressorParamsChanged(compressor);
    bridge->OnNoiseGateParamsChanged(record.fx.noiseGate.get());
    bridge->OnLumexaParamsChanged(record.fx.exciter.get());
    bridge->OnDunvexParamsChanged(record.fx.bassEnhancer.get());
    pumpMessages(5);
    EXPECT_TRUE(tree.writes.empty());

    // The exciter's fourth number is the application's own.
    auto lumexa = record.fx.exciter.get();
    lumexa.auxValue = 200.0f;
    record.fx.exciter.set(lumexa);
    // A console change has to alter its own field in the structure the record already holds.
    // Building the structure afresh from the tree would lose the 200, which was never written
    // there.
    console(SvIds::sorvikLXTune, 0.2);
    EXPECT_EQ(record.fx.exciter.get().auxValue, 200.0f);

    // Read anew, because the local copy still carries the kind1 edits from above.
    compressor = record.fx.compressor.get();
    compressor.attack = 1.0f;
    compressor.gain = 4.5f;
    record.fx.compressor.set(compressor);
    pumpMessages(5);
    // The list has not been emptied since enable(), so a count of two also shows that the auxValue
    // edit wrote nothing.
    ASSERT_EQ(tree.writes.size(), 2u);
    EXPECT_EQ(tree.writes[0].name, SvIds::compressorAttack);
    EXPECT_EQ(tree.writes[1].name, SvIds::compressorGain);
}

TEST_F(ChannelBridge, NoTreeValueComesBackAsAWrite)
{
    // Every stored value the console may send, including the ends, values beyond them and NaN,
    // reaches the record and stops there: the record's value mapped forward is the tree's.
    for (bool squared : { false, true })
    {
        // Each curve gets its own tree, record and bridge, so nothing stored in the first round
        // can affect the second.
        TreeUnderTest fresh;
        ChannelProcessingRecord r;
        fresh.node(SvIds::CHANNEL, 0);
        ChannelSyncTreeBridge b(fresh.client, r, 0);
        b.squaredGateRange = squared;
        b.enabled.set(true);
        pumpMessages(5);
        fresh.writes.clear();
        const juce::Identifier members[] = { SvIds::compressorThreshold, SvIds::compressorRatio, SvIds::compressorAttack,
                                             SvIds::compressorRelease,   SvIds::compressorGain,  SvIds::noiseGateThreshold,
                                             SvIds::noiseGateAttack,     SvIds::noiseGateHold,   SvIds::noiseGateRelease,
                                             SvIds::noiseGateRange,      SvIds::noiseGateHysteresis, SvIds::sorvikLXMix,
                                             SvIds::sorvikLXTune,        SvIds::sorvikDXDrive,   SvIds::sorvikDXTune,
                                             SvIds::hpfFrequency,        SvIds::eqHighGain,      SvIds::deesserRelease };
        for (const auto& id : members)
        {
            // The steps run from -0.0033702 to 1.0032468, a little past both ends. The small
            // addend moves most values off even thousandths: i = 500 gives 500 % 7 = 3 and so
            // 0.5003702. Fields that are rounded for display are the hard case, since many stored
            // values then share one record value.
            for (int i = -3; i <= 1003; ++i)
                fresh.consoleSets(SvIds::CHANNEL, 0, id, i / 1000.0 + 0.0001234 * (i % 7));
            // NaN is not equal even to itself, so a plain comparison of the record with the tree
            // would find a difference and send a write.
            fresh.consoleSets(SvIds::CHANNEL, 0, id, std::nan(""));
            pumpMessages(1);
            EXPECT_TRUE(fresh.writes.empty()) << id.toString() << (squared ? " (squared)" : "") << ": "
                                              << fresh.writes.size() << " writes";
            // Emptied so that a failure for one property is not reported again for those after it.
            fresh.writes.clear();
        }
    }
}

// Depth, sparkle and punch are shares of a knob that ends at 100: a tree value outside 0 ... 1
// stays out of the record (a knob would show it at its end and send that end back), and a value
// within comes in as before.
TEST_F(ChannelBridge, DepthSparkleAndPunchOutsideZeroToOneStayOutOfTheRecord)
{
    build();
    // Three different values inside the range, 25, 50 and 75 in the record, so a knob that took
    // another's value would be noticed.
    console(SvIds::channelDepth, 0.25);
    console(SvIds::channelSparkle, 0.5);
    console(SvIds::channelPunch, 0.75);
    enable();
    ASSERT_EQ(record.dsp.sparkle.get(), 50);
    const juce::Identifier knobs[] = { SvIds::channelDepth, SvIds::channelSparkle, SvIds::channelPunch };
    // Besides the infinities and NaN, 1.01 and -0.5 are ordinary numbers outside the range. They
    // must be ignored, not clamped to 100 or 0.
    const double beyond[] = { std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                              std::nan(""), 5.0, 1.01, -0.5, 1e30 };
    for (const auto& id : knobs)
        for (const double v : beyond)
        {
            SCOPED_TRACE(id.toString() + " " + juce::String(v));
            console(id, v);
            pumpMessages(1);
            // All three knobs are checked for each value, so a refused value may not disturb the
            // other two either.
            EXPECT_EQ(record.dsp.depth.get(), 25);
            EXPECT_EQ(record.dsp.sparkle.get(), 50);
            EXPECT_EQ(record.dsp.punch.get(), 75);
        }
    EXPECT_TRUE(tree.writes.empty()) << tree.writes.size() << " writes";

    // Both ends belong to the range: 1.0 comes in as 100 and 0.0 as 0. The same knob has just
    // refused values outside it, so refusing must not stop later ones.
    console(SvIds::channelSparkle, 1.0);
    EXPECT_EQ(record.dsp.sparkle.get(), 100);
    console(SvIds::channelSparkle, 0.0);
    EXPECT_EQ(record.dsp.sparkle.get(), 0);
    pumpMessages(1);
    EXPECT_TRUE(tree.writes.empty());
}
