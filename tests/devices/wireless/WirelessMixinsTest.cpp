#include "devices/wireless/LumoRx.h"
#include "devices/wireless/LumoTx.h"
#include "devices/wireless/SkarnRx.h"
#include "devices/wireless/Talvo.h"
#include "devices/wireless/WirelessPairing.h"

#include "support/FixtureTree.h"
#include "support/HeldClock.h"
#include "support/MessageLoop.h"
#include "support/MessageThreadWatchdog.h"

#include "WirelessRig.h"

#include <gtest/gtest.h>

#include <thread>

using namespace tessiv::test;
using Fault = SimulatedWirelessDevice::Fault;
using Commands = std::vector<std::vector<std::uint8_t>>;
using RecordingMode = WirelessTxDevice::RecordingModeType;
using Action = WirelessDevice::ButtonModeType;

namespace {

// A receiver with the mixins no model of these tests carries.
class PairingReceiver : public WirelessRxDevice, public WirelessPairing, public WirelessChargeCase
{
public:
    explicit PairingReceiver(HidDevices& hid)
        : WirelessRxDevice(hid, false, false),
          WirelessPairing(*this, updatingFromDevice, selfReference),
          WirelessChargeCase(*this, selfReference)
    {
    }
    ~PairingReceiver() override { EndPolling(); }
    void Refresh() override {}
};

class SmallReceiver : public WirelessRxDevice, public FennikPairing
{
public:
    explicit SmallReceiver(HidDevices& hid) : WirelessRxDevice(hid, false, false), FennikPairing(*this, updatingFromDevice) {}
    ~SmallReceiver() override { EndPolling(); }
    void Refresh() override {}
};

struct MixinRig : WirelessRig
{
    LumoCameraPresets cameraPresets;
    FixtureTree presetFolder;

    // A model targeted at a simulated device with the basics filled in, its requests cleared.
    template <typename Model, typename... Args>
    std::unique_ptr<Model> make(std::unique_ptr<Sim>& sim, std::uint16_t product, Args&&... args)
    {
        int id = 0;
        sim = attach(identity(product, "M" + std::to_string(product)), id);
        fillBasics(*sim);
        auto model = std::make_unique<Model>(devices, std::forward<Args>(args)...);
        model->SetClock(clock);
        if constexpr (std::is_base_of_v<WirelessGainPresets, Model>)
            model->SetPresetFolder(juce::File(presetFolder.root().string()));
        model->deviceIndex.set(id);
        EXPECT_TRUE(refreshIn(*model));
        sim->clearRequests();
        return model;
    }
};

} // namespace

TEST_F(MixinRig, AutomaticGainCarriesTheManualLevelInItsMode)
{
    std::unique_ptr<Sim> sim;
    auto talvo = make<Talvo>(sim, 99);
    talvo->trimoraLevel.set(3);

    talvo->trimoraMode.set(WirelessDevice::TrimoraMode(12));
    ASSERT_TRUE(settled(*talvo));
    EXPECT_EQ(sim->commands(), (Commands { { 21, 0, 12 } }));
    EXPECT_EQ(talvo->trimoraLevel.get(), 10);

    sim->clearRequests();
    talvo->trimoraMode.set(WirelessDevice::TrimoraMode::dynamic);
    ASSERT_TRUE(settled(*talvo));
    EXPECT_EQ(sim->commands(), (Commands { { 21, 0, 1 } }));
    EXPECT_EQ(talvo->trimoraLevel.get(), 10);

    // The device reports automatic gain with level 7: stored, nothing written back.
    talvo->WirelessTrimora::writePending = false;
    sim->setValue(21, { 0, 7 });
    sim->clearRequests();
    EXPECT_TRUE(talvo->WirelessTrimora::Poll(true));
    EXPECT_EQ(talvo->trimoraMode.get(), WirelessDevice::TrimoraMode::automatic);
    EXPECT_EQ(talvo->trimoraLevel.get(), 7);
    EXPECT_EQ(sim->commands(), (Commands { { 21, 1, 0 } }));
}

TEST_F(MixinRig, APageWriteBetweenAReadAndItsApplyDropsTheApplyOnce)
{
    std::unique_ptr<Sim> sim;
    auto rx = make<LumoRx>(sim, 31, cameraPresets, false);
    sim->setValue(4, { 9 });
    EXPECT_TRUE(rx->WirelessBackLight::Poll(false));
    rx->backLight.set(3); // a page, before the apply runs
    pumpMessages();
    EXPECT_EQ(rx->backLight.get(), 3);
    EXPECT_FALSE(rx->WirelessBackLight::writePending.load());

    sim->setValue(4, { 9 }); // changed on the device itself
    EXPECT_TRUE(rx->WirelessBackLight::Poll(false));
    pumpMessages();
    EXPECT_EQ(rx->backLight.get(), 9) << "the next read is taken";

    // A model destroyed before its apply runs: the apply does nothing.
    sim->setValue(7, { 2 });
    EXPECT_TRUE(rx->WirelessSafetyChannel::Poll(false));
    rx.reset();
    pumpMessages();
}

TEST_F(MixinRig, LedBrightnessIsRelayAddressedOrInTheTwoLevelForm)
{
    std::unique_ptr<Sim> sim;
    auto rx = make<WirelessRxDevice>(sim, 31, false, false);
    auto& tx = *rx->GetRelayed(1); // relay command 14
    sim->clearRequests();

    tx.ledsBrightness.set(WirelessDevice::LEDsBrightnessType::mid);
    tx.twoLevelForm = true;
    tx.ledsBrightness.set(WirelessDevice::LEDsBrightnessType::bright);
    tx.ledsBrightness.set(WirelessDevice::LEDsBrightnessType::mid);
    ASSERT_TRUE(settled(tx));
    EXPECT_EQ(sim->commands(4), (Commands { { 14, 26, 254, 0 }, { 61, 0, 2, 0 }, { 61, 0, 2, 1 } }));

    // A transmitter attached itself: [command, 0, value]; read back with the relay command as argument.
    std::unique_ptr<Sim> txSim;
    auto lumo = make<LumoTx>(txSim, 30);
    lumo->ledsBrightness.set(WirelessDevice::LEDsBrightnessType::mid);
    EXPECT_EQ(txSim->commands(), (Commands { { 12, 0, 254 } }));
    txSim->setValue(12, { 223 });
    lumo->WirelessLEDsBrightness::Poll();
    EXPECT_EQ(lumo->ledsBrightness.get(), WirelessDevice::LEDsBrightnessType::bright);
}

TEST_F(MixinRig, SimpleSettingsOfARelayedTransmitter)
{
    std::unique_ptr<Sim> sim;
    auto rx = make<WirelessRxDevice>(sim, 31, false, false);
    auto& tx = *rx->GetRelayed(0);
    sim->clearRequests();
    tx.highPassFilter.set(HighPassFiltrable::high);
    tx.timeoutEnabled.set(true);
    tx.lockMute.set(true);
    tx.lavGain.set(5);
    ASSERT_TRUE(settled(tx));
    EXPECT_EQ(sim->commands(), (Commands { { 43, 0, 2 }, { 41, 0, 1 }, { 13, 23, 1 }, { 13, 8, 5 } }));
}

TEST_F(MixinRig, ChargeCaseBlock)
{
    std::unique_ptr<Sim> sim;
    auto rx = make<PairingReceiver>(sim, 88);
    struct Case
    {
        std::vector<std::uint8_t> answer;
        bool inCase;
        const char* id;
    };
    const std::vector<Case> cases {
        { { 1, 0x78, 0x56, 0x34, 0x12 }, true, "12345678" },
        { { 1, 0, 0, 0, 0 }, true, "" },
        { { 0, 0x78, 0x56, 0x34, 0x12 }, false, "" },
        { { 2, 1, 0, 0, 0 }, false, "" },
    };
    // The device has said nothing until its first answer; when it has, the flag and the key it
    // gave are already in place for whoever hears of the report.
    EXPECT_FALSE(rx->chargeCaseReported.get());
    bool flagWhenReported = false;
    sigslot::scoped_connection report = rx->chargeCaseReported.changed.connect([&](bool) { flagWhenReported = rx->inChargeCase.get(); });
    for (const auto& c : cases)
    {
        sim->setValue(32, c.answer);
        EXPECT_TRUE(rx->WirelessChargeCase::Poll(true));
        EXPECT_EQ(rx->inChargeCase.get(), c.inCase);
        EXPECT_EQ(rx->chargeCaseId.get(), c.id);
        EXPECT_TRUE(rx->chargeCaseReported.get());
    }
    EXPECT_TRUE(flagWhenReported) << "reported before the first answer's flag was set";
    sim->clearRequests();
    rx->skipCount = 10;
    EXPECT_TRUE(rx->WirelessChargeCase::Poll(true));
    EXPECT_TRUE(sim->requests().empty());
}

TEST_F(MixinRig, PairingStates)
{
    std::unique_ptr<Sim> sim;
    auto rx = make<PairingReceiver>(sim, 88);
    rx->pairingState2.set(WirelessDevice::PairingState::pairing);
    EXPECT_EQ(sim->commands(), (Commands { { 25, 0, 1 } }));

    sim->clearRequests();
    sim->setValue(24, { 2 });
    sim->setValue(25, { 0 });
    rx->WirelessPairing::writePending = false;
    EXPECT_TRUE(rx->WirelessPairing::Poll(true));
    EXPECT_EQ(rx->pairingState1.get(), WirelessDevice::PairingState::paired);
    EXPECT_EQ(rx->pairingState2.get(), WirelessDevice::PairingState::notPaired);
    EXPECT_EQ(sim->commands(), (Commands { { 24, 1, 0 }, { 25, 1, 0 } })) << "nothing written back";

    sim->clearRequests();
    rx->pairingState1.set(WirelessDevice::PairingState::notPaired);
    EXPECT_EQ(sim->commands(), (Commands { { 24, 0, 0 } }));

    // A store of "paired" is never written, but still drops the next read once.
    sim->clearRequests();
    rx->WirelessPairing::writePending = false;
    rx->pairingState2.set(WirelessDevice::PairingState::paired);
    EXPECT_TRUE(sim->requests().empty());
    EXPECT_TRUE(rx->WirelessPairing::writePending.load());

    // The read of channel 2 fails after channel 1 succeeded: neither changes.
    rx->WirelessPairing::writePending = false;
    sim->setValue(24, { 1 });
    sim->setFault(9, 25, Fault::rejected);
    EXPECT_FALSE(rx->WirelessPairing::Poll(true));
    EXPECT_EQ(rx->pairingState1.get(), WirelessDevice::PairingState::notPaired);
}

TEST_F(MixinRig, SmallSystemPairingStartsOnReportOne)
{
    std::unique_ptr<Sim> sim;
    auto rx = make<SmallReceiver>(sim, 106);
    rx->pairingState1.set(WirelessDevice::PairingState::pairing);
    ASSERT_TRUE(pumpUntil([&] { return ! rx->HasRequestsQueued(); }));
    const auto r = sim->requests();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].reportId, 1);
    EXPECT_EQ(r[0].bytes, bytes({ 77, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }));
    EXPECT_EQ(r[1].bytes, bytes({ 77, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }));

    sim->clearRequests();
    rx->pairingState1.set(WirelessDevice::PairingState::notPaired);
    rx->pairingState2.set(WirelessDevice::PairingState::paired);
    EXPECT_TRUE(sim->requests().empty());
}

TEST_F(MixinRig, OutputGainModeChangesSendTheModeWithItsGain)
{
    using Mode = WirelessDevice::OutputGainMode;
    struct Case
    {
        const char* what;
        bool convert;
        Mode from;
        int coarse, fine;
        Mode to;
        std::vector<std::uint8_t> sent;
    };
    const std::vector<Case> cases {
        { "coarse 1 to manual", true, Mode::coarse, 1, 0, Mode::manual, { 5, 0, 1, 6 } },
        { "fine 10 to coarse", true, Mode::manual, 0, 10, Mode::coarse, { 5, 0, 0, 2 } },
        { "fine 2 to coarse", true, Mode::manual, 2, 2, Mode::coarse, { 5, 0, 0, 0 } },
        { "fine 0 to coarse", true, Mode::manual, 2, 0, Mode::coarse, { 5, 0, 0, 0 } },
        { "fine 3 to coarse", true, Mode::manual, 0, 3, Mode::coarse, { 5, 0, 0, 1 } },
        { "no conversion", false, Mode::manual, 2, 10, Mode::coarse, { 5, 0, 0, 2 } },
        { "no conversion keeps coarse", false, Mode::manual, 1, 3, Mode::coarse, { 5, 0, 0, 1 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Sim> sim;
        auto rx = make<WirelessRxDevice>(sim, 31, false, false);
        rx->convertOnModeChange = c.convert;
        rx->writeBackEnabled = false;
        rx->outputGainMode.set(c.from);
        rx->outputCoarseGain.set(WirelessDevice::CoarseGain(c.coarse));
        rx->outputFineGain.set(WirelessDevice::OutputFineGain(c.fine));
        rx->writeBackEnabled = true;
        sim->clearRequests();
        rx->outputGainMode.set(c.to);
        EXPECT_EQ(sim->commands(4), (Commands { c.sent }));
    }
}

TEST_F(MixinRig, GainsAreSentOnlyInTheirOwnMode)
{
    using Mode = WirelessDevice::OutputGainMode;
    std::unique_ptr<Sim> sim;
    auto rx = make<WirelessRxDevice>(sim, 31, false, false);
    rx->outputGainMode.set(Mode::manual);
    sim->clearRequests();
    rx->outputPresetGain.set(WirelessDevice::OutputPresetGain(4));
    EXPECT_TRUE(sim->requests().empty());
    rx->outputGainMode.set(Mode::preset);
    ASSERT_TRUE(settled(*rx));
    EXPECT_EQ(sim->commands(4), (Commands { { 5, 0, 2, 4 } }));

    sim->clearRequests();
    rx->outputGainMode.set(Mode::headphone);
    ASSERT_TRUE(settled(*rx));
    sim->clearRequests();
    rx->outputHeadsetGain.set(7);
    ASSERT_TRUE(settled(*rx));
    EXPECT_EQ(rx->outputHeadphoneGain.get(), 7);
    EXPECT_EQ(sim->commands(4), (Commands { { 5, 0, 3, 7 } })) << "once, for the active mode";

    // The device reports the headphone mode with 12: both gains follow, nothing is written.
    sim->clearRequests();
    rx->WirelessGainMode::writePending = false;
    sim->setValue(5, { 3, 12 });
    EXPECT_TRUE(rx->WirelessGainMode::Poll(true));
    EXPECT_EQ(rx->outputHeadphoneGain.get(), 12);
    EXPECT_EQ(rx->outputHeadsetGain.get(), 12);
    EXPECT_EQ(sim->commands(), (Commands { { 5, 1, 0 } }));

    // A preset index the presets do not have is not taken.
    sim->setValue(5, { 2, 200 });
    EXPECT_TRUE(rx->WirelessGainMode::Poll(true));
    EXPECT_EQ(rx->outputGainMode.get(), Mode::preset);
    EXPECT_EQ((int) rx->outputPresetGain.get(), 4);

    // A gain change between the read and its apply: the apply stores nothing.
    sim->setValue(5, { 1, 9 });
    EXPECT_TRUE(rx->WirelessGainMode::Poll(false));
    rx->outputPresetGain.set(WirelessDevice::OutputPresetGain(5));
    pumpMessages();
    EXPECT_EQ(rx->outputGainMode.get(), Mode::preset);

    // Without write-back nothing is sent, but reads still store.
    rx->writeBackEnabled = false;
    sim->clearRequests();
    rx->outputPresetGain.set(WirelessDevice::OutputPresetGain(6));
    rx->outputGainMode.set(Mode::coarse);
    EXPECT_TRUE(sim->requests().empty());
    sim->setValue(5, { 1, 9 }); // the page's write above reached the device
    EXPECT_TRUE(rx->WirelessGainMode::Poll(true));
    EXPECT_EQ(rx->outputGainMode.get(), Mode::manual);
    EXPECT_EQ((int) rx->outputFineGain.get(), 9);
}

TEST_F(MixinRig, RecordingModeSwitches)
{
    struct Case
    {
        RecordingMode mode;
        Commands lumo, talvo;
    };
    // LumoTx: enable 5, always 13, manual 15, enable value 1. Talvo: manual 19, enable value 0.
    const std::vector<Case> cases {
        { RecordingMode::backup, { { 13, 0, 0 }, { 5, 0, 1 }, { 15, 0, 0 } }, { { 13, 0, 0 }, { 19, 0, 0 } } },
        { RecordingMode::always, { { 13, 0, 1 }, { 5, 0, 1 }, { 15, 0, 0 } }, { { 13, 0, 1 }, { 19, 0, 0 } } },
        { RecordingMode::manual, { { 13, 0, 0 }, { 5, 0, 0 }, { 15, 0, 1 } }, { { 13, 0, 0 }, { 19, 0, 1 } } },
        { RecordingMode::off, { { 13, 0, 0 }, { 5, 0, 0 }, { 15, 0, 0 } }, { { 13, 0, 0 }, { 19, 0, 0 } } },
    };
    std::unique_ptr<Sim> lumoSim, talvoSim;
    auto lumo = make<LumoTx>(lumoSim, 30);
    auto talvo = make<Talvo>(talvoSim, 99);
    for (const auto& c : cases)
    {
        SCOPED_TRACE((int) c.mode);
        lumoSim->clearRequests();
        talvoSim->clearRequests();
        lumo->recordingMode.set(c.mode);
        talvo->recordingMode.set(c.mode);
        ASSERT_TRUE(pumpUntil([&] { return ! lumo->HasRequestsQueued() && ! talvo->HasRequestsQueued(); }));
        // The function button follows the recording mode: its re-read is a read only here.
        auto writes = [](const Commands& all) {
            Commands out;
            for (const auto& r : all)
                if (r[1] != 1)
                    out.push_back(r);
            return out;
        };
        EXPECT_EQ(writes(lumoSim->commands()), c.lumo);
        EXPECT_EQ(writes(talvoSim->commands()), c.talvo);
    }

    // A failed write stops the others.
    lumoSim->clearRequests();
    lumoSim->setFault(9, 13, Fault::rejected);
    lumo->recordingMode.set(RecordingMode::always);
    ASSERT_TRUE(pumpUntil([&] { return ! lumo->HasRequestsQueued(); }));
    EXPECT_EQ(lumoSim->commands()[0], bytes({ 13, 0, 1 }));
    EXPECT_EQ(lumoSim->commands().size(), 2u) << "the always switch, then the button's re-read";

    // Reads: manual wins over always, always over enabled.
    struct Read
    {
        int always, enabled, manual;
        RecordingMode mode;
    };
    for (const auto& r : std::vector<Read> { { 1, 1, 1, RecordingMode::manual }, { 1, 1, 0, RecordingMode::always },
                                             { 0, 1, 0, RecordingMode::backup }, { 0, 0, 0, RecordingMode::off } })
    {
        lumoSim->clearFaults();
        lumoSim->setValue(13, { (std::uint8_t) r.always });
        lumoSim->setValue(5, { (std::uint8_t) r.enabled });
        lumoSim->setValue(15, { (std::uint8_t) r.manual });
        lumo->WirelessRecMode::Poll();
        EXPECT_EQ(lumo->recordingMode.get(), r.mode);
        ASSERT_TRUE(pumpUntil([&] { return ! lumo->HasRequestsQueued(); }));
    }
}

TEST_F(MixinRig, TheRecordButtonTakesTheManualRecordingMode)
{
    std::unique_ptr<Sim> sim;
    auto lumo = make<LumoTx>(sim, 30);
    sim->setValue(10, { 0 });
    sim->setValue(4, { 1 });

    lumo->buttonMode.set(Action::record);
    ASSERT_TRUE(pumpUntil([&] { return ! lumo->HasRequestsQueued(); }));
    auto writes = [&] {
        Commands out;
        for (const auto& r : sim->commands())
            if (r[1] != 1)
                out.push_back(r);
        return out;
    };
    EXPECT_EQ(writes(), (Commands { { 10, 0, 0 }, { 4, 0, 1 }, { 13, 0, 0 }, { 5, 0, 0 }, { 15, 0, 1 } }));
    EXPECT_EQ(lumo->recordingMode.get(), RecordingMode::manual);
    EXPECT_EQ(lumo->buttonMode.get(), Action::record);

    sim->clearRequests();
    lumo->buttonMode.set(Action::marker);
    ASSERT_TRUE(pumpUntil([&] { return ! lumo->HasRequestsQueued(); }));
    EXPECT_EQ(writes(), (Commands { { 10, 0, 1 }, { 4, 0, 1 }, { 13, 0, 0 }, { 5, 0, 0 }, { 15, 0, 0 } }));
    EXPECT_EQ(lumo->recordingMode.get(), RecordingMode::off);
    EXPECT_EQ(lumo->buttonMode.get(), Action::marker);

    // Mute clears the second switch on a transmitter and reads back as mute.
    sim->clearRequests();
    lumo->buttonMode.set(Action::mute);
    ASSERT_TRUE(pumpUntil([&] { return ! lumo->HasRequestsQueued(); }));
    EXPECT_EQ(writes(), (Commands { { 10, 0, 0 }, { 4, 0, 0 } }));
    lumo->WirelessButtonMode::Poll();
    EXPECT_EQ(lumo->buttonMode.get(), Action::mute);
}

TEST_F(MixinRig, AReceiversButtonWritesTheSecondSwitchAsOne)
{
    std::unique_ptr<Sim> sim;
    auto rx = make<LumoRx>(sim, 31, cameraPresets, false);
    rx->buttonMode.set(Action::mute);
    ASSERT_TRUE(settled(*rx));
    EXPECT_EQ(sim->commands(), (Commands { { 10, 0, 0 }, { 4, 0, 1 } }));
    rx->WirelessButtonMode::Poll();
    EXPECT_EQ(rx->buttonMode.get(), Action::none);

    sim->clearRequests();
    rx->writesSecondCommand = false;
    rx->buttonMode.set(Action::marker);
    EXPECT_EQ(sim->commands(), (Commands { { 10, 0, 1 } }));
}

TEST_F(MixinRig, ARecordingModeReadFromTheDeviceRereadsTheButtonAndWritesAChangeOnce)
{
    std::unique_ptr<Sim> sim;
    auto lumo = make<LumoTx>(sim, 30);
    // The device records manually while its button switches say "markers".
    sim->setValue(13, { 0 });
    sim->setValue(5, { 0 });
    sim->setValue(15, { 1 });
    sim->setValue(10, { 1 });
    sim->setValue(4, { 1 });
    lumo->WirelessRecMode::Poll();
    EXPECT_EQ(lumo->recordingMode.get(), RecordingMode::manual);
    ASSERT_TRUE(pumpUntil([&] { return ! lumo->HasRequestsQueued(); }));
    EXPECT_EQ(lumo->buttonMode.get(), Action::record);
    Commands writes;
    for (const auto& r : sim->commands())
        if (r[1] != 1)
            writes.push_back(r);
    EXPECT_EQ(writes, (Commands { { 10, 0, 0 }, { 4, 0, 1 } })) << "the button, once; no recording switch";
}

// A page makes the recording mode manual on a transmitter whose button the device holds as given;
// the button's switches are read again on the worker, and before that read is stored something
// else happens on the message thread. The button's switches written after the change follow
// the write-back of the action the re-read finds, once, unless a later choice of the page's set
// them.
TEST_F(MixinRig, TheButtonFollowsARecordingModeChangeWhateverComesBeforeItsReread)
{
    struct Case
    {
        const char* what;
        std::uint8_t first, second; // the device's button switches (commands 10 and 4) at the start
        std::function<void(LumoTx&)> before; // between the re-read on the worker and its store
        Action shown;
        Commands buttonWrites; // writes of commands 10 and 4 after the change
    };
    const std::vector<Case> cases {
        { "nothing", 1, 1, [](LumoTx&) {}, Action::record, { { 10, 0, 0 }, { 4, 0, 1 } } },
        // The poll finds the recording mode manual and stores "record" without writing: the
        // marker switch must still be cleared.
        { "a poll stores the new action first", 1, 1, [](LumoTx& m) { m.WirelessButtonMode::Poll(); },
          Action::record, { { 10, 0, 0 }, { 4, 0, 1 } } },
        // The re-read took the switches before the page's choice reached the device: that
        // choice stands, and is written once.
        { "the page chooses mute", 0, 1, [](LumoTx& m) { m.buttonMode.set(Action::mute); },
          Action::mute, { { 10, 0, 0 }, { 4, 0, 0 } } },
    };
    const auto buttonWrites = [](Sim& sim) {
        Commands out;
        for (const auto& r : sim.commands())
            if ((r[0] == 10 || r[0] == 4) && r[1] != 1)
                out.push_back(r);
        return out;
    };
    // Whether the device was asked for both switches, without running the message loop (which
    // would store what the worker read).
    const auto switchesAsked = [](Sim& sim) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline)
        {
            bool first = false, second = false;
            for (const auto& r : sim.commands())
            {
                first = first || (r[0] == 10 && r[1] == 1);
                second = second || (r[0] == 4 && r[1] == 1);
            }
            if (first && second)
                return true;
            std::this_thread::yield();
        }
        return false;
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Sim> sim;
        auto lumo = make<LumoTx>(sim, 30);
        sim->setValue(10, { c.first });
        sim->setValue(4, { c.second });
        lumo->WirelessButtonMode::Poll();
        ASSERT_TRUE(pumpUntil([&] { return ! lumo->HasRequestsQueued(); }));
        sim->clearRequests();

        lumo->recordingMode.set(RecordingMode::manual);
        ASSERT_TRUE(switchesAsked(*sim));
        c.before(*lumo);
        ASSERT_TRUE(pumpUntil([&] { return ! lumo->HasRequestsQueued(); }));
        pumpMessages(50);
        EXPECT_EQ(lumo->buttonMode.get(), c.shown);
        EXPECT_EQ(buttonWrites(*sim), c.buttonWrites);
    }
}

TEST_F(MixinRig, AReadAChangeSetsOffWaitsOnTheWorkerAndItsAnswerIsShownWhenItComes)
{
    MessageThreadWatchdog watchdog;
    struct Case
    {
        const char* what;
        std::uint16_t product;
        std::function<std::unique_ptr<WirelessDevice>()> model;
        std::function<void(Sim&)> prepare;
        std::function<void(WirelessDevice&)> change;
        std::uint8_t report, command; // the request the change sets off
        std::function<bool(WirelessDevice&, Sim&)> shown;
    };
    const std::vector<Case> cases {
        { "the recording mode re-reads the function button", 30,
          [this] { return std::make_unique<LumoTx>(devices); },
          [](Sim& sim) {
              sim.setValue(10, { 0 });
              sim.setValue(4, { 1 });
          },
          [](WirelessDevice& m) { dynamic_cast<LumoTx&>(m).recordingMode.set(RecordingMode::manual); }, 9, 10,
          [](WirelessDevice& m, Sim&) { return dynamic_cast<LumoTx&>(m).buttonMode.get() == Action::record; } },
        { "timecode on reads the flags it keeps", 88,
          [this] { return std::make_unique<SkarnRx>(devices, cameraPresets, false, false); },
          [](Sim& sim) { sim.setValue(SkarnRx::timecodeFlagsCommand, { 0x01 }); },
          [](WirelessDevice& m) { dynamic_cast<SkarnRx&>(m).timecodeEnabled.set(true); }, 9,
          SkarnRx::timecodeFlagsCommand,
          [](WirelessDevice& m, Sim& sim) {
              const auto kept = sim.value(SkarnRx::timecodeFlagsCommand);
              return dynamic_cast<SkarnRx&>(m).timecodeFlags.get() == 0x81 && ! kept.empty() && kept[0] == 0x81;
          } },
        { "pairing starts with its exchange", 106, [this] { return std::make_unique<SmallReceiver>(devices); },
          [](Sim&) {},
          [](WirelessDevice& m) {
              dynamic_cast<SmallReceiver&>(m).pairingState1.set(WirelessDevice::PairingState::pairing);
          },
          1, 77,
          [](WirelessDevice&, Sim& sim) {
              int exchanges = 0;
              for (const auto& r : sim.requests())
                  exchanges += r.reportId == 1 && r.bytes[0] == 77 ? 1 : 0;
              return exchanges == 2;
          } },
    };
    int serial = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        watchdog.doing(c.what);
        for (const bool answers : { false, true })
        {
            int id = 0;
            auto sim = attach(identity(c.product, "READ-" + std::to_string(++serial)), id);
            fillBasics(*sim);
            if (WirelessDevice::KindOfProduct(c.product) == WirelessDevice::Receiver)
                sim->setValue(5, { 0, 1 });
            c.prepare(*sim);
            auto model = c.model();
            model->SetClock(clock);
            model->deviceIndex.set(id);
            ASSERT_TRUE(refreshIn(*model));
            sim->clearRequests();

            if (! answers)
            {
                // The device keeps the request waiting: the change returns at once, and the
                // wait is a worker's.
                HeldClock held;
                model->SetClock(held);
                sim->setFault(c.report, c.command, Fault::silent);
                c.change(*model);
                ASSERT_TRUE(pumpUntil([&] { return held.waits() == 1; }));
                EXPECT_NE(held.waitingThread(), std::this_thread::get_id());
                held.release();
                ASSERT_TRUE(pumpUntil([&] { return held.waits() == 0; }));
                model.reset();
                continue;
            }
            c.change(*model);
            EXPECT_TRUE(pumpUntil([&] { return c.shown(*model, *sim); }));
        }
    }
}
