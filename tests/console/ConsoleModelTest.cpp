#include "console/Bravix.h"
#include "console/SvIds.h"
#include "console/Vocalo.h"

#include "platform/FakeHidBackend.h"
#include "support/MessageLoop.h"
#include "support/ReaderGate.h"
#include "support/SimulatedConsole.h"
#include "transport/QuorVendorId.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstring>
#include <limits>

using tessiv::test::pumpMessages;
using tessiv::test::pumpUntil;

namespace {

// A console on the in-memory HID backend, with the application's registry and tree client.
struct ConsoleOverHid : ::testing::Test
{
    platform::FakeHidBackend backend;
    tessiv::test::SimulatedConsole console { backend, { QuorVendorId } };
    HidDevices devices { backend, false };
    SyncMultiClient client;
    int hidId = 0;

    void SetUp() override
    {
        auto& s = console.state;
        for (int i = 0; i < 16; ++i)
            s.appendChild(juce::ValueTree(SvIds::INPUTSOURCE).setProperty(SvIds::inputPower, i == 3 ? 1 : 0, nullptr), nullptr);
        for (int i = 0; i < 10; ++i)
            s.appendChild(juce::ValueTree(SvIds::CHANNEL).setProperty(SvIds::channelDepth, 0.57, nullptr), nullptr);
        s.appendChild(juce::ValueTree(SvIds::SYSTEM)
                          .setProperty(SvIds::transferModeType, 0, nullptr)
                          .setProperty(SvIds::usbHostOnUsb2, 0x1234, nullptr)
                          .setProperty(SvIds::presenterMode, true, nullptr),
                      nullptr);
        s.appendChild(juce::ValueTree(SvIds::OUTPUT).setProperty(SvIds::outputMultiMode, 2, nullptr), nullptr);
        devices.Scan();
        ASSERT_EQ(devices.GetDeviceIds().size(), 1u);
        hidId = devices.GetDeviceIds()[0];
    }

    juce::ValueTree consoleChild(const juce::Identifier& type, int index = 0)
    {
        return getChildOfTypeAt(console.state, type, index);
    }

    // Gives the console every property the model reads, as a real console has them, so that the
    // application has no defaults to send after the full sync. The console's device is not open
    // yet, so these changes go nowhere.
    template <typename Model>
    void completeConsoleTree()
    {
        SyncMultiClient scratch;
        scratch.tree = console.state;
        platform::FakeHidBackend none;
        HidDevices noDevices(none, false);
        Model model(scratch, {}, 0, noDevices);
        model.fullSync.set(true);
    }

    template <typename Model>
    void start(Model& model)
    {
        model.deviceIndex.set(hidId);
        model.commsActive.set(true);
        ASSERT_TRUE(pumpUntil([&] { return model.fullSync.get(); }));
    }
};

} // namespace

TEST_F(ConsoleOverHid, TheLinkWaitsForCommsActive)
{
    completeConsoleTree<Bravix>();
    Bravix model(client, {}, 0, devices);
    model.deviceIndex.set(hidId);
    EXPECT_TRUE(model.holdsDeviceOpen());
    EXPECT_EQ(client.getConnections().size(), 1u);
    pumpMessages(200);
    EXPECT_EQ(console.fullSyncRequestsReceived(), 0);
    EXPECT_FALSE(model.fullSync.get());

    // The same console again reuses its link.
    model.deviceIndex.set(-1);
    EXPECT_FALSE(model.holdsDeviceOpen());
    model.deviceIndex.set(hidId);
    EXPECT_EQ(client.getConnections().size(), 1u);

    model.commsActive.set(true);
    ASSERT_TRUE(pumpUntil([&] { return model.fullSync.get(); }));
    EXPECT_EQ(console.fullSyncRequestsReceived(), 1);
    // The defaults of properties the console lacked follow the full sync.
    EXPECT_TRUE(pumpUntil([&] { return client.tree.isEquivalentTo(console.state); }));
}

TEST_F(ConsoleOverHid, BravixRecordsFollowTheTreeBothWays)
{
    completeConsoleTree<Bravix>();
    Bravix model(client, {}, 0, devices);
    model.inputSources[4].power.set(true);
    start(model);
    EXPECT_TRUE(model.inputSources[3].power.get());
    EXPECT_FALSE(model.inputSources[4].power.get()) << "a change made before the sync was not written";
    EXPECT_EQ(model.channels[2].dsp.depth.get(), 57) << "0.57 gives 57 in 32-bit floats";
    EXPECT_EQ(model.usbHostSource.hostedProductId.get(), 0x1234);
    EXPECT_EQ(model.usbHostOnUsb2.get(), 0x1234);
    EXPECT_EQ(static_cast<int>(model.outputMultiMode.get()), 2);

    model.inputSources[3].power.set(false);
    model.channels[9].dsp.sparkle.set(40);
    EXPECT_EQ((int) getChildOfTypeAt(client.tree, SvIds::INPUTSOURCE, 3)[SvIds::inputPower], 1);
    EXPECT_TRUE(pumpUntil([&] { return (int) getChildOfTypeAt(client.tree, SvIds::INPUTSOURCE, 3)[SvIds::inputPower] == 0; }));
    ASSERT_TRUE(pumpUntil([&] { return (int) consoleChild(SvIds::INPUTSOURCE, 3)[SvIds::inputPower] == 0; }))
        << console.changesFailed() << " " << console.messagesReceived();
    ASSERT_TRUE(pumpUntil([&] { return (float) (double) consoleChild(SvIds::CHANNEL, 9)[SvIds::channelSparkle] == 0.4f; }));

    consoleChild(SvIds::INPUTSOURCE, 7).setProperty(SvIds::inputMicrophoneGain, 33, nullptr);
    consoleChild(SvIds::OUTPUT).setProperty(SvIds::outputMultiMode, 1, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return model.inputSources[7].microphoneGain.get() == 33; }));
    ASSERT_TRUE(pumpUntil([&] { return static_cast<int>(model.outputMultiMode.get()) == 1; }));

    // The application's output mode reaches the tree at once.
    model.outputMultiMode.set(static_cast<OutputMultiModeType>(3));
    EXPECT_EQ((int) client.tree.getChildWithName(SvIds::OUTPUT)[SvIds::outputMultiMode], 3);

    // Stopping: the bridges let go, changes stay in the records.
    model.commsActive.set(false);
    EXPECT_FALSE(model.fullSync.get());
    model.inputSources[5].power.set(true);
    pumpMessages(300);
    EXPECT_EQ((int) consoleChild(SvIds::INPUTSOURCE, 5)[SvIds::inputPower], 0);

    // Starting again rebuilds every bridge from the console's values.
    consoleChild(SvIds::INPUTSOURCE, 6).setProperty(SvIds::inputPower, 1, nullptr);
    model.commsActive.set(true);
    ASSERT_TRUE(pumpUntil([&] { return model.fullSync.get(); }));
    EXPECT_TRUE(model.inputSources[6].power.get());
    EXPECT_FALSE(model.inputSources[5].power.get());
    ASSERT_TRUE(pumpUntil([&] { return client.tree.isEquivalentTo(console.state); }));
}

TEST_F(ConsoleOverHid, ChangingTheTransferModeEjectsTheVolumeFirst)
{
    completeConsoleTree<Bravix>();
    Bravix model(client, {}, 0, devices);
    std::vector<juce::String> ejected;
    model.eject = [&](const juce::String& p)
    {
        ejected.push_back(p);
        return true;
    };
    start(model);
    model.storageVolume.set("/media/user/SONVEX");
    model.transferMode.set(TransferModeType::massStorage);
    EXPECT_EQ(ejected, (std::vector<juce::String> { "/media/user/SONVEX" }));
    EXPECT_TRUE(model.storageVolume.get().isEmpty());
    EXPECT_EQ((int) client.tree.getChildWithName(SvIds::SYSTEM)[SvIds::transferModeType], 1);

    // The console changing its mode ejects a known volume as well.
    model.storageVolume.set("/media/user/PADS");
    consoleChild(SvIds::SYSTEM).setProperty(SvIds::transferModeType, 2, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return model.transferMode.get() == TransferModeType::padStorage; }));
    EXPECT_EQ(ejected.size(), 2u);
    EXPECT_EQ(ejected.back(), "/media/user/PADS");
}

TEST_F(ConsoleOverHid, AFailedEjectLeavesTheTransferModeAsItWas)
{
    completeConsoleTree<Bravix>();
    Bravix model(client, {}, 0, devices);
    model.eject = [](const juce::String&) { return false; };
    std::vector<juce::String> failed;
    model.ejectFailed.connect([&](const juce::String& v) { failed.push_back(v); });
    start(model);

    model.storageVolume.set("/media/user/SONVEX");
    model.transferMode.set(TransferModeType::massStorage);
    EXPECT_EQ(failed, (std::vector<juce::String> { "/media/user/SONVEX" }));
    EXPECT_EQ(model.storageVolume.get(), "/media/user/SONVEX");
    EXPECT_EQ(model.transferMode.get(), TransferModeType {});
    EXPECT_EQ((int) client.tree.getChildWithName(SvIds::SYSTEM)[SvIds::transferModeType], 0);
    pumpMessages(300);
    EXPECT_EQ((int) consoleChild(SvIds::SYSTEM)[SvIds::transferModeType], 0);
}

// The console's transfer mode and output multi mode reach the model's mirrors and go no further:
// nothing is written back, neither a value no mode can be (NaN once went back as the smallest
// int) nor the console's own value in another form. A transfer mode outside its three codes
// does not enter.
TEST_F(ConsoleOverHid, TheConsolesModesAreNeverWrittenBack)
{
    completeConsoleTree<Bravix>();
    Bravix model(client, {}, 0, devices);
    model.eject = [](const juce::String&) { return true; };
    start(model);
    ASSERT_TRUE(pumpUntil([&] { return client.tree.isEquivalentTo(console.state); }));
    const auto before = console.writesReceived().size();
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* what;
        juce::Identifier node, name;
        juce::var value;
        int transfer, output; // the mirrors after it
    };
    const Case cases[] = {
        { "transfer mode 1", SvIds::SYSTEM, SvIds::transferModeType, 1, 1, 2 },
        { "transfer mode NaN", SvIds::SYSTEM, SvIds::transferModeType, nan, 1, 2 },
        { "transfer mode +inf", SvIds::SYSTEM, SvIds::transferModeType, inf, 1, 2 },
        { "transfer mode past int", SvIds::SYSTEM, SvIds::transferModeType, 1e30, 1, 2 },
        { "transfer mode 7", SvIds::SYSTEM, SvIds::transferModeType, 7, 1, 2 },
        { "transfer mode -1", SvIds::SYSTEM, SvIds::transferModeType, -1, 1, 2 },
        { "transfer mode as a text with more", SvIds::SYSTEM, SvIds::transferModeType, "2 please", 1, 2 },
        { "transfer mode as a text", SvIds::SYSTEM, SvIds::transferModeType, "2", 2, 2 },
        { "transfer mode 2.0", SvIds::SYSTEM, SvIds::transferModeType, 2.0, 2, 2 },
        { "output mode NaN", SvIds::OUTPUT, SvIds::outputMultiMode, nan, 2, 2 },
        { "output mode -inf", SvIds::OUTPUT, SvIds::outputMultiMode, -inf, 2, 2 },
        { "output mode as a text with more", SvIds::OUTPUT, SvIds::outputMultiMode, "4x", 2, 2 },
        { "output mode as a text", SvIds::OUTPUT, SvIds::outputMultiMode, " 4 ", 2, 4 },
        { "output mode 5.0", SvIds::OUTPUT, SvIds::outputMultiMode, 5.0, 2, 5 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        consoleChild(c.node).setProperty(c.name, c.value, nullptr);
        ASSERT_TRUE(pumpUntil([&] {
            // JUCE's comparison of doubles finds neither NaN nor an infinity equal to itself.
            const auto mirrored = client.tree.getChildWithName(c.node)[c.name];
            if (mirrored.isDouble() && c.value.isDouble())
                return (double) mirrored == (double) c.value || (std::isnan((double) mirrored) && std::isnan((double) c.value));
            return mirrored.equalsWithSameType(c.value);
        }));
        pumpMessages(50);
        EXPECT_EQ((int) model.transferMode.get(), c.transfer);
        EXPECT_EQ((int) model.outputMultiMode.get(), c.output);
    }
    pumpMessages(300);
    const auto& writes = console.writesReceived();
    for (std::size_t i = before; i < writes.size(); ++i)
        ADD_FAILURE() << "written back: " << writes[i].name.toString() << " = " << writes[i].value.toString();

    // The application's own change still goes to the console.
    model.outputMultiMode.set(static_cast<OutputMultiModeType>(1));
    EXPECT_TRUE(pumpUntil([&] { return consoleChild(SvIds::OUTPUT)[SvIds::outputMultiMode].equalsWithSameType(1); }));
    model.transferMode.set(TransferModeType::none);
    EXPECT_TRUE(pumpUntil([&] { return consoleChild(SvIds::SYSTEM)[SvIds::transferModeType].equalsWithSameType(0); }));
}

// The streaming console's presenter switches and slot-zero transmitter values follow the console
// and are not sent back to it: not its own values, nor what its hostile ones read as (1e30 and
// -1 in a switch read as on, NaN is kept out). The application's own change still goes.
TEST_F(ConsoleOverHid, VocaloEchoesNoneOfTheConsolesPresenterAndTransmitterValues)
{
    auto& s = console.state;
    juce::ValueTree radio(SvIds::RADIO);
    radio.appendChild(juce::ValueTree(SvIds::RADIOTX).setProperty(SvIds::txConnected, true, nullptr), nullptr);
    s.appendChild(radio, nullptr);
    completeConsoleTree<Vocalo>();
    Vocalo model(client, {}, 0, devices);
    start(model);
    ASSERT_TRUE(pumpUntil([&] { return client.tree.isEquivalentTo(console.state); }));
    pumpMessages(50);
    const auto before = console.writesReceived().size();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* what;
        juce::Identifier node, name;
        juce::var value;
    };
    const Case cases[] = {
        { "presenter mode off", SvIds::SYSTEM, SvIds::presenterMode, false },
        { "presenter mode 1e30", SvIds::SYSTEM, SvIds::presenterMode, 1e30 },
        { "presenter mode NaN", SvIds::SYSTEM, SvIds::presenterMode, nan },
        { "presenter mode -1", SvIds::SYSTEM, SvIds::presenterMode, -1 },
        { "presenter program 2", SvIds::SYSTEM, SvIds::presenterSoftware, 2 },
        { "emergency mute on", SvIds::EMERGENCYMUTE, SvIds::emergencyMuteActive, true },
        { "emergency mute -1e30", SvIds::EMERGENCYMUTE, SvIds::emergencyMuteActive, -1e30 },
        { "emergency mute off", SvIds::EMERGENCYMUTE, SvIds::emergencyMuteActive, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        consoleChild(c.node).setProperty(c.name, c.value, nullptr);
        ASSERT_TRUE(pumpUntil([&] {
            const auto mirrored = client.tree.getChildWithName(c.node)[c.name];
            if (mirrored.isDouble() && c.value.isDouble())
                return (double) mirrored == (double) c.value || (std::isnan((double) mirrored) && std::isnan((double) c.value));
            return mirrored.equalsWithSameType(c.value);
        }));
        pumpMessages(50);
    }
    for (auto* t : { &SvIds::txPad, &SvIds::txTrimora })
    {
        consoleChild(SvIds::RADIO).getChild(0).setProperty(*t, 1e30, nullptr);
        ASSERT_TRUE(pumpUntil([&] { return (double) client.tree.getChildWithName(SvIds::RADIO).getChild(0)[*t] == 1e30; }));
        pumpMessages(50);
    }
    EXPECT_TRUE(model.emergencyMuteActive.get() == false);
    EXPECT_EQ((int) model.presenterSoftware.get(), 2);
    const auto& writes = console.writesReceived();
    for (std::size_t i = before; i < writes.size(); ++i)
        ADD_FAILURE() << "written back: " << writes[i].name.toString() << " = " << writes[i].value.toString();

    model.presenterMode.set(false);
    EXPECT_TRUE(pumpUntil([&] { return consoleChild(SvIds::SYSTEM)[SvIds::presenterMode].equalsWithSameType(false); }));
}

TEST_F(ConsoleOverHid, VocaloPresenterSettingsAndTheSlotZeroTransmitter)
{
    auto& s = console.state;
    juce::ValueTree radio(SvIds::RADIO);
    radio.appendChild(juce::ValueTree(SvIds::RADIOTX)
                          .setProperty(SvIds::txConnected, false, nullptr)
                          .setProperty(SvIds::txDeviceType, 5, nullptr),
                      nullptr);
    s.appendChild(radio, nullptr);
    completeConsoleTree<Vocalo>();
    Vocalo model(client, {}, 0, devices);
    model.presenterMode.set(false);
    EXPECT_EQ(static_cast<int>(model.microphoneType.get()), -1);
    start(model);
    EXPECT_TRUE(model.presenterMode.get());
    EXPECT_EQ(static_cast<int>(model.microphoneType.get()), -1) << "slot 0 is not connected";

    auto tx = consoleChild(SvIds::RADIO).getChild(0);
    tx.setProperty(SvIds::txConnected, true, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return static_cast<int>(model.microphoneType.get()) == 5; }));
    tx.setProperty(SvIds::txDeviceType, 6, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return static_cast<int>(model.microphoneType.get()) == 6; }));

    model.presenterMode.set(false);
    model.emergencyMuteActive.set(true);
    ASSERT_TRUE(pumpUntil([&] { return ! (bool) consoleChild(SvIds::SYSTEM)[SvIds::presenterMode]; }));
    ASSERT_TRUE(pumpUntil([&] { return (bool) consoleChild(SvIds::EMERGENCYMUTE)[SvIds::emergencyMuteActive]; }));

    // Sources 0, 1, 2, 11, 8, 9 of the console.
    consoleChild(SvIds::INPUTSOURCE, 11).setProperty(SvIds::inputPower, 1, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return model.inputSources[3].power.get(); }));

    model.commsActive.set(false);
    for (auto* bridge : model.bridgeSwitches())
        EXPECT_FALSE(bridge->get());
    EXPECT_FALSE(model.presenterMode.get()) << "the values stay as they were";
}

namespace {

// The console's link stalling: a console that sends nothing of its state while its state is
// awaited (at the start, or after the exchange started over) for the time-out has its link
// stopped and says why; starting the link again recovers it. Both the watchdog and the link
// measure on one fake clock.
struct ConsoleThatStalls : ConsoleOverHid
{
    platform::FakeClock clock;
    Bravix model { client, {}, 0, devices };
    std::vector<bool> syncStates;
    sigslot::scoped_connection syncWatch;

    void SetUp() override
    {
        ConsoleOverHid::SetUp();
        completeConsoleTree<Bravix>();
        model.clock = &clock;
        model.linkTiming.clock = &clock;
        syncWatch = model.fullSync.changed.connect([this](bool v) { syncStates.push_back(v); });
    }

    // Moves the clock on and lets both timers look at it (the link's ticks every 500 ms).
    void advance(int ms)
    {
        clock.advance(ms);
        pumpMessages(700);
    }

    bool failed() const { return model.syncFailure.get().isNotEmpty(); }
};

} // namespace

TEST_F(ConsoleThatStalls, AFirstSyncCutShortFailsAfterTheTimeOutAndAStartRecovers)
{
    console.holdOutgoingFrom(1);
    model.deviceIndex.set(hidId);
    model.commsActive.set(true);
    ASSERT_TRUE(pumpUntil([&] { return console.heldChunks() > 0; }));
    pumpMessages(300);

    // The link asks again meanwhile; the console, stalled, never answers.
    advance(SyncTreeDevice::syncTimeoutMs - 100);
    EXPECT_FALSE(failed());
    EXPECT_FALSE(model.fullSync.get());
    advance(200);
    ASSERT_TRUE(pumpUntil([&] { return failed(); }));
    EXPECT_EQ(model.syncFailure.get(), SyncTreeDevice::noAnswerText);
    EXPECT_FALSE(model.fullSync.get());
    EXPECT_TRUE(model.commsActive.get()) << "the request stands; the link is what stopped";

    // Stopped: the console is asked nothing more.
    pumpMessages(300);
    const int asked = console.fullSyncRequestsReceived();
    advance(20000);
    EXPECT_EQ(console.fullSyncRequestsReceived(), asked);

    console.releaseHeld();
    model.commsActive.set(false);
    model.commsActive.set(true);
    EXPECT_FALSE(failed()) << "a new start forgets the failure";
    ASSERT_TRUE(pumpUntil([&] { return model.fullSync.get(); }));
    EXPECT_TRUE(pumpUntil([&] { return client.tree.isEquivalentTo(console.state); }));
}

TEST_F(ConsoleThatStalls, AConsoleStillSendingItsStateIsWaitedFor)
{
    // The link's own restarts would drop what comes late; only the watchdog is looked at here.
    model.linkTiming.stalledMessageMs = model.linkTiming.fullSyncWaitMs = 600000;
    console.holdOutgoingFrom(1);
    model.deviceIndex.set(hidId);
    model.commsActive.set(true);
    ASSERT_TRUE(pumpUntil([&] { return console.heldChunks() > 2; }));
    pumpMessages(300);

    for (int i = 0; i < 2; ++i)
    {
        advance(SyncTreeDevice::syncTimeoutMs - 500);
        console.releaseHeld(1);
        pumpMessages(300);
    }
    advance(SyncTreeDevice::syncTimeoutMs - 500);
    EXPECT_FALSE(failed()) << "each chunk that came started the wait again";
    advance(1000);
    EXPECT_TRUE(pumpUntil([&] { return failed(); }));
}

TEST_F(ConsoleThatStalls, ASynchronisedConsoleThatStopsMidMessageIsNoLongerTakenAsSynchronised)
{
    model.deviceIndex.set(hidId);
    model.commsActive.set(true);
    ASSERT_TRUE(pumpUntil([&] { return model.fullSync.get(); }));
    ASSERT_TRUE(pumpUntil([&] { return client.tree.isEquivalentTo(console.state); }));
    syncStates.clear();

    // A change of several chunks, of which only the first comes.
    console.holdOutgoingFrom(1);
    consoleChild(SvIds::SYSTEM).setProperty("longText", juce::String::repeatedString("x", 700), nullptr);
    ASSERT_TRUE(pumpUntil([&] { return console.heldChunks() > 0; }));
    pumpMessages(300);
    EXPECT_TRUE(model.fullSync.get());

    // The link gives the message up and asks for the whole state, which does not come either.
    advance(model.linkTiming.stalledMessageMs + 100);
    ASSERT_TRUE(pumpUntil([&] { return ! model.fullSync.get(); }));
    EXPECT_FALSE(failed());
    EXPECT_EQ(syncStates, std::vector<bool> { false });
    advance(SyncTreeDevice::syncTimeoutMs + 100);
    ASSERT_TRUE(pumpUntil([&] { return failed(); }));
}

TEST_F(ConsoleThatStalls, AnExchangeThatStartsOverAndIsAnsweredComesBack)
{
    model.deviceIndex.set(hidId);
    model.commsActive.set(true);
    ASSERT_TRUE(pumpUntil([&] { return model.fullSync.get(); }));
    ASSERT_TRUE(pumpUntil([&] { return client.tree.isEquivalentTo(console.state); }));
    syncStates.clear();

    // A chunk that announces a length beyond reason: the link asks for the whole state again.
    juce::MemoryBlock chunk(255, true);
    std::memset(chunk.getData(), 0xFF, 8);
    console.sendRawChunk(chunk);
    ASSERT_TRUE(pumpUntil([&] { return syncStates.size() >= 2; }));
    EXPECT_EQ(syncStates, (std::vector<bool> { false, true }));
    EXPECT_TRUE(pumpUntil([&] { return client.tree.isEquivalentTo(console.state); }));
    advance(SyncTreeDevice::syncTimeoutMs * 2);
    EXPECT_FALSE(failed());
    EXPECT_TRUE(model.fullSync.get());
}

namespace {

// A console whose state is larger than the host's input ring, sent at once to a reader that is
// held back: every full sync overflows the ring while the reader waits, the link loses step and
// asks again. The reader and the console's pace are the test's (the console holds what it sends
// until released); the watchdog and the link measure on one fake clock.
struct ConsoleLargerThanTheRing : ConsoleOverHid
{
    platform::FakeClock clock;
    tessiv::test::ReaderGate reader;
    Bravix model { client, {}, 0, devices };

    void SetUp() override
    {
        ConsoleOverHid::SetUp();
        // About 1.2 MB: some 4700 chunks, against a ring of 4096 reports.
        consoleChild(SvIds::SYSTEM).setProperty("bulk", juce::String::repeatedString("0123456789", 120000), nullptr);
        completeConsoleTree<Bravix>();
        model.clock = &clock;
        model.linkTiming.clock = &clock;
        model.linkTiming.receiveClock = &reader;
        reader.hold();
        console.holdOutgoingFrom(0);
    }

    void TearDown() override
    {
        reader.keepUp();
        console.releaseHeld();
        model.commsActive.set(false);
        if (auto* l = link())
        {
            EXPECT_TRUE(pumpUntil([&] { return ! l->IsRunning(); }));
        }
    }

    HidSyncMultiClientConnection* link() const
    {
        return dynamic_cast<HidSyncMultiClientConnection*>(model.connection.get());
    }
    bool failed() const { return model.syncFailure.get().isNotEmpty(); }
};

} // namespace

TEST_F(ConsoleLargerThanTheRing, ItsFullSyncIsAskedForABoundedNumberOfTimesThenTheFailureShowsAndARetrySyncs)
{
    const int tries = model.linkTiming.maxFullSyncTries;
    model.deviceIndex.set(hidId);
    model.commsActive.set(true);

    // Each full sync the console sends reaches the ring while the reader waits.
    for (int round = 0; round < 3 * tries && ! failed(); ++round)
    {
        ASSERT_TRUE(pumpUntil([&] { return failed() || (console.heldChunks() > 0 && reader.readerHeld()); }))
            << "round " << round;
        if (failed())
            break;
        const auto dropped = devices.GetDroppedReportCount(hidId);
        console.releaseHeld();
        console.holdOutgoingFrom(0);
        ASSERT_GT(devices.GetDroppedReportCount(hidId), dropped) << "round " << round << ": the ring held it";

        const int asked = console.fullSyncRequestsReceived();
        if (round == 1)
        {
            // The link asks again no sooner than its pace allows.
            reader.letThrough();
            pumpMessages(200);
            EXPECT_EQ(console.fullSyncRequestsReceived(), asked) << "asked again at once";
        }
        clock.advance(model.linkTiming.minResyncIntervalMs);
        if (round != 1)
            reader.letThrough();
        ASSERT_TRUE(pumpUntil([&] { return failed() || console.fullSyncRequestsReceived() > asked; })) << "round " << round;
    }

    ASSERT_TRUE(failed()) << "still asking after " << console.fullSyncRequestsReceived() << " full syncs";
    EXPECT_EQ(model.syncFailure.get(), SyncTreeDevice::brokenStateText);
    EXPECT_EQ(console.fullSyncRequestsReceived(), tries);
    EXPECT_FALSE(model.fullSync.get());
    EXPECT_TRUE(model.commsActive.get()) << "the request stands; the link is what stopped";
    ASSERT_NE(link(), nullptr);
    EXPECT_TRUE(link()->hasGivenUp());

    // Stopped: the console is asked nothing more, and nothing was written to it.
    reader.keepUp();
    console.releaseHeld();
    ASSERT_TRUE(pumpUntil([&] { return ! link()->IsRunning(); }));
    clock.advance(20000);
    pumpMessages(600);
    EXPECT_EQ(console.fullSyncRequestsReceived(), tries);
    EXPECT_EQ(model.syncFailure.get(), SyncTreeDevice::brokenStateText);
    EXPECT_TRUE(console.changesReceived().empty()) << "the host wrote to the console";

    // A retry, with the console sending at a pace the reader keeps up with.
    console.holdOutgoingFrom(0);
    const auto dropped = devices.GetDroppedReportCount(hidId);
    model.commsActive.set(false);
    model.commsActive.set(true);
    EXPECT_FALSE(failed()) << "a new start forgets the failure";
    EXPECT_FALSE(link()->hasGivenUp());
    ASSERT_TRUE(pumpUntil([&] { return console.heldChunks() > 0; }));
    while (console.heldChunks() > 0)
    {
        const auto joined = link()->chunksJoined();
        const int batch = std::min(console.heldChunks(), (int) HidDevices::ringSlots / 4);
        console.releaseHeld(batch);
        ASSERT_TRUE(pumpUntil([&] { return link()->chunksJoined() >= joined + (std::uint64_t) batch; }));
    }
    console.releaseHeld();
    ASSERT_TRUE(pumpUntil([&] { return model.fullSync.get(); }));
    EXPECT_TRUE(client.tree.isEquivalentTo(console.state));
    EXPECT_EQ(devices.GetDroppedReportCount(hidId), dropped);
    EXPECT_FALSE(failed());
    EXPECT_EQ(console.fullSyncRequestsReceived(), tries + 1);
    EXPECT_TRUE(console.changesReceived().empty()) << "the host wrote to the console";
}
