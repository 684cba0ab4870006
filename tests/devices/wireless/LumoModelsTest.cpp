/*
 * Drives the wireless device models against simulated devices and compares both ends: the fields a
 * model shows, and the commands and values the simulation holds. A test attaches a simulation,
 * fills in its values, builds a model on the rig's device list and clock, and targets it by
 * setting deviceIndex. Values reach the model through a refresh or a poll. Edits go back as writes
 * queued on the model's worker, so a test waits for it to settle before looking at them.
 */
#include "devices/wireless/CinvarRx.h"
#include "devices/wireless/CinvarTx.h"
#include "devices/wireless/LumoRx.h"
#include "devices/wireless/LumoTx.h"
#include "devices/wireless/Talvo.h"

#include "support/FixtureTree.h"
#include "support/MessageLoop.h"
#include "support/Tools.h"

#include "WirelessRig.h"

#include <gtest/gtest.h>

using namespace tessiv::test;
using Fault = SimulatedWirelessDevice::Fault;
using Commands = std::vector<std::vector<std::uint8_t>>;

using tessiv::test::jqHolds;

namespace {

// Keeps the command number of each recorded request in order of arrival, for checks on the
// sequence alone. An entry must hold at least one byte.
std::vector<int> firstBytes(const Commands& c)
{
    std::vector<int> out;
    for (const auto& r : c)
        out.push_back(r[0]);
    return out;
}

struct ModelRig : WirelessRig
{
    FixtureTree folder;
    // One camera row. A receiver's preset carries a gain and a short name, and the model looks
    // that name up here to build the description from maker and model.
    LumoCameraPresets cameras { std::vector<juce::StringArray> {
        juce::StringArray { "Panasonic", "LUMIX GH5", "GH5", "https://example.invalid/gh5", " -24dB" } } };
};

} // namespace

class LumoRxVersions : public ModelRig, public ::testing::WithParamInterface<int>
{
};

// The second-generation receiver with two transmitters linked, on firmware 2.3.2 (27-byte reports)
// and 2.3.3 (36-byte reports).
TEST_P(LumoRxVersions, RefreshesPollsAndMergesItsPresets)
{
    const auto patch = (std::uint8_t) GetParam();
    const int length = patch < 3 ? 27 : 36;
    int id = 0;
    auto sim = attach(identity(46, "LUMORX01", 2, 3, patch), id);
    ASSERT_EQ(sim->reportLength, length);
    fillBasics(*sim, 90);
    sim->setName(3, "STAGE RX");
    sim->setPowerFlag(1);
    sim->setValue(5, { 2, 3 }); // preset mode, preset 3
    sim->setValue(6, { 1 });
    sim->setValue(4, { 5 });
    sim->setValue(7, { 1 });
    sim->setValue(10, { 1 });
    // Gain 255 with an empty name leaves a slot unset, so slot 3 is the only preset the receiver
    // brings to the merge.
    for (int i = 0; i < 10; ++i)
        sim->setPreset(i, 255, "");
    sim->setPreset(3, 2, "GH5");
    auto a = SimulatedWirelessDevice::Relayed {};
    a.productId = 45;
    a.name = "HOST";
    a.battery = 70;
    auto b = a;
    b.productId = 41;
    b.name = "GUEST";
    b.rfid = 0x0A0B0C0D;
    b.battery = 40;
    sim->link(0, a);
    sim->link(1, b);

    // The file holds a preset the receiver has lost.
    const juce::File presetFolder(folder.root().string());
    const auto file = presetFolder.getChildFile("QUOR Tessiv Custom Preset LUMORX01.settings");
    WirelessGainPresets::GainPresetArray stored {};
    makeDefaultPresets(stored, false);
    stored[6] = { true, 9, "PODC", "Podcast desk" };
    ASSERT_TRUE(file.replaceWithText(formatGainPresetFile(stored)));

    LumoRx rx { devices, cameras, false };
    rx.SetClock(clock);
    // Clock and folder are in place before the device is targeted, so the refresh already has the
    // stored file to merge.
    rx.SetPresetFolder(presetFolder);
    rx.deviceIndex.set(id);
    ASSERT_TRUE(refreshIn(rx));
    pumpMessages();

    EXPECT_EQ(rx.GetReportLength(), length);
    EXPECT_EQ(rx.name.get(), "STAGE RX");
    EXPECT_TRUE(rx.powerFlag.get());
    EXPECT_EQ(rx.batteryLevel.get(), 90);
    EXPECT_EQ(rx.receiverMode.get(), 1);
    EXPECT_EQ(rx.outputGainMode.get(), WirelessDevice::OutputGainMode::preset);
    EXPECT_EQ((int) rx.outputPresetGain.get(), 3);
    EXPECT_EQ(rx.backLight.get(), 5);
    EXPECT_EQ(rx.safetyChannel.get(), 1);
    EXPECT_EQ(rx.buttonMode.get(), WirelessDevice::ButtonModeType::marker);

    const auto& presets = rx.presets.get();
    // Three sources meet in the merge: slot 3 comes from the receiver, slot 6 from the file
    // because the receiver has it unset, and slot 0 is still a default.
    EXPECT_EQ(presets[3].name, "GH5");
    EXPECT_EQ(presets[3].description, "Panasonic - LUMIX GH5");
    EXPECT_EQ(presets[6].name, "PODC");
    EXPECT_EQ(presets[0].name, "LUMO2");

    // An edit in the preset mode saves the merge of file and receiver.
    auto edited = rx.presets.get();
    edited[1] = { true, 0, "QUIET", "" };
    rx.presets.set(edited);
    ASSERT_TRUE(settled(rx));
    // In the file, value3 under Presets is slot 3, and inside a slot value1 is the gain, value2
    // the name and value3 the description.
    EXPECT_TRUE(jqHolds(file, ".Presets.value3.value2 == \"GH5\" and .Presets.value3.value1 == 2"));
    EXPECT_TRUE(jqHolds(file, ".Presets.value6.value3 == \"Podcast desk\" and .Presets.value1.value2 == \"QUIET\""));
    EXPECT_EQ(sim->value(8, 1), bytes({ 1, 0, 'Q', 'U', 'I', 'E', 'T' }));

    // The refresh's poll found both transmitters; their statuses and names arrived since.
    auto& host = *rx.GetRelayed(0);
    auto& guest = *rx.GetRelayed(1);
    EXPECT_TRUE(host.present.get());
    EXPECT_TRUE(guest.present.get());
    EXPECT_EQ(host.name.get(), "HOST");
    EXPECT_EQ(guest.name.get(), "GUEST");
    // The id is shown as decimal text, here 168496141.
    EXPECT_EQ(guest.rfidText.get(), juce::String(0x0A0B0C0D));
    EXPECT_EQ(host.batteryLevel.get(), 70);
    EXPECT_EQ(guest.productId.get(), 41);
    EXPECT_EQ(host.GetReportLength(), length);

    sim->unlink(1);
    sim->setValue(4, { 6 });
    // The poll reads on this thread, but what it sets off can be posted, so the fields are checked
    // after the messages are pumped.
    rx.Poll(false);
    pumpMessages();
    EXPECT_FALSE(guest.present.get());
    EXPECT_TRUE(host.present.get());
    EXPECT_EQ(rx.backLight.get(), 6);
    EXPECT_EQ(sim->malformedRequests(), 0) << "every request had the receiver's report length";

    // A failed receiver poll skips the backlight.
    sim->setFault(9, 6, Fault::rejected);
    sim->clearRequests();
    EXPECT_FALSE(rx.Poll(false));
    for (const auto& c : sim->commands())
        EXPECT_NE(c[0], 4);
}

INSTANTIATE_TEST_SUITE_P(Firmware, LumoRxVersions, ::testing::Values(2, 3));

TEST_F(ModelRig, LumoTxRefreshReadsItsFeatures)
{
    int id = 0;
    auto sim = attach(identity(30, "LUMOTX01"), id);
    fillBasics(*sim);
    for (std::uint8_t c : { 6, 13, 5, 15, 10, 4, 14, 12 })
        sim->setValue(c, { 0 });
    sim->setValue(14, { 3 });
    sim->setValue(12, { 254 });
    LumoTx tx { devices };
    tx.SetClock(clock);
    tx.deviceIndex.set(id);
    ASSERT_TRUE(refreshIn(tx));
    // The whole sequence is compared, so an added, dropped or reordered read fails here. Commands
    // 0, 1 and 3 come first and the features follow.
    EXPECT_EQ(firstBytes(sim->commands()), (std::vector<int> { 0, 1, 3, 6, 13, 5, 15, 10, 4, 14, 12 }));
    EXPECT_EQ(tx.lavGain.get(), 3);
    EXPECT_EQ(tx.ledsBrightness.get(), WirelessDevice::LEDsBrightnessType::mid);
    EXPECT_EQ(tx.GetReportLength(), 36);
}

// What a transmitter reports when it is first read, its recording mode and its button's
// switches, is taken as it stands: nothing goes back to it, whatever the two hold. (The recording
// mode's first report comes in before the button's: the button's read again for it must not find
// the switches "changed" from the defaults and write them.)
TEST_F(ModelRig, ALumoTransmittersFirstReportWritesNothingBack)
{
    struct Row
    {
        const char* report;
        std::uint8_t always, enabled, manual, first, second;
    };
    // The first three numbers give the recording mode: 1 1 0 is always, 0 0 1 manual, 0 1 0 backup
    // and 0 0 0 off. The last two give the button: first at 1 is marker whatever second holds,
    // while first at 0 is mute with second at 0 and none with second at 1.
    const Row rows[] = {
        { "always, mute", 1, 1, 0, 0, 0 },     { "always, marker", 1, 1, 0, 1, 1 },
        { "manual, none", 0, 0, 1, 0, 1 },     { "backup, marker", 0, 1, 0, 1, 0 },
        { "off, none (the defaults)", 0, 0, 0, 0, 1 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.report);
        int id = 0;
        auto sim = attach(identity(30, "LUMOTX02"), id);
        fillBasics(*sim);
        for (std::uint8_t c : { 6, 14, 12 })
            sim->setValue(c, { 0 });
        sim->setValue(13, { row.always });
        sim->setValue(5, { row.enabled });
        sim->setValue(15, { row.manual });
        sim->setValue(10, { row.first });
        sim->setValue(4, { row.second });
        sim->clearRequests();
        {
            LumoTx tx { devices };
            tx.SetClock(clock);
            tx.deviceIndex.set(id);
            ASSERT_TRUE(refreshIn(tx));
            ASSERT_TRUE(settled(tx));
            Commands writes;
            // The second byte is 1 in a read and 0 in a write, so what is collected is whatever
            // the model sent back.
            for (const auto& c : sim->commands())
                if (c[1] != 1)
                    writes.push_back(c);
            EXPECT_EQ(writes, Commands {});
        }
        // The next row attaches the same serial again, so the old device has to leave the list
        // first.
        backend.detach("sim-LUMOTX02");
        devices.Scan();
    }
}

TEST_F(ModelRig, TalvoReadsItsOwnSettingsAllOrNothing)
{
    int id = 0;
    auto sim = attach(identity(99, "TALVO01"), id);
    fillBasics(*sim);
    sim->setValue(21, { 4, 2 });
    for (std::uint8_t c : { 6, 12, 13, 5, 19 })
        sim->setValue(c, { 0 });
    sim->setValue(33, { 1 });
    sim->setValue(10, { 2 });
    sim->setValue(37, { 2 });
    sim->setValue(35, { 1 });
    sim->setValue(4, { 1 });

    Talvo talvo { devices };
    talvo.SetClock(clock);
    talvo.deviceIndex.set(id);
    ASSERT_TRUE(refreshIn(talvo));
    EXPECT_EQ(talvo.buttonMode.get(), WirelessDevice::ButtonModeType::none) << "2 is not mode 1";
    EXPECT_EQ(talvo.highPassFilter.get(), HighPassFiltrable::high);
    EXPECT_TRUE(talvo.commandThirtyFiveFlag.get());
    EXPECT_TRUE(talvo.commandFourFlag.get());
    EXPECT_TRUE(talvo.dropoutEnabled.get());
    EXPECT_EQ((int) talvo.trimoraMode.get(), 4);

    // One failed read among the four: none of them changes.
    sim->setValue(10, { 1 });
    sim->setValue(37, { 0 });
    // Command 4 is one of the four settings read together. The new values of commands 10 and 37
    // can still be read, yet the refresh must discard them, because the model applies the four
    // only when each read succeeds.
    sim->setFault(9, 4, Fault::rejected);
    talvo.Refresh();
    EXPECT_EQ(talvo.buttonMode.get(), WirelessDevice::ButtonModeType::none);
    EXPECT_EQ(talvo.highPassFilter.get(), HighPassFiltrable::high);

    // Its poll reads battery, clock and the automatic gain.
    sim->clearRequests();
    EXPECT_TRUE(talvo.Poll(true));
    EXPECT_EQ(firstBytes(sim->commands()), (std::vector<int> { 0, 1, 21 }));

    sim->clearRequests();
    // Each edit queues one write made of the command, 0 and the new value, in the order of the
    // edits. Marker and low go out as 1 and false as 0, which gives exactly the four commands
    // below.
    talvo.buttonMode.set(WirelessDevice::ButtonModeType::marker);
    talvo.highPassFilter.set(HighPassFiltrable::low);
    talvo.commandFourFlag.set(false);
    talvo.dropoutEnabled.set(false);
    ASSERT_TRUE(settled(talvo));
    EXPECT_EQ(sim->commands(), (Commands { { 10, 0, 1 }, { 37, 0, 1 }, { 4, 0, 0 }, { 33, 0, 0 } }));
}

TEST_F(ModelRig, TheCinvarKitReadsItsBatteryAndSendsNothingForItsOwnSettings)
{
    int rxId = 0, txId = 0;
    auto rxSim = attach(identity(112, "CINVAR-RX"), rxId);
    auto txSim = attach(identity(110, "CINVAR-TX"), txId);
    fillBasics(*rxSim, 33);
    fillBasics(*txSim, 44);
    CinvarRx rx { devices, false };
    CinvarTx tx { devices };
    rx.SetClock(clock);
    tx.SetClock(clock);
    // Setting the index starts the refresh, which sends no request for these two models. Their
    // battery level arrives with the first poll.
    rx.deviceIndex.set(rxId);
    tx.deviceIndex.set(txId);
    EXPECT_TRUE(rxSim->requests().empty()) << "the refresh reads nothing";
    EXPECT_TRUE(txSim->requests().empty());
    EXPECT_FALSE(rx.convertOnModeChange);

    EXPECT_TRUE(rx.Poll(true));
    EXPECT_TRUE(tx.Poll(true));
    EXPECT_EQ(firstBytes(rxSim->commands()), (std::vector<int> { 0 }));
    EXPECT_EQ(firstBytes(txSim->commands()), (std::vector<int> { 0 }));
    EXPECT_EQ(rx.batteryLevel.get(), 33);
    EXPECT_EQ(tx.batteryLevel.get(), 44);

    rxSim->clearRequests();
    // The request list is empty at this point, so a request caused by any of these three calls
    // would show.
    rx.routing.set(CinvarRx::RoutingType::merged);
    rx.frameRate.set(CinvarRx::FrameRate::fps25);
    rx.timecodeReset();
    EXPECT_TRUE(rxSim->requests().empty());
}
