/*
 * Runs receiver models against a simulated receiver and checks what they relay for the
 * transmitters in slots 0 and 1. A test scripts the linked transmitters and their status bytes in
 * the simulator, polls the receiver model, and pumps the message loop so that the results reach
 * the transmitter models' properties. In the other direction, a property set on the message thread
 * becomes a request that the simulator records. The receiver model must be created and targeted
 * before it is polled or written to.
 */
#include "devices/wireless/LumoRx.h"
#include "devices/wireless/WirelessRxDevice.h"

#include "support/FixtureTree.h"
#include "support/MessageLoop.h"

#include "WirelessRig.h"

#include <gtest/gtest.h>

using namespace tessiv::test;
using Fault = SimulatedWirelessDevice::Fault;
using Commands = std::vector<std::vector<std::uint8_t>>;

namespace {

// The test order is start(), then target(), then poll(): rx is null until start() has run, and
// tx() dereferences it.
struct RelayRig : WirelessRig
{
    int id = 0;
    std::unique_ptr<Sim> sim;
    // Declared after sim so that it is destroyed first, while the simulated device and the base's
    // transport still exist.
    std::unique_ptr<WirelessRxDevice> rx;

    // Scripts the device before the model exists, because targeting reads it. The model is left
    // without a device, so a test can still change its settings before target().
    void start(std::uint16_t product = 31, std::uint8_t patch = 3)
    {
        sim = attach(identity(product, "RELAY", 2, 3, patch), id);
        fillBasics(*sim);
        sim->setValue(5, { 0, 1 });
        sim->setValue(6, { 0 });
        rx = std::make_unique<WirelessRxDevice>(devices, false, false);
        rx->SetClock(clock);
    }

    // Setting the index starts a refresh on the model's worker. Its requests are awaited and then
    // cleared, so a test counts just what it causes itself.
    void target()
    {
        rx->deviceIndex.set(id);
        EXPECT_TRUE(refreshIn(*rx));
        pumpMessages();
        sim->clearRequests();
    }

    WirelessTxThruDevice& tx(int i) { return *rx->GetRelayed(i); }

    // One receiver poll whose results have reached the properties.
    bool poll()
    {
        // Poll() returns before the properties change; the results are queued for the message
        // thread, and the pump delivers them.
        const bool ok = rx->Poll(false);
        pumpMessages();
        return ok;
    }

    static SimulatedWirelessDevice::Relayed linked(std::uint16_t product, std::string name = "TX A")
    {
        SimulatedWirelessDevice::Relayed t;
        t.productId = product;
        t.name = std::move(name);
        return t;
    }
};

} // namespace

TEST_F(RelayRig, ALinkedTransmitterIsShownFromItsStatusBlock)
{
    start();
    target();
    auto t = linked(30);
    // Above 2147483647, so the text expected below also shows that the number is not treated as
    // signed 32-bit.
    t.rfid = 3000000000u;
    // One hex digit per part: 0x0234 reads as version 2.3.4.
    t.version = 0x0234;
    t.battery = 64;
    sim->link(1, t);
    sim->setRelayedStatusByte(1, 16, 1);  // uncompressed recording
    sim->setRelayedStatusByte(1, 21, 9);  // lav gain
    sim->setRelayedStatusByte(1, 18, 254); // LEDs mid

    ASSERT_TRUE(poll());
    EXPECT_FALSE(tx(0).present.get());
    ASSERT_TRUE(tx(1).present.get());
    auto& b = tx(1);
    EXPECT_EQ(b.name.get(), "TX A");
    EXPECT_EQ(b.rfidText.get(), "3000000000");
    EXPECT_EQ(b.firmwareVersion.get(), (FirmwareVersion { 2, 3, 4 }));
    EXPECT_EQ(b.productId.get(), 30);
    EXPECT_EQ(b.batteryLevel.get(), 64);
    EXPECT_EQ(b.recordingFormat.get(), 1);
    EXPECT_EQ(b.lavGain.get(), 9);
    EXPECT_EQ(b.ledsBrightness.get(), WirelessDevice::LEDsBrightnessType::mid);
    EXPECT_TRUE(b.recordButton);
    EXPECT_EQ(b.deviceTime.get(), rx->deviceTime.get()) << "the receiver's clock is copied";
    // Nothing read was written back.
    for (const auto& c : sim->commands())
        EXPECT_EQ(c[1], 1) << (int) c[0];

    // Recording inputs: c wins, then b (always), then a (backup); the button follows.
    struct Case
    {
        // a, b and c are status bytes 15, 17 and 26; x is byte 14 and y is byte 20. The button
        // needs more than x and y: rows two and three both have 1 and 1, yet give marker under
        // always and record under manual. With x at 0 the last row gives mute.
        int a, b, c, x, y;
        WirelessTxDevice::RecordingModeType mode;
        WirelessDevice::ButtonModeType button;
    };
    using R = WirelessTxDevice::RecordingModeType;
    using B = WirelessDevice::ButtonModeType;
    for (const auto& k : std::vector<Case> { { 1, 0, 0, 1, 0, R::backup, B::none },
                                             { 1, 1, 0, 1, 1, R::always, B::marker },
                                             { 0, 1, 1, 1, 1, R::manual, B::record },
                                             { 0, 0, 0, 0, 0, R::off, B::mute } })
    {
        // Each row writes all five bytes, so nothing carries over from the row before.
        sim->setRelayedStatusByte(1, 15, (std::uint8_t) k.a);
        sim->setRelayedStatusByte(1, 17, (std::uint8_t) k.b);
        sim->setRelayedStatusByte(1, 26, (std::uint8_t) k.c);
        sim->setRelayedStatusByte(1, 14, (std::uint8_t) k.x);
        sim->setRelayedStatusByte(1, 20, (std::uint8_t) k.y);
        ASSERT_TRUE(poll());
        EXPECT_EQ(b.recordingMode.get(), k.mode);
        EXPECT_EQ(b.buttonMode.get(), k.button);
        EXPECT_EQ(b.lockMute.get(), k.x != 0);
    }
}

// Patch 2 instead of the rig's usual 3 gives reports of 27 bytes. The 7s placed at offsets 25 to
// 28 must then leave the properties at their defaults; byte 26, for instance, would otherwise turn
// the recording mode to manual.
TEST_F(RelayRig, ShortReportsCarryNoOptionalStatusBytes)
{
    sim = attach(identity(31, "OLD", 2, 3, 2), id);
    fillBasics(*sim);
    sim->setValue(5, { 0, 1 });
    sim->setValue(6, { 0 });
    LumoCameraPresets cameras;
    FixtureTree folder;
    LumoRx lumo { devices, cameras, false };
    // The clock and the preset folder are set before the index, since targeting already puts the
    // model to work.
    lumo.SetClock(clock);
    lumo.SetPresetFolder(juce::File(folder.root().string()));
    sim->setValue(4, { 0 });
    lumo.deviceIndex.set(id);
    EXPECT_EQ(lumo.GetReportLength(), 27);
    EXPECT_EQ(lumo.GetRelayed(0)->GetReportLength(), 27);

    sim->link(0, linked(86));
    for (int offset : { 25, 26, 27, 28 })
        sim->setRelayedStatusByte(0, offset, 7);
    lumo.Poll(false);
    pumpMessages();
    auto& t = *lumo.GetRelayed(0);
    ASSERT_TRUE(t.present.get());
    EXPECT_EQ((int) t.trimoraMode.get(), 0);
    EXPECT_EQ(t.trimoraLevel.get(), 0);
    EXPECT_EQ(t.recordingMode.get(), WirelessTxDevice::RecordingModeType::off);
    EXPECT_EQ(t.highPassFilter.get(), HighPassFiltrable::off);
    EXPECT_EQ(sim->malformedRequests(), 0);
}

TEST_F(RelayRig, OptionalBytesOfLongReportsAndTheFullFeatureSet)
{
    start();
    target();
    sim->link(0, linked(86));
    sim->link(1, linked(30));
    // Both slots get identical bytes, so a difference in the results comes from the product id, 86
    // against 30.
    for (int i : { 0, 1 })
    {
        sim->setRelayedStatusByte(i, 25, 12);
        sim->setRelayedStatusByte(i, 27, 10);
        // Bit 0 is the timeout and the bits above it are the filter: 0b101 shifted right by one is
        // 2, which reads as high.
        sim->setRelayedStatusByte(i, 28, 0b101); // timeout on, filter 2
    }
    // low differs from both the default off and the high in the status, so an overwrite would
    // show. The two flags are cleared so that this set does not count as a page write that makes
    // the poll drop its status.
    tx(1).highPassFilter.set(HighPassFiltrable::low);
    tx(1).WirelessHpf::writePending = false;
    tx(1).writePending = false;
    ASSERT_TRUE(poll());
    EXPECT_EQ((int) tx(0).trimoraMode.get(), 12);
    EXPECT_EQ(tx(0).trimoraLevel.get(), 10);
    EXPECT_EQ(tx(0).highPassFilter.get(), HighPassFiltrable::high);
    EXPECT_TRUE(tx(0).timeoutEnabled.get());
    EXPECT_TRUE(tx(0).readsManualCommand);
    EXPECT_EQ(tx(0).enableValue, 0);
    EXPECT_EQ(tx(1).highPassFilter.get(), HighPassFiltrable::low) << "left as it was for product 30";
    EXPECT_FALSE(tx(1).timeoutEnabled.get());
}

TEST_F(RelayRig, NoLinkedTransmitterSendsOneClearPerChangeOfPresence)
{
    start();
    target(); // the refresh's poll found nothing linked and cleared both
    // Counts requests 26 since target() cleared the record.
    auto clears = [&] {
        int n = 0;
        for (const auto& c : sim->commands())
            n += c[0] == 26 ? 1 : 0;
        return n;
    };
    poll();
    poll();
    EXPECT_EQ(clears(), 0);

    sim->link(0, linked(30));
    poll();
    EXPECT_TRUE(tx(0).present.get());
    // The first poll after this sees the transmitter gone and sends the clear; the second finds no
    // change and adds nothing.
    sim->unlink(0);
    poll();
    poll();
    EXPECT_FALSE(tx(0).present.get());
    EXPECT_EQ(clears(), 1);
}

TEST_F(RelayRig, NoRfidOrVersionMeansNoNameRead)
{
    start();
    target();
    auto t = linked(30);
    t.rfid = 0;
    sim->link(0, t);
    ASSERT_TRUE(poll());
    EXPECT_TRUE(tx(0).present.get());
    for (const auto& c : sim->commands())
        EXPECT_NE(c[0], 15);
    // The simulated transmitter is named "TX A", so an empty name confirms that it was not read.
    EXPECT_EQ(tx(0).name.get(), "");

    // A name read that fails makes the transmitter absent.
    t.rfid = 5;
    // With a non-zero rfid the poll now tries request 15, and its rejection outweighs a status
    // that does report a linked transmitter.
    sim->link(0, t);
    sim->setFault(9, 15, Fault::rejected);
    poll();
    EXPECT_FALSE(tx(0).present.get());
}

TEST_F(RelayRig, PageWritesAreRelayedAndTheCrossingStatusIsDropped)
{
    start();
    target();
    sim->link(0, linked(30));
    ASSERT_TRUE(poll());
    sim->clearRequests();

    // Calls the model directly, because the rig's poll() would pump the messages and deliver the
    // status before the write below.
    EXPECT_TRUE(rx->Poll(false));   // a status is on its way to the message thread
    tx(0).recordingFormat.set(1);   // the page writes meanwhile
    EXPECT_EQ(sim->commands().back(), bytes({ 13, 24, 1 }));
    sim->setRelayedStatusByte(0, 16, 0); // the device has not taken it yet
    pumpMessages();
    EXPECT_EQ(tx(0).recordingFormat.get(), 1) << "the crossing status is dropped";
    ASSERT_TRUE(poll());
    EXPECT_EQ(tx(0).recordingFormat.get(), 0) << "the next one is taken";

    sim->clearRequests();
    tx(0).deviceTime.set(0x01020304);
    tx(0).name.set("NEW");
    tx(1).buttonMode.set(WirelessDevice::ButtonModeType::marker);
    tx(1).recordingMode.set(WirelessTxDevice::RecordingModeType::always);
    ASSERT_TRUE(settled(tx(0)) && settled(tx(1)) && settled(*rx));
    // Each transmitter's writes in the order its page made them (the two models' writes take
    // turns at the receiver's request lock, in either order).
    const auto of = [&](bool first) {
        // Requests 13 and 15 belong to transmitter 0. Whatever else was sent lands in the other
        // list, so an unexpected request fails the comparison.
        Commands out;
        for (const auto& c : sim->commands(7))
            if ((c[0] == 13 || c[0] == 15) == first)
                out.push_back(c);
        return out;
    };
    // The time goes out low byte first: 0x01020304 becomes 4, 3, 2, 1.
    EXPECT_EQ(of(true), (Commands { { 13, 6, 4, 3, 2, 1, 0 }, { 15, 0, 'N', 'E', 'W', 0, 0 } }));
    EXPECT_EQ(of(false), (Commands { { 14, 29, 1, 0, 0, 0, 0 },
                                     { 14, 23, 1, 0, 0, 0, 0 },
                                     { 14, 27, 1, 0, 0, 0, 0 },
                                     { 14, 33, 0, 0, 0, 0, 0 } }))
        << "no status has told transmitter 1's capabilities yet: its enable switch is not written";
    EXPECT_EQ(sim->relayedName(0), "NEW");
}

TEST_F(RelayRig, AFailedStatusHoldsBackTheAnswersThatFollowForAWhile)
{
    start();
    target();
    sim->link(0, linked(30));
    // The last argument limits the fault to one request, so the refusal at 1149 ms comes from the
    // model holding back, not from the device.
    sim->setFault(9, 11, Fault::rejected, 0, 0, 1);
    EXPECT_FALSE(tx(0).Poll(true));
    clock.advance(1149);
    EXPECT_FALSE(tx(0).Poll(true));
    // Completes 1150 ms since the failure. The refused poll in between did not start the wait
    // again.
    clock.advance(1);
    EXPECT_TRUE(tx(0).Poll(true));
}

TEST_F(RelayRig, AStopRequestStopsTheTransmitterAndItsStatuses)
{
    start();
    target();
    sim->link(0, linked(30));
    ASSERT_TRUE(poll());
    sim->clearRequests();
    tx(0).stopRequested.set(true);
    EXPECT_EQ(sim->commands(), (Commands { { 13, 30, 1 } }));

    // Byte 22 is the battery level. The receiver's poll still succeeds while the stop is
    // requested, but this value must not reach the property until the request is withdrawn.
    sim->setRelayedStatusByte(0, 22, 5);
    ASSERT_TRUE(poll());
    EXPECT_NE(tx(0).batteryLevel.get(), 5);
    tx(0).stopRequested.set(false);
    ASSERT_TRUE(poll());
    EXPECT_EQ(tx(0).batteryLevel.get(), 5);
}

TEST_F(RelayRig, TheSmallSystemRelaysOnReportOne)
{
    start(106);
    // Set before target(), because the refresh that targeting starts already polls for
    // transmitters.
    rx->fennikRelay = true;
    target();
    // The arguments after the slot are version, battery, LEDs and noise reduction: 0x243 reads as
    // 2.4.3, and LEDs 1 is mid here, where the status block of the other products uses 254.
    sim->setFennikStatus(0, 0x00000243, 55, 1, 2);
    ASSERT_TRUE(poll());
    auto& t = tx(0);
    EXPECT_TRUE(t.present.get());
    EXPECT_FALSE(tx(1).present.get());
    EXPECT_EQ(t.productId.get(), 105);
    EXPECT_EQ(t.batteryLevel.get(), 55);
    EXPECT_EQ(t.ledsBrightness.get(), WirelessDevice::LEDsBrightnessType::mid);
    EXPECT_EQ((int) t.noiseReduction.get(), 2);
    EXPECT_EQ(t.rfidText.get(), "FFFFFFFF");
    EXPECT_EQ(t.firmwareVersion.get(), (FirmwareVersion { 2, 4, 3 }));
    EXPECT_TRUE(t.twoLevelForm.load());

    // A noise reduction other than 0 is switched off at each poll that sees it.
    auto offs = [&] {
        int n = 0;
        for (const auto& c : sim->commands())
            n += c == bytes({ 81, 1, 0 }) ? 1 : 0;
        return n;
    };
    EXPECT_EQ(offs(), 1);
    // Puts the noise reduction back to 2, so the second poll has a reason to send the command
    // again.
    sim->setFennikStatus(0, 0x00000243, 55, 1, 2); // the device ignored it
    poll();
    EXPECT_EQ(offs(), 2);

    // Its LEDs go through the receiver's command 61 with the transmitter's unit.
    sim->clearRequests();
    t.ledsBrightness.set(WirelessDevice::LEDsBrightnessType::bright);
    EXPECT_EQ(sim->commands(4), (Commands { { 61, 0, 1, 0 } }));
}
