// The channel processing editor on the property engine's records, against the simulated large
// console through the session (its model's bridges on): what a knob writes reaches the
// console's channel, and what the console changes moves the knobs and the graphs.
#include "ui/console/processing/ChannelProcessorComp.h"

#include "console/SvIds.h"
#include "console/SyncTreeDevice.h"
#include "session/TessivPropertyEngine.h"
#include "session/TessivSession.h"
#include "transport/QuorVendorId.h"

#include "support/AppOnScreen.h"
#include "support/MessageLoop.h"
#include "support/SessionRig.h"
#include "support/SimulatedConsole.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

using namespace tessiv::test;
using UID = BaseSessionInfo::UID;

namespace {

// Builds a session around a simulated console, layers the property engine and the channel editor
// on top, and checks both directions of travel. A knob's value passes through the engine's records
// and the sync client into the console's tree; a change made on that tree comes back to the knobs.
// Delivery runs on the message loop, so the checks pump it until the expected value appears. The
// rig's steps must keep their order: console state, scan, full sync, engine, editor.
constexpr std::uint16_t rackBravixProduct = 48;

// The console at rest with channel 2 selected; every channel c fed by source c.
juce::ValueTree rackConsoleState()
{
    auto root = bridgedConsoleAtRest();
    auto system = root.getOrCreateChildWithName(SvIds::SYSTEM, nullptr);
    system.setProperty(SvIds::systemChannelSelected, 2, nullptr);
    system.setProperty(SvIds::boardType, 1, nullptr);
    system.setProperty(SvIds::systemFirmwareVersion, "1.2.0", nullptr);
    // Channel 2 thus starts on source 2, a source of its own, and moving it to source 9 later is a
    // real change.
    for (int c = 0; c < 10; ++c)
        getChildOfTypeAt(root, SvIds::CHANNEL, c).setProperty(SvIds::channelInputSource, c, nullptr);
    return root;
}

struct RackConsoleRig
{
    RackConsoleRig() : console(rig.backend, { QuorVendorId, rackBravixProduct })
    {
        // The state goes in before the scan, so the session meets a console that already has its
        // channels and a selection.
        console.loadState(rackConsoleState());
        session = rig.make();
        rig.hid.Scan();
        for (auto& d : session->devices)
            if (BaseSessionInfo::isConsole(d.info.uid.type))
                consoleUid = d.info.uid;
        // The cast gives null when there is no model or one of another type; the early return then
        // keeps the lines below from using it.
        auto* model = dynamic_cast<SyncTreeDevice*>(session->FindDevice(consoleUid).model.get());
        if (model == nullptr)
        {
            ADD_FAILURE() << "the console has no model";
            return;
        }
        model->commsActive.set(true);
        // EXPECT and not ASSERT: a failed ASSERT returns from the function, which does not compile
        // in a constructor.
        EXPECT_TRUE(pumpUntil([&] { return model->fullSync.get(); }));
        // The engine is built after the full sync and with the device already chosen, so it starts
        // on complete records.
        currentDevice.set(consoleUid);
        engine = std::make_unique<TessivPropertyEngine>(*session->syncClient, *session, currentDevice);
        // The 2 is the console's own systemChannelSelected, so its arrival shows that the engine
        // reads this console before the editor is built on it.
        EXPECT_TRUE(pumpUntil([&] { return engine->selectedChannel.get() == 2; }));
        auto& e = *engine;
        editor = std::make_unique<ChannelProcessorComp>(selected, *session->syncClient, e.selectedChannel, mouseDownSignal,
                                                        e.sourceBeyondCombo4, e.guiInfo, e.sourceIsUsb2Main,
                                                        e.channelProcessing, e.hostedProcessing, e.hostedDeviceSupported,
                                                        e.hostedDeviceCasko);
        editor->setSize(760, 335);
    }

    ~RackConsoleRig()
    {
        // Users go before what they use: the editor was built on the engine's properties and the
        // sync client, the engine on the session.
        editor.reset();
        engine.reset();
        session.reset();
    }

    // Looks into the console's own tree, not the session's copy: reading it shows what has
    // arrived, and setting a property on it acts as a change made at the console.
    juce::ValueTree channelNode(int channel) { return getChildOfTypeAt(console.state, SvIds::CHANNEL, channel); }

    SessionRig rig;
    SimulatedConsole console;
    std::unique_ptr<TessivSession> session;
    Property_Base<UID> currentDevice { BaseSessionInfo::noDevice };
    std::unique_ptr<TessivPropertyEngine> engine;
    UID consoleUid;
    Property_Base<ChannelProcessorType> selected { ChannelProcessorType::none };
    sigslot::signal_st<> mouseDownSignal;
    std::unique_ptr<ChannelProcessorComp> editor;
};

// A property that was not set reads as 0, since an empty var converts to 0.0; on the threshold's
// scale that is -60 dB.
float consoleValue(const juce::ValueTree& node, const juce::Identifier& name)
{
    return (float) (double) node[name];
}

} // namespace

TEST(ChannelProcessorConsole, ATurnedCompressorThresholdReachesTheConsolesChannel)
{
    RackConsoleRig t;
    t.selected.set(ChannelProcessorType::compressor);
    auto& threshold = *t.editor->compressorControls->threshold;
    // -30 dB on the console's 0 ... 1 scale from -60 to 0 dB.
    threshold.setValue(threshold.ValueToPosition(-30.0f), juce::sendNotificationSync);
    EXPECT_TRUE(pumpUntil([&] { return std::abs(consoleValue(t.channelNode(2), SvIds::compressorThreshold) - 0.5f) < 0.01f; }))
        << "the console holds " << consoleValue(t.channelNode(2), SvIds::compressorThreshold);
    // Read after channel 2 has its value, when a write to the wrong channel would have had time to
    // land.
    EXPECT_NE(std::abs(consoleValue(t.channelNode(3), SvIds::compressorThreshold) - 0.5f) < 0.01f, true)
        << "another channel is not touched";
}

TEST(ChannelProcessorConsole, AConsoleChangeMovesTheKnobAndTheGraphAndWritesNothingBack)
{
    RackConsoleRig t;
    t.selected.set(ChannelProcessorType::compressor);
    // Lets traffic from the set-up and the selection finish, so that it falls into the count taken
    // next and not into the difference.
    pumpMessages(20);
    const int writesBefore = (int) t.console.writesReceived().size();
    // 0.25 of the way from -60 to 0 dB is -60 + 0.25 * 60 = -45 dB.
    t.channelNode(2).setProperty(SvIds::compressorThreshold, 0.25, nullptr);
    EXPECT_TRUE(pumpUntil([&] { return std::abs(t.editor->compressorControls->threshold->value.get() + 45.0f) < 0.01f; }))
        << "the knob reads " << t.editor->compressorControls->threshold->value.get();
    EXPECT_NEAR(t.editor->compressorGraph->threshold.get(), -45.0f, 0.01f);

    // The compressor is the processor chosen, so this also shows that the equalizer's knob and
    // graph follow while another one is selected.
    t.channelNode(2).setProperty(SvIds::eqMidGain, 0.75, nullptr);
    EXPECT_TRUE(pumpUntil([&] { return std::abs(t.editor->eqControls->midGain->value.get() - 6.0f) < 0.01f; }))
        << "the knob reads " << t.editor->eqControls->midGain->value.get();
    EXPECT_NEAR(t.editor->eqGraph->midGain.get(), 6.0f, 0.01f);
    // An echo would be sent after the knobs have moved; this gives it time to arrive before the
    // writes are counted again.
    pumpMessages(20);
    EXPECT_EQ((int) t.console.writesReceived().size(), writesBefore) << "following the console writes nothing";
}

TEST(ChannelProcessorConsole, AChannelFedByTheHostedDeviceEditsTheHostedDevicesProcessing)
{
    RackConsoleRig t;
    t.selected.set(ChannelProcessorType::compressor);
    // Two things must hold before the editor turns to the hosted device: a supported product is
    // known behind the port, and the channel is fed by source 9. The wait below covers both, as
    // they may arrive apart.
    t.session->FindDevice(t.consoleUid).info.bravixInfo.usbHostSource.hostedProductId.set(51);
    t.channelNode(2).setProperty(SvIds::channelInputSource, 9, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return t.engine->sourceIsUsb2Main.get() && t.engine->hostedDeviceSupported.get(); }));
    auto& e = *t.editor;
    EXPECT_FALSE(e.selector->nextButton->isVisible()) << "the hosted device has no choice of processor";

    // Taken after the switch of source, so a difference at the end can come from the knob alone.
    const float channelBefore = consoleValue(t.channelNode(2), SvIds::compressorThreshold);
    auto& threshold = *e.compressorControls->threshold;
    threshold.setValue(threshold.ValueToPosition(-30.0f), juce::sendNotificationSync);
    EXPECT_TRUE(pumpUntil([&] { return std::abs(consoleValue(t.channelNode(9), SvIds::compressorThreshold) - 0.5f) < 0.01f; }))
        << "the hosted device's channel holds " << consoleValue(t.channelNode(9), SvIds::compressorThreshold);
    EXPECT_FLOAT_EQ(consoleValue(t.channelNode(2), SvIds::compressorThreshold), channelBefore);

    // Back on a source of its own, the channel's record is edited again.
    t.channelNode(2).setProperty(SvIds::channelInputSource, 2, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return ! t.engine->sourceIsUsb2Main.get(); }));
    EXPECT_TRUE(e.selector->nextButton->isVisible());
    // -15 dB is 45 / 60 = 0.75, a value not used before in this test, so the earlier -30 dB cannot
    // satisfy the wait.
    threshold.setValue(threshold.ValueToPosition(-15.0f), juce::sendNotificationSync);
    EXPECT_TRUE(pumpUntil([&] { return std::abs(consoleValue(t.channelNode(2), SvIds::compressorThreshold) - 0.75f) < 0.01f; }))
        << "the channel holds " << consoleValue(t.channelNode(2), SvIds::compressorThreshold);
}
