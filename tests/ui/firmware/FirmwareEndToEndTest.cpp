// "Update All" from the firmware window over two simulated wireless transmitters and a
// simulated device with the HID bootloader, through the real updaters, on the scripted clock.
#include "devices/jobs/LumoBackUp.h"
#include "devices/jobs/LumoDiskFormatter.h"
#include "devices/jobs/LumoFactoryResetter.h"
#include "devices/update/GenericFirmwareUpdater.h"
#include "platform/FakeAudioDevices.h"
#include "session/Session.h"
#include "session/TessivSession.h"
#include "ui/firmware/FirmwareUpdateItems.h"
#include "ui/firmware/FirmwareUpdateLook.h"
#include "ui/firmware/FirmwareUpdateWindow.h"

#include "devices/update/UpdateRig.h"
#include "BatteryRows.h"

namespace tessiv::test {
namespace {

struct FirmwareEndToEnd : UpdateRig
{
    GenericFirmwareUpdater facade { service, devices, clock, false };
    Property_Base<bool> appSuspended { false };
    platform::FakeClock sessionClock, deviceClock;
    platform::FakeAudioDevices audio;
    juce::TimeSliceThread jobThread { "Jobs under test" };
    LumoBackUp backUp { devices, jobThread, clock };
    LumoFactoryResetter resetter { devices, jobThread, clock };
    LumoDiskFormatter formatter { devices, jobThread, clock };
    std::unique_ptr<TessivSession> session;
    std::unique_ptr<FirmwareUpdateWindow> window;

    FirmwareEndToEnd()
    {
        TessivSession::Options o;
        o.clock = &sessionClock;
        o.deviceClock = &deviceClock;
        o.audioDevices = &audio;
        o.startDiscovery = false;
        o.volumeRoots = { "/nonexistent-volume-root" };
        o.storage.mountInfoPath = "/nonexistent-mountinfo";
        session = std::make_unique<TessivSession>(devices, facade, appSuspended, formatter, std::move(o));
    }

    ~FirmwareEndToEnd() override
    {
        window.reset();
        session.reset();
    }

    FirmwareUpdateComponent& ui() { return window->Content(); }

    // Runs the updaters' steps as their thread would, the clock moved on by the delay each step
    // asks for and the devices scanned before each, delivering messages in between.
    bool runUntil(const std::function<bool()>& done, int maxSlices = 20000)
    {
        int delay = 0;
        for (int i = 0; i < maxSlices; ++i)
        {
            pumpMessages(1);
            if (done())
                return true;
            clock.advance(delay);
            devices.Scan();
            delay = 0;
            auto& thread = facade.Thread();
            if (thread.getNumClients() == 0)
                continue;
            auto* client = thread.getClient(0);
            delay = client->useTimeSlice();
            if (delay < 0)
            {
                thread.removeTimeSliceClient(client);
                delay = 0;
            }
        }
        return done();
    }
};

TEST_F(FirmwareEndToEnd, UpdateAllWritesEveryImageAndFindsTheDevicesAgain)
{
    // The images the build would carry.
    const auto app = randomBytes(1536 * 4, 9);
    builtIn["Skarn_1.33_f0cc905.zip"] = zipArchiveOfSize({ { "skarn_tx_1.33_f0cc905_ota.bin", app } }, 1917960);
    const auto kovra = randomBytes(39936, 58);
    builtIn["Kovra_v1.0.8.bin"] = kovra;

    SimulatedWirelessUpdateDevice txA(backend, QuorVendorId, 86, "SKARN-A", 0x0120);
    SimulatedWirelessUpdateDevice txB(backend, QuorVendorId, 86, "SKARN-B", 0x0120);
    for (auto* tx : { &txA, &txB })
        tx->applicationSize = 1536 * 4;
    // The device in its bootloader is the one that must be updated; it comes back as its product.
    SimulatedBootloaderDevice boot(backend, QuorVendorId,
                                   { .applicationRelease = 0x0100, .blockSize = 512, .startInBootloader = true });
    devices.Scan();

    window = std::make_unique<FirmwareUpdateWindow>(*session, devices, facade, backUp, resetter, service, clock);
    window->shown.set(true);
    ASSERT_EQ(ui().Rows().size(), 3u);
    // The transmitters' batteries are read first (they do not answer: nothing is known to be low).
    clock.advance(2000);
    ASSERT_TRUE(readBatteryRows(ui()));
    for (const auto& r : ui().Rows())
        ASSERT_NE(r->currentVersion.get(), r->availableVersion.get()) << r->serial;

    std::vector<int> started;
    sigslot::scoped_connection log = facade.target.changed.connect([&started](int id) {
        if (id != -1)
            started.push_back(id);
    });
    ui().UpdateAllButton().triggerClick();
    pumpMessages();
    ASSERT_TRUE(ui().Warning().isVisible());
    ui().Warning().ReadyButton().triggerClick();
    ASSERT_TRUE(pumpUntil([this] { return window->busy.get(); }));
    EXPECT_TRUE(session->suspended.get());

    ASSERT_TRUE(runUntil([this] { return ! window->busy.get() && ui().Queue().empty(); }));
    pumpMessages();

    // Each image written.
    EXPECT_TRUE(cmpEqual(kovra, boot.image()));
    for (auto* tx : { &txA, &txB })
        EXPECT_TRUE(cmpEqual(app, tx->application())) << tx->serial;
    // Each device updated once, none failed, each found again (the bootloader device under its
    // product's id).
    const int bootId = idOf(59, "BOOT-1");
    for (const int id : { idOf(86, "SKARN-A"), idOf(86, "SKARN-B"), bootId })
        EXPECT_EQ(std::count(started.begin(), started.end(), id), 1) << id;
    for (const int id : { idOf(86, "SKARN-A"), idOf(86, "SKARN-B"), idOf(58, "BOOT-1") })
    {
        auto* r = ui().RowOfId(id);
        ASSERT_NE(r, nullptr) << id;
        EXPECT_TRUE(r->connected.get()) << id;
        EXPECT_FALSE(r->updateFailed.get()) << id;
        EXPECT_FALSE(r->inProgress.get()) << id;
    }
    EXPECT_EQ(ui().RowOfId(bootId), nullptr);
    EXPECT_EQ(ui().Rows().size(), 3u);
    EXPECT_FALSE(boot.inBootloader());
    EXPECT_FALSE(window->busy.get());
    EXPECT_FALSE(session->suspended.get());
    EXPECT_TRUE(ui().CloseButton().isEnabled());
}

TEST_F(FirmwareEndToEnd, UpdateWithoutAnImageEndsFailedAndFreesTheWindow)
{
    // The build carries no image for the device and there is no update service.
    SimulatedBootloaderDevice boot(backend, QuorVendorId, { .startInBootloader = true });
    devices.Scan();
    window = std::make_unique<FirmwareUpdateWindow>(*session, devices, facade, backUp, resetter, service, clock);
    window->shown.set(true);
    const int id = idOf(59, "BOOT-1");
    auto* r = ui().RowOfId(id);
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(r->UpdateButton().isVisible());

    int ends = 0;
    sigslot::scoped_connection c = facade.finished.connect([&ends](FirmwareUpdater::State) { ++ends; });
    r->UpdateButton().triggerClick();
    ASSERT_TRUE(pumpUntil([this] { return window->busy.get(); }));
    ASSERT_TRUE(runUntil([this] { return ! window->busy.get(); }, 2000));
    // The first try and three more, each refused for want of an image.
    EXPECT_EQ(ends, 4);
    EXPECT_FALSE(session->suspended.get());
    ASSERT_NE(ui().RowOfId(id), nullptr);
    EXPECT_TRUE(ui().RowOfId(id)->updateFailed.get());
    EXPECT_EQ(ui().RowOfId(id)->SecondLineText(), "Could Not Update");
    EXPECT_TRUE(boot.image().empty());
}

} // namespace
} // namespace tessiv::test
