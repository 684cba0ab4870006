// The firmware-update window: its list of devices, its buttons and texts, its layout, and the
// window on the desktop.
#include "FirmwareWindowRig.h"

#include "support/MessageThreadWatchdog.h"
#include "support/OwnDisplay.h"
#include "support/XWindows.h"

#include "devices/wireless/WirelessTxThruDevice.h"
#include "transport/QuorVendorId.h"
#include "update/FirmwareProductList.h"
#include "update/UpdateTables.h"
#include "videoconsole/discovery/CambrelDevices.h"
#include "videoconsole/update/CambrelFirmwareUpdater.h"

namespace tessiv::test {
namespace {

using UID = BaseSessionInfo::UID;

struct FirmwareWindowTest : FirmwareWindowRig
{
    void addConsole(int key, const juce::String& version, const juce::String& mode = "master-version")
    {
        DiscoveredDevice info;
        info.name = "Cambrel " + juce::String(key);
        info.address = "127.0.0.2";
        info.serialNo = "CAM-" + juce::String(key);
        info.swVersion = version;
        info.updateMode = mode;
        session->cambrelDevices->SetDeviceInfo(key, info);
        pumpMessages();
    }
};

TEST_F(FirmwareWindowTest, EmptyListLeavesOnlyCloseEnabled)
{
    window->shown.set(true);
    EXPECT_TRUE(ui().Rows().empty());
    EXPECT_FALSE(ui().UpdateAllButton().isEnabled());
    EXPECT_TRUE(ui().CloseButton().isEnabled());
    EXPECT_EQ(ui().TitleText(), "Available Firmware Updates");
    EXPECT_EQ(ui().SubtitleText(), "You may connect additional devices to check for updates.");
}

TEST_F(FirmwareWindowTest, OneRowPerPresentDeviceWithItsVersions)
{
    const int kovra = plug(58, "K-1", 1, 0, 0);
    const int chargeCase = plug(90, "CC-1", 1, 0, 2);
    window->shown.set(true);

    ASSERT_EQ(ui().Rows().size(), 2u);
    // HID ids in ascending order.
    const auto first = std::min(kovra, chargeCase), second = std::max(kovra, chargeCase);
    EXPECT_EQ(ui().Rows()[0]->Id(), first);
    EXPECT_EQ(ui().Rows()[1]->Id(), second);
    EXPECT_EQ(row(kovra).uid, UID(BaseSessionInfo::Kovra, (std::uint32_t) kovra));
    EXPECT_EQ(row(chargeCase).uid, UID(BaseSessionInfo::SkarnChargeCase, (std::uint32_t) chargeCase));

    EXPECT_EQ(row(kovra).availableVersion.get(), (FirmwareVersion { 1, 0, 8 }));
    EXPECT_EQ(row(kovra).SecondLineText(), juce::String(juce::CharPointer_UTF8("1.0.0 \xe2\x86\x92 1.0.8")));
    EXPECT_EQ(row(chargeCase).SecondLineText(), "1.0.2");
    // A product the download service offers nothing for: the listed version stands in.
    const int listed = plug(60, "H-1", 1, 1, 0);
    EXPECT_EQ(row(listed).availableVersion.get(), (FirmwareVersion { 1, 2, 0 }));
    bus.unplug(listed);
    hid.Scan();
    EXPECT_TRUE(row(kovra).connected.get());
    // Nothing is required: "Update All" has nothing it must do.
    EXPECT_FALSE(ui().UpdateAllButton().isEnabled());

    // A device in its bootloader must be updated.
    const int boot = plug(59, "K-2", 1, 0, 0);
    EXPECT_TRUE(row(boot).updateRequired.get());
    EXPECT_TRUE(row(boot).UpdateButton().isVisible());
    EXPECT_TRUE(ui().UpdateAllButton().isEnabled());

    // Unplugged: the row goes.
    bus.unplug(kovra);
    hid.Scan();
    EXPECT_EQ(ui().RowOfId(kovra), nullptr);
    EXPECT_EQ(ui().Rows().size(), 2u);

    // Hidden: no rows; shown again: built again.
    window->shown.set(false);
    EXPECT_TRUE(ui().Rows().empty());
    window->shown.set(true);
    EXPECT_EQ(ui().Rows().size(), 2u);
}

TEST_F(FirmwareWindowTest, ResetAfterUpdateAndRecordingsByProductAndVersion)
{
    struct Case
    {
        std::uint16_t product;
        std::uint8_t major, minor, patch;
        bool reset, recordings;
    };
    const std::vector<Case> table {
        { 30, 2, 2, 0, true, true },   // a transmitter below its reset version
        { 31, 2, 2, 0, true, false },  // a receiver: no recordings
        { 30, 2, 2, 4, false, false }, // at the reset version
        { 68, 1, 2, 0, true, false },  // the entry transmitter keeps no recordings
        { 105, 0, 2, 9, false, false },
        { 105, 0, 3, 0, false, false },
    };
    window->shown.set(true);
    int n = 0;
    for (const auto& c : table)
    {
        const int id = plug(c.product, "R-" + std::to_string(n++), c.major, c.minor, c.patch);
        const auto& r = row(id);
        EXPECT_EQ(r.resetAfterUpdate.get(), c.reset) << c.product << " " << (int) c.minor << "." << (int) c.patch;
        EXPECT_EQ(r.holdsRecordings.get(), c.recordings) << c.product;
        // Products 30 and 31 always need an update; the others when a reset follows it.
        EXPECT_EQ(r.updateRequired.get(), c.reset || c.product == 30 || c.product == 31) << c.product;
    }
    settleBatteries();
    // The transmitter that holds recordings offers the erasing update and the back-up.
    for (const auto& r : ui().Rows())
        if (r->holdsRecordings.get())
        {
            EXPECT_TRUE(r->EraseButton().isVisible());
            EXPECT_TRUE(r->BackUpButton().isVisible());
            EXPECT_FALSE(r->UpdateButton().isVisible());
        }
    // Rows that need a reset are not what "Update All" is for; the transmitter at its reset
    // version still needs its update (30 always does), and that one "Update All" takes.
    EXPECT_TRUE(ui().UpdateAllButton().isEnabled());
}

TEST_F(FirmwareWindowTest, WirelessRowsWaitForTheirBatteryBeforeUpdateAll)
{
    window->shown.set(true);
    const int rx = plug(88, "SK-RX", 1, 0, 0);
    auto& r = row(rx);
    ASSERT_NE(dynamic_cast<FirmwareUpdateComponent::ItemWithBattery*>(&r), nullptr);
    // A plain row for the small system's devices.
    const int small = plug(106, "FEN-RX", 0, 3, 1);
    EXPECT_EQ(dynamic_cast<FirmwareUpdateComponent::ItemWithBattery*>(&row(small)), nullptr);

    r.updateRequired.set(true);
    ui().RefreshButtons();
    EXPECT_FALSE(ui().UpdateAllButton().isEnabled()) << "battery still being checked";
    settleBatteries();
    EXPECT_TRUE(ui().UpdateAllButton().isEnabled());
    r.batteryLow.set(true);
    EXPECT_FALSE(ui().UpdateAllButton().isEnabled());
}

// A clock whose waits for a device wait on the transport itself for a minute, as the steady
// clock waits for a device that does not answer.
class TransportWaitClock final : public platform::Clock
{
public:
    std::int64_t nowMs() override { return now.load(); }
    void sleepMs(int ms) override { now += ms; }
    void waitForEvent(int ms, const std::function<void(int)>& waitForEvent) override
    {
        ++waiting;
        waitForEvent(60'000);
        --waiting;
        now += ms;
    }
    void advance(std::int64_t ms) { now += ms; }
    int waits() const { return waiting.load(); }

private:
    std::atomic<std::int64_t> now { 1'000'000 };
    std::atomic<int> waiting { 0 };
};

TEST_F(FirmwareWindowTest, ClosingTheWindowDoesNotWaitForABatteryReadingUnderWay)
{
    MessageThreadWatchdog watchdog;
    TransportWaitClock slow;
    window = std::make_unique<FirmwareUpdateWindow>(*session, hid, updater, backUp, resetter, firmwareData, slow);
    window->shown.set(true);
    // The receiver answers nothing: its battery reading waits for it on the window's worker.
    const int rx = plug(88, "MUTE-RX", 1, 0, 0);
    auto* r = dynamic_cast<FirmwareUpdateComponent::ItemWithBattery*>(ui().RowOfId(rx));
    ASSERT_NE(r, nullptr);
    slow.advance(2000);
    r->timerCallback();
    ASSERT_TRUE(r->Reading());
    ASSERT_TRUE(pumpUntil([&] { return slow.waits() == 1; }));

    watchdog.doing("closing the window");
    window.reset();
    EXPECT_EQ(slow.waits(), 0) << "the reading ended with the window";
    pumpMessages();
}

TEST_F(FirmwareWindowTest, ConsolesAreListedAfterTheUsbDevicesWithTheirBuilds)
{
    struct Case
    {
        const char* current;
        const char* offered;
        bool required;
    };
    const std::vector<Case> table {
        { "1.2.0.900", "1.2.1.100", true },  // older major.minor.patch
        { "1.2.0.900", "1.2.0.950", true },  // same, lower build
        { "1.2.0", "1.2.0.950", false },     // same, no build of its own
        { "1.3.0.1", "1.2.0.950", false },   // newer
        { "0.9.0.1", "garbage", true },      // offered text unreadable: below the floor
        { "1.3", "1.2.0.950", false },       // current text unreadable, not below the floor
    };
    const auto savedFloor = minimumCambrelVersion;
    minimumCambrelVersion = "1.1.00.836";
    plug(58, "K-1", 1, 0, 8);
    window->shown.set(true);
    int key = 100;
    for (const auto& c : table)
    {
        session->cambrelUpdater->versions[1] = c.offered;
        addConsole(key, c.current, "Beta-Version");
        auto* r = ui().FindRow(UID(BaseSessionInfo::Cambrel, (std::uint32_t) key));
        ASSERT_NE(r, nullptr) << c.current;
        EXPECT_EQ(r->updateRequired.get(), c.required) << c.current << " / " << c.offered;
        EXPECT_EQ(r->currentText, c.current);
        EXPECT_TRUE(r->connected.get());
        ++key;
    }
    EXPECT_EQ(ui().Rows().front()->uid.type, BaseSessionInfo::Kovra);

    // A console the discovery forgets is dropped.
    session->cambrelDevices->RemoveDevice(100);
    pumpMessages();
    EXPECT_EQ(ui().FindRow(UID(BaseSessionInfo::Cambrel, 100u)), nullptr);
    minimumCambrelVersion = savedFloor;
}

TEST_F(FirmwareWindowTest, ReceiverIsFollowedByTheTransmittersItReaches)
{
    const auto savedProducts = firmwareProductList;
    rebuildFirmwareProductList();
    // The receiver under its other id: 31 is always held back for an update, without relays.
    const int rx = plug(42, "RX-1", 2, 5, 0);
    window->shown.set(true);
    const UID first(BaseSessionInfo::TxThru1, (std::uint32_t) rx), second(BaseSessionInfo::TxThru2, (std::uint32_t) rx);
    auto* relayA = session->FindTxThru(first);
    auto* relayB = session->FindTxThru(second);
    ASSERT_NE(relayA, nullptr);
    ASSERT_NE(relayB, nullptr);
    relayA->productId.set(30);
    relayA->firmwareVersion.set({ 2, 4, 0 });
    relayB->productId.set(105);
    relayB->firmwareVersion.set({ 1, 0, 0 });
    relayB->present.set(true);
    relayA->present.set(true);

    const int other = plug(58, "K-1", 1, 0, 8);
    const auto rxUid = UID(BaseSessionInfo::LumoRx, (std::uint32_t) rx), kovraUid = UID(BaseSessionInfo::Kovra, (std::uint32_t) other);
    const auto expected = rx < other ? std::vector<UID> { rxUid, first, second, kovraUid }
                                     : std::vector<UID> { kovraUid, rxUid, first, second };
    EXPECT_EQ(shownOrder(), expected);

    auto* a = dynamic_cast<FirmwareUpdateComponent::ItemWireless*>(ui().FindRow(first));
    auto* b = dynamic_cast<FirmwareUpdateComponent::ItemWireless*>(ui().FindRow(second));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->indent, 45);
    EXPECT_EQ(a->name.get(), "Lumo");
    EXPECT_EQ(a->currentVersion.get(), (FirmwareVersion { 2, 4, 0 }));
    EXPECT_EQ(a->availableVersion.get(), (FirmwareVersion { 2, 5, 0 }));
    // Only the small system's transmitter is updated through its receiver.
    EXPECT_FALSE(a->updatableHere);
    EXPECT_FALSE(a->reachableThroughReceiver.get());
    EXPECT_TRUE(b->updatableHere);
    EXPECT_TRUE(b->reachableThroughReceiver.get());
    b->updateRequired.set(true);
    EXPECT_TRUE(b->UpdateButton().isVisible());
    b->UpdateButton().triggerClick();
    pumpMessages();
    EXPECT_TRUE(ui().Warning().isVisible());
    EXPECT_EQ(ui().Warning().target.get(), second);
    ui().Warning().visible.set(false);

    // A rebuild keeps the rows; a transmitter that leaves takes its row along.
    ui().ScanDirect();
    EXPECT_EQ(ui().FindRow(first), a);
    relayA->present.set(false);
    EXPECT_EQ(ui().FindRow(first), nullptr);
    EXPECT_EQ(ui().FindRow(second), b);
    firmwareProductList = savedProducts;
}

TEST_F(FirmwareWindowTest, LayoutOfTheWindow)
{
    for (int i = 0; i < 5; ++i)
        plug(58, "K-" + std::to_string(i), 1, 0, 0);
    window->shown.set(true);
    EXPECT_EQ(ui().getWidth(), 445);
    EXPECT_EQ(ui().getHeight(), 350);
    EXPECT_EQ(ui().List().getBounds(), juce::Rectangle<int>(38, 62, 368, 216));
    EXPECT_EQ(ui().UpdateAllButton().getBounds(), juce::Rectangle<int>(80, 297, 138, 33));
    EXPECT_EQ(ui().CloseButton().getBounds(), juce::Rectangle<int>(227, 297, 138, 33));
    EXPECT_EQ(ui().ListHolder().getHeight(), 5 * 55);
    EXPECT_EQ(ui().Rows()[3]->getBounds(), juce::Rectangle<int>(0, 165, 363, 55));
    EXPECT_EQ(ui().List().getScrollBarThickness(), 5);
    EXPECT_EQ(&ui().List().getVerticalScrollBar().getLookAndFeel(), &ui().Look());
    EXPECT_EQ(ui().Warning().getBounds(), ui().getLocalBounds());
}

TEST_F(FirmwareWindowTest, ScreenshotWithThreeDevices)
{
    plug(58, "K-1", 1, 0, 0);
    plug(59, "K-2", 1, 0, 0);
    plug(90, "CC-1", 1, 0, 2);
    window->shown.set(true);
    ASSERT_EQ(ui().Rows().size(), 3u);
    const auto image = ui().createComponentSnapshot(ui().getLocalBounds(), true, 1.0f);
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile("snapshots");
    folder.createDirectory();
    const auto file = folder.getChildFile("firmware-window-three-devices.png");
    file.deleteFile();
    {
        juce::FileOutputStream out(file);
        ASSERT_TRUE(out.openedOk());
        ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(image, out));
    }
    EXPECT_GT(file.getSize(), 0);
    // The background is the window's grey, the list white.
    EXPECT_EQ(image.getPixelAt(5, 5), juce::Colour(0xffc4c4c4));
    EXPECT_EQ(image.getPixelAt(36, 100), juce::Colours::white);
}

TEST_F(FirmwareWindowTest, IsADesktopWindowOfItsOwn)
{
    if (juce::SystemStats::getEnvironmentVariable("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs a display (the test command starts Xvfb)";
    EXPECT_FALSE(window->isOnDesktop());
    EXPECT_EQ(window->getDesktopWindowStyleFlags(), 257);
    EXPECT_EQ(window->getTitleBarHeight(), 21);
    EXPECT_FALSE(window->isUsingNativeTitleBar());
    window->Open(nullptr);
    EXPECT_TRUE(window->isOnDesktop());
    ASSERT_NE(window->getPeer(), nullptr);
    EXPECT_TRUE(window->isAlwaysOnTop());
    EXPECT_TRUE(window->shown.get());
    EXPECT_EQ(window->getContentComponent(), &ui());

    // The close button of the title bar does nothing; "Close" takes the window away.
    window->closeButtonPressed();
    EXPECT_TRUE(window->isOnDesktop());
    ui().CloseButton().triggerClick();
    pumpUntil([this] { return ! window->shown.get(); });
    EXPECT_FALSE(window->isOnDesktop());
    EXPECT_FALSE(window->shown.get());
}

TEST_F(FirmwareWindowTest, OpensCentredOverTheMainWindowOrTheScreenUnderAWindowManager)
{
    if (! runOnOwnDisplay(true))
        return;
    XWindows x;
    ASSERT_TRUE(x.xdotool.isNotEmpty());
    const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;

    // Over the screen.
    window->Open(nullptr);
    ASSERT_TRUE(pollWhilePumping([&] { return x.mapped(*window); }));
    ASSERT_TRUE(pollWhilePumping([&] { return x.settled(*window); }));
    auto at = x.geometry(*window);
    EXPECT_NEAR(at.getCentreX(), screen.getCentreX(), 2) << at.toString() << " on " << screen.toString();
    EXPECT_NEAR(at.getCentreY(), screen.getCentreY(), 2) << at.toString() << " on " << screen.toString();
    ui().CloseButton().triggerClick();
    ASSERT_TRUE(pumpUntil([this] { return ! window->shown.get(); }));

    // Over a main window away from the screen's centre.
    StandInMainWindow stand(screen.getTopLeft() + juce::Point<int>(40, 30), 900, 700);
    auto& main = stand.window;
    auto* content = &stand.content;
    ASSERT_TRUE(pollWhilePumping([&] { return x.mapped(main); }));
    ASSERT_TRUE(pollWhilePumping([&] { return x.settled(main); }));
    window->Open(content);
    ASSERT_TRUE(pollWhilePumping([&] { return x.mapped(*window); }));
    ASSERT_TRUE(pollWhilePumping([&] { return x.settled(*window); }));
    at = x.geometry(*window);
    const auto over = content->getScreenBounds();
    EXPECT_NEAR(at.getCentreX(), over.getCentreX(), 2) << at.toString() << " over " << over.toString();
    EXPECT_NEAR(at.getCentreY(), over.getCentreY(), 2) << at.toString() << " over " << over.toString();
    ui().CloseButton().triggerClick();
    ASSERT_TRUE(pumpUntil([this] { return ! window->shown.get(); }));
}

} // namespace
} // namespace tessiv::test
