// The firmware-update window on the HID fake, with a session, jobs that never run their steps
// (their thread is not started) and an updater whose course the test scripts.
#pragma once

#include "devices/jobs/LumoBackUp.h"
#include "devices/jobs/LumoDiskFormatter.h"
#include "devices/jobs/LumoFactoryResetter.h"
#include "platform/FakeAudioDevices.h"
#include "platform/FakeHidBackend.h"
#include "session/Session.h"
#include "session/TessivSession.h"
#include "support/MessageLoop.h"
#include "support/SessionRig.h"
#include "support/ScriptedHidBus.h"
#include "transport/HidDevices.h"
#include "ui/firmware/FirmwareUpdateItems.h"
#include "ui/firmware/FirmwareUpdateLook.h"
#include "ui/firmware/FirmwareUpdateWindow.h"
#include "update/FirmwareDataOTA.h"
#include "update/FirmwareVersion.h"

#include "BatteryRows.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tessiv::test {

// Starts nothing by itself: the test says when the update begins and how it ends, as the
// generic updater reports them (the target back at -1 before `finished`).
class ScriptedFirmwareUpdater final : public FirmwareUpdater
{
public:
    using FirmwareUpdater::FirmwareUpdater;
    void StartUpdate() override { ++starts; }
    void Prepare(int) override {}
    void ForceUpdate() override {}

    void begin() { stateChanged(Updating); }
    void end(State s)
    {
        target.set(-1);
        finished(s);
    }

    int starts = 0;
};

struct FirmwareWindowRig : ::testing::Test
{
    platform::FakeHidBackend backend;
    ScriptedHidBus bus { backend };
    HidDevices hid { backend, false };
    FirmwareDataOTA firmwareData { false, "", "", "" };
    ScriptedFirmwareUpdater updater { firmwareData };
    Property_Base<bool> appSuspended { false };
    platform::FakeClock clock, deviceClock;
    platform::FakeAudioDevices audio;
    juce::TimeSliceThread jobThread { "Jobs under test" };
    LumoBackUp backUp { hid, jobThread, clock };
    LumoFactoryResetter resetter { hid, jobThread, clock };
    std::vector<FirmwareVersionRecord> savedVersions = firmwareVersionList;
    LumoDiskFormatter formatter { hid, jobThread, clock };
    std::unique_ptr<TessivSession> session;
    std::unique_ptr<FirmwareUpdateWindow> window;
    // The devices the updater was pointed at, in order.
    std::vector<int> targets;
    sigslot::scoped_connection targetLog;

    FirmwareWindowRig()
    {
        // The list start-up fills: the offered version of a product the download service has
        // none for, and the versions below which a factory reset follows an update.
        firmwareVersionList = {
            { 60, { 1, 2, 0 }, "", {} },
            { 30, { 2, 5, 0 }, "", FirmwareVersion { 2, 2, 4 } },
            { 31, { 2, 5, 0 }, "", FirmwareVersion { 2, 2, 4 } },
            { 68, { 1, 4, 7 }, "", FirmwareVersion { 1, 2, 8 } },
        };
        TessivSession::Options o;
        o.clock = &clock;
        o.deviceClock = &deviceClock;
        o.audioDevices = &audio;
        o.startDiscovery = false;
        o.volumeRoots = { "/nonexistent-volume-root" };
        o.storage.mountInfoPath = "/nonexistent-mountinfo";
        session = std::make_unique<TessivSession>(hid, updater, appSuspended, formatter, std::move(o));
        window = std::make_unique<FirmwareUpdateWindow>(*session, hid, updater, backUp, resetter, firmwareData, clock);
        targetLog = updater.target.changed.connect([this](int id) {
            if (id != -1)
                targets.push_back(id);
        });
    }

    ~FirmwareWindowRig() override
    {
        window.reset();
        session.reset();
        firmwareVersionList = savedVersions;
    }

    FirmwareUpdateComponent& ui() { return window->Content(); }

    int plug(std::uint16_t productId, const std::string& serial, std::uint8_t major, std::uint8_t minor, std::uint8_t patch)
    {
        const int id = bus.plug({ productId, serial, major, minor, patch });
        hid.Scan();
        // A wireless device's arrival goes on once its firmware questions are answered.
        if (session != nullptr)
        {
            EXPECT_TRUE(settleArrivals(*session));
        }
        return id;
    }

    FirmwareUpdateComponent::Item& row(int id)
    {
        auto* r = ui().RowOfId(id);
        EXPECT_NE(r, nullptr) << "no row of " << id;
        static FirmwareUpdateComponent::Item none(BaseSessionInfo::UID(), {}, nullptr,
                                                  FirmwareUpdateComponent::Item::BatteryState::None, false, 0);
        return r != nullptr ? *r : none;
    }

    // Brings every battery row to its reading and waits for the answers.
    void settleBatteries()
    {
        clock.advance(2000);
        ASSERT_TRUE(readBatteryRows(ui()));
    }

    std::vector<BaseSessionInfo::UID> shownOrder()
    {
        std::vector<BaseSessionInfo::UID> out;
        for (const auto& r : ui().Rows())
            out.push_back(r->uid);
        return out;
    }
};

} // namespace tessiv::test
