// The console models' bridges against the simulated console over the HID link, on a console
// whose tree holds every property the models bridge (tests/fixtures/console/bridged-console.xml).
#include "console/Bravix.h"
#include "console/SvIds.h"
#include "console/Vocalo.h"

#include "platform/FakeHidBackend.h"
#include "support/MessageLoop.h"
#include "support/SimulatedConsole.h"
#include "transport/QuorVendorId.h"

#include <gtest/gtest.h>

#include <cstdlib>

using tessiv::test::pumpMessages;
using tessiv::test::pumpUntil;
using tessiv::test::SimulatedConsole;

namespace {

// TESSIV_TEST_SOURCE_DIR is set by the build and must be an absolute path, as juce::File expects.
// The file lies in the source tree, so writing a new fixture replaces the stored one in place.
juce::File fixtureFile()
{
    return juce::File(TESSIV_TEST_SOURCE_DIR).getChildFile("fixtures/console/bridged-console.xml");
}

// The fixture as its generator makes it: the elements the models address, every property they
// read (written by the models themselves with their defaults), then a value of its own for each
// bridged property, chosen so that few are whole numbers or defaults.
juce::ValueTree generateFixture()
{
    // A child's position among those of its type is its number on the console, counted from 0.
    juce::ValueTree root(SvIds::Sonvex);
    for (int i = 0; i < 10; ++i)
        root.appendChild(juce::ValueTree(SvIds::CHANNEL), nullptr);
    for (int i = 0; i < 16; ++i)
        root.appendChild(juce::ValueTree(SvIds::INPUTSOURCE), nullptr);
    // Ten mixes for each of the 16 sources. The level of source n is in MIX[n * 10], so source 6
    // uses MIX[60].
    for (int i = 0; i < 160; ++i)
        root.appendChild(juce::ValueTree(SvIds::MIX), nullptr);
    // Copies of a ValueTree share the same underlying tree, so whatever the models add to
    // scratch.tree appears in root.
    SyncMultiClient scratch;
    scratch.tree = root;
    platform::FakeHidBackend none;
    HidDevices noDevices(none, false);
    {
        // Setting fullSync by hand takes the place of a finished sync with a console and lets the
        // models fill in what the tree lacks. The inner block ends both models before the values
        // below are set, so no bridge is left to react to them.
        Bravix bravix(scratch, {}, 0, noDevices);
        bravix.fullSync.set(true);
        Vocalo vocalo(scratch, {}, 0, noDevices);
        vocalo.fullSync.set(true);
    }

    for (int ch = 0; ch < 10; ++ch)
    {
        auto node = getChildOfTypeAt(root, SvIds::CHANNEL, ch);
        auto set = SvSyncEffects::makeChannelEffectProperties(scratch, ch);
        // k runs on from the switches into the parameters, so no two properties of a channel share
        // a place in the pattern. One switch in three is false: on channel 0 the first, the fourth
        // and so on.
        int k = 0;
        for (auto* s : set.switches())
            node.setProperty(s->name, (ch + k++) % 3 != 0, nullptr);
        // 11 and 101 have no common factor, so up to 101 parameters in a row get different values,
        // and 37 shifts the series from channel to channel. With ch = 1 and k = 10 this is (37 +
        // 110) % 101 = 46, stored as 0.460123. Results run from 0.000123 to 1.000123, so the
        // highest lies just past 1.
        for (auto* p : set.parameters())
            node.setProperty(p->name, ((ch * 37 + k++ * 11) % 101) / 100.0 + 0.000123, nullptr);
        // Wraps at 100: channel 0 gets 0.57, channel 4 gets (52 + 57) % 100 = 9 and so 0.09.
        node.setProperty(SvIds::channelDepth, ((ch * 13 + 57) % 100) / 100.0, nullptr);
        node.setProperty(SvIds::channelSparkle, 0.999 - ch / 10.0, nullptr);
        // From channel 4 on this is more than 1 (0.31 * 4 = 1.24), so the tests that compare the
        // whole tree also cover shares beyond a knob's end.
        node.setProperty(SvIds::channelPunch, 0.31 * ch, nullptr);
        node.setProperty(SvIds::channelAdvancedProcessing, ch % 2 == 0, nullptr);
        // Channels 0, 3, 6 and 9 are bypassed. The tests below rely on 9 being bypassed and on 4
        // and 8 not being so.
        node.setProperty(SvIds::channelBypassProcessing, ch % 3 == 0, nullptr);
    }
    for (int src = 0; src < 16; ++src)
    {
        // The numbers follow from the source's index, so a value in a record tells which source it
        // came from: a digital gain of 27 is source 9, a microphone gain of 23 is source 11.
        getChildOfTypeAt(root, SvIds::INPUTSOURCE, src)
            .setProperty(SvIds::inputPower, src % 3 == 0 ? 1 : 0, nullptr)
            .setProperty(SvIds::inputPhaseFlip, src % 2 == 1, nullptr)
            .setProperty(SvIds::inputDigitalGain, src * 3, nullptr)
            .setProperty(SvIds::inputInstrumentGain, src * 5 - 20, nullptr)
            .setProperty(SvIds::inputMicrophoneGain, src * 2 + 1, nullptr)
            .setProperty(SvIds::inputMicrophoneType, src % 14 - 1, nullptr);
        // The text is the level, a bar and the anchor. Source 5 gives 0.0731 * 5, stored as
        // 0.3655|0.25.
        getChildOfTypeAt(root, SvIds::MIX, src * 10)
            .setProperty(SvIds::mixLevelWithAnchor, juce::String(0.0731 * src, 4) + "|0.25", nullptr);
    }
    // SYSTEM and GUI were not appended above, so the models must have added them: getChildWithName
    // returns an invalid tree for a missing child, and setProperty stores nothing in that.
    root.getChildWithName(SvIds::SYSTEM).setProperty(SvIds::usbHostOnUsb2, 0x0a12, nullptr);
    root.getChildWithName(SvIds::GUI)
        .setProperty(SvIds::eqParamModeHigh, 1, nullptr)
        .setProperty(SvIds::eqParamModeMid, 0, nullptr)
        .setProperty(SvIds::eqParamModeLow, 1, nullptr);
    return root;
}

// What xmllint --c14n makes of an XML file.
juce::String canonical(const juce::File& xml)
{
    // Canonical XML sorts the attributes, so the order in which properties were set makes no
    // difference to a comparison, while a changed value or a different order of children still
    // does.
    juce::ChildProcess lint;
    if (! lint.start(juce::StringArray { "/usr/bin/xmllint", "--c14n", xml.getFullPathName() }))
        return "xmllint did not start";
    // Reads until the process closes its output; the exit code is asked for after that.
    const auto out = lint.readAllProcessOutput();
    return lint.getExitCode() == 0 ? out : "xmllint failed: " + out;
}

// xmllint is given a path, so the tree goes through a file. The file is deleted when it leaves
// scope, by which time the result has been read.
juce::String canonical(const juce::ValueTree& tree)
{
    juce::TemporaryFile file(".xml");
    tree.createXml()->writeTo(file.getFile());
    return canonical(file.getFile());
}

// Members are built in this order and destroyed in reverse. The console and the devices are
// constructed with backend, so it has to come first. Models are locals of the test bodies and are
// gone before any member is.
struct BridgedConsole : ::testing::Test
{
    platform::FakeHidBackend backend;
    SimulatedConsole console { backend, { QuorVendorId } };
    HidDevices devices { backend, false };
    SyncMultiClient client;
    int hidId = 0;

    void SetUp() override
    {
        // The state is loaded before the scan, so a model that connects finds the complete tree. A
        // fatal failure in SetUp keeps googletest from running the test body.
        const auto fixture = SimulatedConsole::readState(fixtureFile());
        ASSERT_TRUE(fixture.isValid()) << fixtureFile().getFullPathName();
        console.loadState(fixture);
        devices.Scan();
        ASSERT_EQ(devices.GetDeviceIds().size(), 1u);
        hidId = devices.GetDeviceIds()[0];
    }

    juce::ValueTree consoleChild(const juce::Identifier& type, int index = 0)
    {
        return getChildOfTypeAt(console.state, type, index);
    }

    // The device is chosen before communication is switched on. Once fullSync is true the records
    // can be read, which the tests do straight afterwards.
    void start(SyncTreeDevice& model)
    {
        model.deviceIndex.set(hidId);
        model.commsActive.set(true);
        ASSERT_TRUE(pumpUntil([&] { return model.fullSync.get(); }, 10000));
    }

    // fullSync has to fall as soon as communication is switched off, without a turn of the message
    // loop. Were it still true, the wait in start() would be met by the old sync.
    void restart(SyncTreeDevice& model)
    {
        model.commsActive.set(false);
        ASSERT_FALSE(model.fullSync.get());
        start(model);
    }

    // Writes the application sent before now have all arrived once a marker change sent after
    // them has: the link keeps their order. The marker is put back, and both writes are left out
    // of what is returned.
    std::vector<SimulatedConsole::Write> writesUntilNow(SyncTreeDevice& model)
    {
        // Record edits are sent from the message loop, not from set(), so the loop runs first;
        // otherwise the marker could be sent ahead of them.
        pumpMessages(20);
        const auto was = static_cast<int>(model.outputMultiMode.get());
        // Adding 7 makes the marker differ from the console's value whatever the mode is, so there
        // is a change to send.
        model.outputMultiMode.set(static_cast<OutputMultiModeType>(was + 7));
        EXPECT_TRUE(pumpUntil([&] { return (int) consoleChild(SvIds::OUTPUT)[SvIds::outputMultiMode] == was + 7; }, 10000));
        model.outputMultiMode.set(static_cast<OutputMultiModeType>(was));
        EXPECT_TRUE(pumpUntil([&] { return (int) consoleChild(SvIds::OUTPUT)[SvIds::outputMultiMode] == was; }, 10000));
        // The console's list is not emptied, so a second call in the same test returns the earlier
        // writes again, followed by the new ones. The marker is removed by name, which means that
        // writes of outputMultiMode cannot be tested through this method.
        auto writes = console.writesReceived();
        std::erase_if(writes, [](const auto& w) { return w.name == SvIds::outputMultiMode; });
        return writes;
    }

    juce::String describe(const std::vector<SimulatedConsole::Write>& writes)
    {
        juce::String s;
        for (const auto& w : writes)
            s << w.node << " " << w.name.toString() << "=" << w.value.toString() << "\n";
        return s;
    }

    // Counts the changes of one record value.
    template <typename T>
    struct Count
    {
        // The slot captures this, so a Count has to stay where it was constructed. The tests make
        // theirs after start(), which leaves the values that arrive with the sync uncounted, and
        // after the model, so that the connection ends before the model does.
        explicit Count(Property_Base<T>& p) { c = p.changed.connect([this](const T&) { ++n; }); }
        int n = 0;
        sigslot::scoped_connection c;
    };
};

} // namespace

// Ties the stored file to generateFixture(): after a change there, or in the properties the models
// add, this fails until the file is written anew. With the environment variable set the file is
// written first, then read back and compared as in any other run.
TEST(BridgedConsoleFixture, IsWhatItsGeneratorMakes)
{
    const auto generated = generateFixture();
    if (std::getenv("TESSIV_REGENERATE_FIXTURES") != nullptr)
    {
        fixtureFile().getParentDirectory().createDirectory();
        ASSERT_TRUE(generated.createXml()->writeTo(fixtureFile()));
    }
    const auto stored = SimulatedConsole::readState(fixtureFile());
    ASSERT_TRUE(stored.isValid()) << "run with TESSIV_REGENERATE_FIXTURES=1 to write it";
    EXPECT_EQ(canonical(stored), canonical(generated));
}

// The last two steps depend on their order: writesUntilNow gives whatever the bridges might have
// queued time to reach the console, and the whole state is compared after that. The marker has
// been put back by then and leaves no difference.
TEST_F(BridgedConsole, SwitchingTheBravixBridgesOnChangesNothingOnTheConsole)
{
    const auto before = canonical(fixtureFile());
    Bravix model(client, {}, 0, devices);
    start(model);

    // The records hold the console's values.
    const auto source = consoleChild(SvIds::INPUTSOURCE, 4);
    // Source 4 holds a digital gain of 4 * 3 = 12, an instrument gain of 4 * 5 - 20 = 0 and a
    // microphone type of 4 % 14 - 1 = 3.
    EXPECT_EQ(model.inputSources[4].hostedValue.get(), (int) source[SvIds::inputDigitalGain]);
    EXPECT_EQ(model.inputSources[4].instrumentGain.get(), (int) source[SvIds::inputInstrumentGain]);
    EXPECT_EQ(model.inputSources[4].microphoneType.get(), (int) source[SvIds::inputMicrophoneType]);
    EXPECT_TRUE(model.inputSources[3].power.get());
    EXPECT_FLOAT_EQ(model.inputSources[5].level.get(), 0.3655f);
    EXPECT_EQ(model.channels[0].dsp.depth.get(), 57);
    EXPECT_FALSE(model.channels[9].dsp.processing.get()) << "bypassed on the console";
    EXPECT_TRUE(model.channels[8].dsp.processing.get()) << "not bypassed on the console";
    // The frequency grows with the square of the stored share: 0 gives 20, 0.5 gives 20 + 180 *
    // 0.25 = 65 and 1 gives 200.
    EXPECT_NEAR(model.channels[2].hpf.frequency.get(),
                20.0f + 180.0f * std::pow((float) (double) consoleChild(SvIds::CHANNEL, 2)[SvIds::hpfFrequency], 2.0f), 1e-3);
    const float range = (float) (double) consoleChild(SvIds::CHANNEL, 1)[SvIds::noiseGateRange];
    // Bravix has the root curve: a stored 0.75 shows as -100 * sqrt(0.25) = -50, where the squared
    // curve in the Vocalo test gives -6.
    EXPECT_EQ(model.channels[1].fx.noiseGate.get().range, -std::round(100.0f * std::sqrt(1.0f - range)));
    EXPECT_EQ(model.usbHostSource.hostedProductId.get(), 0x0a12);
    // The USB host's value is the digital gain of source 9, so 9 * 3 = 27.
    EXPECT_EQ(model.usbHostSource.hostedValue.get(), 27);
    EXPECT_EQ(model.gui.eqParamModeLow.get(), SvSyncTypes::EqParam::EQParamMode::Q);

    const auto writes = writesUntilNow(model);
    EXPECT_TRUE(writes.empty()) << describe(writes);
    EXPECT_EQ(canonical(console.state), before);
}

TEST_F(BridgedConsole, SwitchingTheVocaloBridgesOnChangesNothingOnTheConsole)
{
    const auto before = canonical(fixtureFile());
    Vocalo model(client, {}, 0, devices);
    start(model);

    // Sources 0, 1, 2, 11, 8, 9; the gate range on its squared curve.
    EXPECT_EQ(model.inputSources[3].microphoneGain.get(), 23);
    // Record index 4 is source 8 on the console, 8 * 3 = 24, and index 3 above is source 11, 11 *
    // 2 + 1 = 23. Taking the index for the source number would give 12 and 7.
    EXPECT_EQ(model.inputSources[4].hostedValue.get(), 24);
    const float range = (float) (double) consoleChild(SvIds::CHANNEL, 1)[SvIds::noiseGateRange];
    EXPECT_EQ(model.channels[1].fx.noiseGate.get().range, -std::round(100.0f * (1.0f - range) * (1.0f - range)));
    EXPECT_EQ(model.gui.eqParamModeHigh.get(), SvSyncTypes::EqParam::EQParamMode::Q);

    const auto writes = writesUntilNow(model);
    EXPECT_TRUE(writes.empty()) << describe(writes);
    EXPECT_EQ(canonical(console.state), before);
}

// Each new value differs from the fixture's, so one change is due in each record. A value sent
// back to the console would show up in the list of writes.
TEST_F(BridgedConsole, ConsoleChangesReachTheRecordsOnceAndGoNoFurther)
{
    Bravix model(client, {}, 0, devices);
    start(model);
    Count level(model.inputSources[6].level);
    Count power(model.inputSources[5].power);
    Count frequency(model.channels[4].hpf.frequency);
    Count compressor(model.channels[1].fx.compressor);
    Count hosted(model.usbHostSource.hostedProductId);
    Count mode(model.gui.eqParamModeMid);

    // This is the level of source 6, which was 0.4386|0.25. The anchor changes too, but the record
    // takes the part before the bar.
    consoleChild(SvIds::MIX, 60).setProperty(SvIds::mixLevelWithAnchor, "0.33|0.5", nullptr);
    consoleChild(SvIds::INPUTSOURCE, 5).setProperty(SvIds::inputPower, 1, nullptr);
    consoleChild(SvIds::CHANNEL, 4).setProperty(SvIds::hpfFrequency, 0.25, nullptr);
    consoleChild(SvIds::CHANNEL, 1).setProperty(SvIds::compressorThreshold, 0.1, nullptr);
    consoleChild(SvIds::SYSTEM).setProperty(SvIds::usbHostOnUsb2, 77, nullptr);
    // Set last, because the link keeps the order: when this change has arrived, the five before it
    // have as well.
    consoleChild(SvIds::GUI).setProperty(SvIds::eqParamModeMid, 1, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return model.gui.eqParamModeMid.get() == SvSyncTypes::EqParam::EQParamMode::Q; }, 10000));

    EXPECT_EQ(model.inputSources[6].level.get(), 0.33f);
    EXPECT_TRUE(model.inputSources[5].power.get());
    // 20 + 180 * 0.25 * 0.25 = 31.25. The threshold below runs from -60 to 0, so a stored 0.1
    // gives -60 + 6 = -54.
    EXPECT_EQ(model.channels[4].hpf.frequency.get(), 31.25f);
    EXPECT_NEAR(model.channels[1].fx.compressor.get().threshold, -54.0f, 1e-4);
    EXPECT_EQ(model.usbHostSource.hostedProductId.get(), 77);
    for (int n : { level.n, power.n, frequency.n, compressor.n, hosted.n, mode.n })
        EXPECT_EQ(n, 1);
    const auto writes = writesUntilNow(model);
    EXPECT_TRUE(writes.empty()) << describe(writes);
}

TEST_F(BridgedConsole, TheProcessingSwitchIsTheInverseOfTheConsolesBypassBothWays)
{
    Bravix model(client, {}, 0, devices);
    start(model);
    auto& processing = model.channels[4].dsp.processing;
    ASSERT_TRUE(processing.get()) << "channel 4 is not bypassed in the fixture";

    // The console's own bypass button.
    consoleChild(SvIds::CHANNEL, 4).setProperty(SvIds::channelBypassProcessing, true, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return ! processing.get(); }, 10000));
    EXPECT_TRUE(writesUntilNow(model).empty()) << "nothing echoes back";

    // A page switches processing on, then off again.
    processing.set(true);
    // Called for its wait, not its result: the first edit has to reach the console before the
    // second is made, or the two could merge into one write.
    writesUntilNow(model);
    EXPECT_FALSE((bool) consoleChild(SvIds::CHANNEL, 4)[SvIds::channelBypassProcessing]);
    processing.set(false);
    const auto writes = writesUntilNow(model);
    // The list reaches back to the start of the test, so it holds the writes of both edits. The
    // console's own change is not among them.
    ASSERT_EQ(writes.size(), 2u) << describe(writes);
    for (const auto& w : writes)
    {
        EXPECT_EQ(w.node, "CHANNEL[4]");
        EXPECT_EQ(w.name, SvIds::channelBypassProcessing);
    }
    EXPECT_FALSE((bool) writes[0].value) << "processing on: not bypassed";
    EXPECT_TRUE((bool) writes[1].value) << "processing off: bypassed";
    EXPECT_TRUE((bool) consoleChild(SvIds::CHANNEL, 4)[SvIds::channelBypassProcessing]);
    EXPECT_FALSE(processing.get());
}

// What goes out is the value a record holds when the loop runs, so 0.1, 100 and -50 never reach
// the console. The three writes come in the order of the edits.
TEST_F(BridgedConsole, TwoRecordEditsInOneLoopTurnGiveOneWriteOfTheSecond)
{
    Bravix model(client, {}, 0, devices);
    start(model);
    model.inputSources[2].level.set(0.1f);
    model.inputSources[2].level.set(0.2f);
    model.channels[7].hpf.frequency.set(100.0f);
    model.channels[7].hpf.frequency.set(120.0f);
    auto gate = model.channels[3].fx.noiseGate.get();
    // The structure is edited as a copy and set as a whole, yet the threshold is the one field
    // written, since the others still match the tree.
    gate.threshold = -50.0f;
    model.channels[3].fx.noiseGate.set(gate);
    gate.threshold = -40.0f;
    model.channels[3].fx.noiseGate.set(gate);

    const auto writes = writesUntilNow(model);
    ASSERT_EQ(writes.size(), 3u) << describe(writes);
    EXPECT_EQ(writes[0].node, "MIX[20]");
    // A level edit replaces the part before the bar and keeps the anchor, here the fixture's 0.25.
    EXPECT_EQ(writes[0].value.toString(), "0.2|0.25");
    EXPECT_EQ(writes[1].node, "CHANNEL[7]");
    EXPECT_EQ(writes[1].name, SvIds::hpfFrequency);
    // The frequency curve backwards: (120 - 20) / 180 = 0.5556, whose root is 0.7454. The gate
    // threshold below is linear: (-40 + 60) / 60 = 0.3333.
    EXPECT_NEAR((double) writes[1].value, std::sqrt(100.0 / 180.0), 1e-6);
    EXPECT_EQ(writes[2].node, "CHANNEL[3]");
    EXPECT_EQ(writes[2].name, SvIds::noiseGateThreshold);
    EXPECT_NEAR((double) writes[2].value, 20.0 / 60.0, 1e-6);
    EXPECT_NEAR(model.channels[7].hpf.frequency.get(), 120.0f, 1e-3);
}

// The bridges are switched on three times in all. A connection left over from an earlier round
// could show as a second change in a record or a second write on the console.
TEST_F(BridgedConsole, SwitchingOffAndOnTwiceLeavesOneLinkEach)
{
    Bravix model(client, {}, 0, devices);
    start(model);
    restart(model);
    restart(model);
    for (auto* bridge : model.bridgeSwitches())
        EXPECT_TRUE(bridge->get());
    // Bound to the bridges Bravix has now: adding or removing one changes this number.
    EXPECT_EQ(model.bridgeSwitches().size(), 28u);

    Count power(model.inputSources[11].power);
    Count eq(model.channels[9].eq.lowGain);
    Count gate(model.channels[0].fx.noiseGate);
    // Follows the digital gain of source 9, the same tree property that
    // inputSources[9].hostedValue follows, so one console change reaches two records.
    Count hosted(model.usbHostSource.hostedValue);
    Count mode(model.gui.eqParamModeHigh);
    consoleChild(SvIds::INPUTSOURCE, 11).setProperty(SvIds::inputPower, 1, nullptr);
    consoleChild(SvIds::CHANNEL, 9).setProperty(SvIds::eqLowGain, 0.75, nullptr);
    consoleChild(SvIds::CHANNEL, 0).setProperty(SvIds::noiseGateHold, 0.5, nullptr);
    consoleChild(SvIds::INPUTSOURCE, 9).setProperty(SvIds::inputDigitalGain, -3, nullptr);
    consoleChild(SvIds::GUI).setProperty(SvIds::eqParamModeHigh, 0, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return model.gui.eqParamModeHigh.get() == SvSyncTypes::EqParam::EQParamMode::Gain; }, 10000));
    for (int n : { power.n, eq.n, gate.n, hosted.n, mode.n })
        EXPECT_EQ(n, 1);
    EXPECT_EQ(model.inputSources[9].hostedValue.get(), -3);

    model.inputSources[11].power.set(false);
    // Stored as (-6 + 12) / 24 = 0.25, which differs from the console's 0.75, so a write is due.
    model.channels[9].eq.lowGain.set(-6.0f);
    auto g = model.channels[0].fx.noiseGate.get();
    g.hold = 1.0f;
    model.channels[0].fx.noiseGate.set(g);
    model.usbHostSource.hostedValue.set(4);
    model.gui.eqParamModeHigh.set(SvSyncTypes::EqParam::EQParamMode::Q);
    const auto writes = writesUntilNow(model);
    ASSERT_EQ(writes.size(), 5u) << describe(writes);
    // One write although two records follow this property: the other takes the new value from the
    // tree and does not send it again.
    EXPECT_EQ(console.writesReceived(SvIds::inputDigitalGain).size(), 1u);
    EXPECT_EQ((int) consoleChild(SvIds::INPUTSOURCE, 9)[SvIds::inputDigitalGain], 4);
    EXPECT_EQ(model.inputSources[9].hostedValue.get(), 4) << "the per-source record hears it too";
}
