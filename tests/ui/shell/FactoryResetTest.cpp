// The factory reset window's states as devices come and go and the updater, the wireless job
// and the session answer; its waits run on a fake clock and its timer is called by the test.
#include "ShellPageRig.h"

#include "devices/jobs/LumoFactoryResetter.h"
#include "devices/update/GenericFirmwareUpdater.h"
#include "transport/QuorVendorId.h"
#include "ui/shell/FactoryResetWindow.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

using namespace tessiv::test;
using UID = BaseSessionInfo::UID;
using ResetState = FactoryResetComponent::State;

namespace {

// An updater that does nothing by itself: the test emits its signals.
class ResetScriptedUpdater final : public FirmwareUpdater
{
public:
    using FirmwareUpdater::FirmwareUpdater;
    void StartUpdate() override {}
    void Prepare(int) override {}
    void ForceUpdate() override { ++forced; }
    int forced = 0;
};

// Device changes reach the window through the rig's registry, and answers through signals the
// tests emit on the updater and the resetter. The window is given references to the members above
// it, so it must stay the last one: it is then destroyed first.
class FactoryReset : public ::testing::Test
{
public:
    FactoryResetComponent& ui() { return window.getComponent(); }
    ResetState state() { return ui().state.get(); }
    // The bus change becomes visible through the scan. The window has reacted by the time this
    // returns, so tests read its state without pumping messages.
    int plug(std::uint16_t product, const char* serial)
    {
        const int id = args.rig.bus.plug({ product, serial });
        args.rig.hid.Scan();
        return id;
    }
    void unplug(int id)
    {
        args.rig.bus.unplug(id);
        args.rig.hid.Scan();
    }
    // Opens the window with nothing plugged in, plugs the device in and confirms.
    int confirm(std::uint16_t product, const char* serial)
    {
        // Opening comes first because a device that is already plugged in leads to UnplugAll, and
        // the reset button could then not be used.
        window.Open();
        const int id = plug(product, serial);
        EXPECT_EQ(state(), FactoryResetComponent::ReadyToReset);
        ui().factoryResetButton.triggerClick();
        // triggerClick posts the click as a message instead of running the handler at once, so
        // messages must be pumped before the state is read.
        pumpMessages(30);
        EXPECT_EQ(state(), FactoryResetComponent::Confirm);
        ui().imSureButton.triggerClick();
        pumpMessages(30);
        return id;
    }

    PageRig args;
    ResetScriptedUpdater updater { args.rig.firmwareData };
    // Moves only when a test advances it. Pumping messages takes real time but uses up none of the
    // window's limits.
    platform::FakeClock clock;
    LumoFactoryResetter resetter { args.rig.hid, args.rig.jobThread, clock };
    FactoryResetWindow window { args.rig.hid, resetter, updater, *args.session, clock };
};

// The steps form one sequence, each starting from the devices and state the previous one left. One
// device is accepted only when the count rises from zero; after two, going back to one still asks
// to unplug everything.
TEST_F(FactoryReset, InsistsOnExactlyOneDevice)
{
    struct Step
    {
        const char* what;
        std::function<void(FactoryReset&)> act;
        ResetState expected;
    };
    // The ids are known only once a step has plugged its device in. The lambdas capture these by
    // reference so that later steps can unplug the same devices.
    int first = 0, second = 0;
    const std::vector<Step> steps {
        { "one device already plugged in when opened", [&](FactoryReset& t) { first = t.plug(53, "ORVIN-1"); t.window.Open(); }, FactoryResetComponent::UnplugAll },
        { "unplugged", [&](FactoryReset& t) { t.unplug(first); }, FactoryResetComponent::ConnectDevice },
        { "a product that never counts", [&](FactoryReset& t) { t.plug(101, "UNMODELLED-1"); }, FactoryResetComponent::ConnectDevice },
        { "plugged in again", [&](FactoryReset& t) { first = t.plug(53, "ORVIN-1"); }, FactoryResetComponent::ReadyToReset },
        { "a second device", [&](FactoryReset& t) { second = t.plug(28, "OPTREL-1"); }, FactoryResetComponent::UnplugAll },
        { "one of two left", [&](FactoryReset& t) { t.unplug(second); }, FactoryResetComponent::UnplugAll },
        { "none left", [&](FactoryReset& t) { t.unplug(first); }, FactoryResetComponent::ConnectDevice },
        { "two at once", [&](FactoryReset& t) { t.plug(53, "ORVIN-1"); t.plug(28, "OPTREL-1"); }, FactoryResetComponent::UnplugAll },
    };
    // Product 101, plugged in at the third step, stays to the end. That "none left" still leads to
    // ConnectDevice shows that it is not counted.
    for (const auto& s : steps)
    {
        s.act(*this);
        EXPECT_EQ(state(), s.expected) << s.what;
    }
    EXPECT_TRUE(window.open.get());
    EXPECT_TRUE(ui().cancelButton.isVisible());
}

TEST_F(FactoryReset, WhatEachStateShows)
{
    window.Open();
    EXPECT_EQ(ui().title.getText(), "Connect a device");
    EXPECT_TRUE(ui().factoryResetButton.isVisible());
    // Without a device the button is shown but disabled; plugging one in enables it below.
    EXPECT_FALSE(ui().factoryResetButton.isEnabled());
    EXPECT_FALSE(ui().deviceName.isVisible());

    plug(53, "ORVIN-1");
    EXPECT_EQ(ui().message.getText(), "This will erase all content on the device.");
    EXPECT_TRUE(ui().factoryResetButton.isEnabled());
    EXPECT_TRUE(ui().deviceName.isVisible());
    EXPECT_EQ(ui().deviceVersion.getText(), "Version 1.0.0");
    EXPECT_NE(ui().devicePicture, nullptr);

    ui().factoryResetButton.triggerClick();
    pumpMessages(30);
    EXPECT_TRUE(ui().imSureButton.isVisible());
    EXPECT_EQ(ui().imSureButton.getButtonText(), "I'm Sure");
    EXPECT_FALSE(ui().factoryResetButton.isVisible());
    EXPECT_EQ(ui().getBounds().getWidth(), 445);
    // The confirming button takes the exact place of the one it replaces, so both are laid out
    // even while only one is visible.
    EXPECT_EQ(ui().imSureButton.getBounds(), ui().factoryResetButton.getBounds());
    EXPECT_EQ(ui().factoryResetButton.getBounds().getX(), 228);
}

TEST_F(FactoryReset, FailedFirmwarePhaseKeepsThePictureAndReleasesTheDeviceOnClose)
{
    const int id = confirm(53, "ORVIN-1");
    // Confirming hands the device to the updater and forces one update, but the window stays in
    // Confirm until the updater reports a state.
    EXPECT_EQ(updater.target.get(), id);
    EXPECT_EQ(updater.forced, 1);
    EXPECT_EQ(state(), FactoryResetComponent::Confirm) << "nothing moves before the updater says so";

    // The session holds the device back while it is reset.
    args.session->removedHidIds.set({ id, 99 });
    updater.stateChanged(FirmwareUpdater::Updating);
    EXPECT_EQ(state(), FactoryResetComponent::UpdatingFirmware);
    EXPECT_TRUE(window.busy.get());
    EXPECT_TRUE(ui().progressPage.isVisible());
    EXPECT_FALSE(ui().mainPage.isVisible());

    plug(28, "OPTREL-1");
    EXPECT_EQ(state(), FactoryResetComponent::UpdatingFirmware) << "the device count is ignored now";

    updater.finished(FirmwareUpdater::Failed);
    EXPECT_EQ(state(), FactoryResetComponent::Failed);
    EXPECT_FALSE(window.busy.get());
    EXPECT_EQ(ui().message.getText(), "There was an error during factory reset.");
    EXPECT_EQ(ui().deviceVersion.getText(), "Version 1.0.0");
    EXPECT_NE(ui().devicePicture, nullptr);
    EXPECT_TRUE(ui().doneButton.isVisible());
    // The target is cleared on failure while the picture and version stay on show, and the device
    // is still held back. The release on closing therefore cannot rely on this field.
    EXPECT_EQ(ui().target, BaseSessionInfo::noDevice);
    EXPECT_EQ(args.session->removedHidIds.get(), (std::vector<int> { id, 99 }));

    ui().doneButton.triggerClick();
    pumpMessages(30);
    EXPECT_FALSE(window.open.get());
    EXPECT_EQ(args.session->removedHidIds.get(), (std::vector<int> { 99 })) << "released when the window closes";
}

// A transmitter goes through two phases: the updater's Done hands it to the wireless job, and only
// that job's Done completes the reset.
TEST_F(FactoryReset, WirelessDevicesGoOnToTheWirelessJob)
{
    const int id = confirm(30, "LUMO-TX-1");
    updater.stateChanged(FirmwareUpdater::Preparing);
    updater.finished(FirmwareUpdater::Done);
    // The id is made from vendor, product and serial number, so the same transmitter gets a new
    // one when its product changes from 30 to 45. The test never plugs product 45 in, so the
    // window must work the id out beforehand.
    const int after = hidDeviceId(QuorVendorId, 45, "LUMO-TX-1");
    EXPECT_NE(after, id);
    EXPECT_EQ(resetter.deviceId.get(), after) << "the transmitter comes back under product 45";
    EXPECT_EQ(ui().target, UID(6, (std::uint32_t) after));

    resetter.started(LumoFactoryResetter::Sending);
    EXPECT_EQ(state(), FactoryResetComponent::Resetting);
    EXPECT_TRUE(window.busy.get());
    // Set to the new id, since that is the one the window must release. Here the list empties on
    // completion, whereas after a failure it waits for the window to close.
    args.session->removedHidIds.set({ after });
    resetter.finished(LumoFactoryResetter::Done);
    EXPECT_EQ(state(), FactoryResetComponent::Complete);
    EXPECT_TRUE(args.session->removedHidIds.get().empty()) << "a completed device is released at once";
    EXPECT_EQ(ui().message.getText(), "Factory Reset complete.");
}

// This product needs neither the wireless job nor microphone defaults, so the updater's Done ends
// the reset and the resetter keeps -1, its value for no device.
TEST_F(FactoryReset, OtherDevicesAreCompleteAfterTheirFirmware)
{
    confirm(51, "JINTO-1");
    updater.stateChanged(FirmwareUpdater::Updating);
    updater.finished(FirmwareUpdater::Done);
    EXPECT_EQ(state(), FactoryResetComponent::Complete);
    EXPECT_EQ(resetter.deviceId.get(), -1);
}

TEST_F(FactoryReset, UsbMicrophoneWhoseEntryNeverBecomesReadyFails)
{
    // Set beforehand so that the later check proves the window itself lifts the suspension once
    // the firmware is done.
    args.session->suspended.set(true);
    confirm(28, "OPTREL-1");
    updater.stateChanged(FirmwareUpdater::Updating);
    updater.finished(FirmwareUpdater::Done);
    EXPECT_FALSE(args.session->suspended.get()) << "the session may take the microphone again";
    EXPECT_EQ(state(), FactoryResetComponent::UpdatingFirmware);
    EXPECT_EQ(ui().getTimerInterval(), FactoryResetComponent::timerIntervalMs);

    // Brackets the limit: one millisecond short of it the window still waits, and at the limit
    // itself it fails. The callback is called by hand because the fake clock does not make a real
    // timer fire.
    clock.advance(FactoryResetComponent::defaultsLimitMs - 1);
    ui().timerCallback();
    EXPECT_EQ(state(), FactoryResetComponent::UpdatingFirmware);
    clock.advance(1);
    ui().timerCallback();
    EXPECT_EQ(state(), FactoryResetComponent::Failed);
    EXPECT_FALSE(ui().isTimerRunning());
}

TEST_F(FactoryReset, ConfirmWithoutAnAnswerFromTheUpdaterEndsFailed)
{
    const int id = confirm(53, "ORVIN-1");
    EXPECT_TRUE(ui().isTimerRunning());
    clock.advance(FactoryResetComponent::confirmLimitMs - 1);
    ui().timerCallback();
    EXPECT_EQ(state(), FactoryResetComponent::Confirm);
    clock.advance(1);
    ui().timerCallback();
    EXPECT_EQ(state(), FactoryResetComponent::Failed);
    EXPECT_EQ(updater.target.get(), -1) << "the updater lets go of the device";
    EXPECT_NE(id, 0);

    // A late word from the updater changes nothing.
    updater.stateChanged(FirmwareUpdater::Updating);
    updater.finished(FirmwareUpdater::Done);
    EXPECT_EQ(state(), FactoryResetComponent::Failed);
}

TEST_F(FactoryReset, ImSureWithNoDeviceLeftDoesNothing)
{
    window.Open();
    const int id = plug(53, "ORVIN-1");
    ui().factoryResetButton.triggerClick();
    pumpMessages(30);
    args.rig.bus.unplug(id);
    args.rig.hid.Scan();
    EXPECT_EQ(state(), FactoryResetComponent::ConnectDevice);
    // Calls the handler directly, although the window has already left Confirm. The handler must
    // therefore check for a device itself and not depend on the button being out of reach.
    ui().buttonClicked(&ui().imSureButton);
    EXPECT_EQ(updater.target.get(), -1);
    EXPECT_EQ(updater.forced, 0);
}

TEST_F(FactoryReset, AnUpdateOfTheFirmwareWindowDoesNotMoveTheReset)
{
    window.Open();
    plug(53, "ORVIN-1");
    ui().factoryResetButton.triggerClick();
    pumpMessages(30);
    updater.stateChanged(FirmwareUpdater::Updating);
    EXPECT_EQ(state(), FactoryResetComponent::Confirm);
}

// Calls WriteDefaults on a record directly, without a device or a reset. The record is reused
// throughout, so values that must change are first set to something else.
TEST_F(FactoryReset, DefaultsOfTheUsbMicrophones)
{
    auto& record = args.session->devices[0].info;
    // Only the type half of the target varies; the id half is the same for each call.
    const auto writeFor = [&](std::int32_t type) {
        ui().target = UID(type, 0x300u);
        ui().WriteDefaults(record);
    };

    record.micLevels[0].minGainDb.set(0.0f);
    record.micLevels[0].maxGainDb.set(100.0f);
    record.hpf[1].set(HighPassFiltrable::high);
    writeFor(BaseSessionInfo::Quillo);
    // Both expected gains lie a fifth of the way up the input's range: 0 + 100 / 5 = 20 here, and
    // -10 + 25 / 5 = -5 for the second range below.
    EXPECT_FLOAT_EQ(record.micLevels[0].gainDb.get(), 20.0f);
    EXPECT_FLOAT_EQ(record.micLevels[1].gainDb.get(), 20.0f) << "both inputs from the first input's range";
    EXPECT_EQ(record.hpf[1].get(), HighPassFiltrable::off);
    EXPECT_TRUE(record.micInput[1].flag.get());
    EXPECT_EQ(record.micInput[1].level.get(), 40);

    record.micLevels[0].minGainDb.set(-10.0f);
    record.micLevels[0].maxGainDb.set(15.0f);
    writeFor(BaseSessionInfo::Quillo);
    EXPECT_FLOAT_EQ(record.micLevels[0].gainDb.get(), -5.0f) << "rounded half away from zero";

    record.optrelInfo.modelFlag1.set(true);
    writeFor(BaseSessionInfo::Optrel);
    EXPECT_FLOAT_EQ(record.micLevels[0].gainDb.get(), 0.0f);
    EXPECT_FALSE(record.optrelInfo.modelFlag1.get());

    auto& fx = record.fx[0];
    // The last float columns show where the compressor's threshold goes. For Casko, kind 2 puts
    // -25 in the threshold and kind 1 puts it in the first of kind1Values; for FeldoFifthGen, kind
    // 1 leaves both at 0.
    struct Case
    {
        std::int32_t type;
        int compressorKind;
        float gain, gateAttack, drive, harmonics, threshold, kind1First;
        bool processing;
    };
    for (const auto& c : std::vector<Case> {
             { BaseSessionInfo::Casko, 2, 50.0f, 0.3f, 65.0f, 70.0f, -25.0f, 0.0f, true },
             { BaseSessionInfo::Casko, 1, 50.0f, 0.3f, 65.0f, 70.0f, 0.0f, -25.0f, true },
             { BaseSessionInfo::FeldoFifthGen, 2, 24.0f, 30.0f, 63.0f, 66.6f, -25.0f, 0.0f, false },
             { BaseSessionInfo::FeldoFifthGen, 1, 24.0f, 30.0f, 63.0f, 66.6f, 0.0f, 0.0f, false } })
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " compressor kind " << c.compressorKind);
        // A fresh set of parameters for each case, so a value written in the previous one cannot
        // pass for a result of this one.
        CompressorParams compressor;
        compressor.kind = c.compressorKind;
        fx.compressor.set(compressor);
        NoiseGateParams gate;
        // Switched on first to show that these types get new gate values without the switch being
        // touched. It is still on after the loop, which is what makes the Orvin check below, where
        // it must go off, meaningful.
        gate.enabled = true;
        fx.noiseGate.set(gate);
        writeFor(c.type);
        EXPECT_FLOAT_EQ(record.micLevels[0].gainDb.get(), c.gain);
        EXPECT_TRUE(fx.noiseGate.get().enabled) << "the gate keeps its switch";
        EXPECT_FLOAT_EQ(fx.noiseGate.get().attack, c.gateAttack);
        EXPECT_FLOAT_EQ(fx.noiseGate.get().threshold, -38.0f);
        EXPECT_FLOAT_EQ(fx.compressor.get().threshold, c.threshold);
        EXPECT_FLOAT_EQ(fx.compressor.get().kind1Values[0], c.kind1First);
        EXPECT_FLOAT_EQ(fx.bassEnhancer.get().drive, c.drive);
        EXPECT_FLOAT_EQ(fx.exciter.get().harmonics, c.harmonics);
        EXPECT_FLOAT_EQ(fx.exciter.get().tune, 3500.0f);
        EXPECT_EQ(record.dsp.processing.get(), c.processing);
        EXPECT_FALSE(record.dsp.advanced.get());
    }
    EXPECT_EQ(record.dsp.depth.get(), 70);
    EXPECT_EQ(record.dsp.sparkle.get(), 74);

    writeFor(BaseSessionInfo::Orvin);
    EXPECT_FLOAT_EQ(record.micLevels[0].gainDb.get(), 12.0f);
    EXPECT_FALSE(fx.noiseGate.get().enabled);
    EXPECT_TRUE(fx.compressor.get().enabled);
    EXPECT_TRUE(fx.bassEnhancer.get().enabled);
    EXPECT_TRUE(fx.exciter.get().enabled);
}

// With the application's own updater: devices whose updater has no firmware phase to run.
class FactoryResetWithTheGenericUpdater : public ::testing::Test
{
protected:
    FactoryResetComponent& ui() { return window.getComponent(); }
    // Unlike the other fixture's helper it expects no states on the way, because this updater can
    // answer by itself while messages are pumped.
    int confirm(std::uint16_t product, const char* serial)
    {
        window.Open();
        const int id = args.rig.bus.plug({ product, serial });
        args.rig.hid.Scan();
        ui().factoryResetButton.triggerClick();
        pumpMessages(30);
        ui().imSureButton.triggerClick();
        pumpMessages(30);
        return id;
    }

    PageRig args;
    platform::FakeClock clock;
    GenericFirmwareUpdater updater { args.rig.firmwareData, args.rig.hid, clock, false };
    LumoFactoryResetter resetter { args.rig.hid, args.rig.jobThread, clock };
    FactoryResetWindow window { args.rig.hid, resetter, updater, *args.session, clock };
};

TEST_F(FactoryResetWithTheGenericUpdater, DeviceWithoutAnUpdaterGoesOnToItsSettings)
{
    confirm(3, "NO-UPDATER-1"); // a product of the maker without an updater
    // Completes within the helper's pumping, without a signal from the test: having no updater
    // counts as nothing to do, not as a failure.
    EXPECT_EQ(ui().state.get(), FactoryResetComponent::Complete);
    EXPECT_EQ(updater.target.get(), -1);
}

TEST_F(FactoryResetWithTheGenericUpdater, UpdaterWithoutAnImageGoesOnToTheWirelessJob)
{
    const int id = confirm(68, "DOVRA-TX-1");
    // How far the updater has come after the pumping is not fixed, so both states are accepted. If
    // the wireless job has not been given the device yet, notReady is emitted by hand to end the
    // firmware phase.
    const auto s = ui().state.get();
    ASSERT_TRUE(s == FactoryResetComponent::Confirm || s == FactoryResetComponent::UpdatingFirmware) << s;
    if (resetter.deviceId.get() == -1)
        updater.notReady();
    // Product 68 keeps its id, unlike product 30, which comes back as 45, so the job must receive
    // the very id that was plugged in.
    ASSERT_TRUE(pumpUntil([&] { return resetter.deviceId.get() == id; }, 5000));
    EXPECT_EQ(ui().target, UID(8, (std::uint32_t) id));
}

} // namespace
