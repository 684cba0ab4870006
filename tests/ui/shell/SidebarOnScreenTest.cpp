// The sidebar as a user meets it: a real window on a display of its own, with the devices of the
// scripted HID bus and the simulated console taken up by the session; a screenshot of its tiles,
// xdotool clicks on a tile, on the footer and on a tile's name, and each kind of tile pressed as
// a screen reader presses it.
#include "transport/HidSyncMultiClientConnection.h"
#include "support/PixelProbe.h"
#include "ui/kit/TextTable.h"
#include "ui/shell/BravixDevice.h"
#include "ui/shell/SidebarPanel.h"
#include "ui/shell/StorageDevice.h"
#include "ui/shell/TessivDevice.h"

#include "ShellRig.h"
#include "support/MessageLoop.h"
#include "support/OwnDisplay.h"
#include "support/ScreenReader.h"
#include "support/XWindows.h"
#include "support/SimulatedConsole.h"

#include <gtest/gtest.h>

using namespace tessiv::test;
using UID = BaseSessionInfo::UID;

namespace {

struct SidebarScreen : XWindows
{
    // The window as the X server shows it, written beside the test program.
    juce::File screenshot(juce::Component& window, const juce::String& name)
    {
        const auto folder = juce::File::getSpecialLocation(juce::File::currentExecutableFile)
                                .getParentDirectory()
                                .getChildFile("snapshots");
        folder.createDirectory();
        const auto file = folder.getChildFile(name + ".png");
        run({ import, "-window", idOf(window), file.getFullPathName() });
        return file;
    }
};

} // namespace

TEST(SidebarOnScreen, TilesOfSimulatedDevicesAndClicksOnATileAndTheFooter)
{
    if (! runOnOwnDisplay(false))
        return;
    SidebarScreen x;
    ASSERT_TRUE(x.xdotool.isNotEmpty() && x.xwininfo.isNotEmpty() && x.import.isNotEmpty())
        << "xdotool, x11-utils and imagemagick (scripts/packages.txt)";
    installTextTable();

    // The console and three of the maker's devices on one HID backend.
    platform::FakeHidBackend backend;
    SimulatedConsole console(backend, { QuorVendorId });
    juce::ValueTree system("SYSTEM");
    for (const auto* state : { "68719476736|17179869184|0|1|1", "0|0|0|0|0" })
        system.appendChild(juce::ValueTree("STORAGEVOLUME").setProperty("storageVolumeState", state, nullptr), nullptr);
    console.state.appendChild(system, nullptr);
    ScriptedHidBus bus(backend);
    bus.plug({ 70, "DOVRA-RX-1" });
    bus.plug({ 53, "ORVIN-1" });
    bus.plug({ 8, "OLD-STAND-1" }); // an older product, outside the session's table
    HidDevices devices(backend, false);
    devices.Scan();

    ShellRig shell;
    auto session = shell.rig.make(devices);
    int consoleHid = -1;
    for (const int id : devices.GetDeviceIds())
        if (devices.GetDeviceInfo(id)->productId == 48)
            consoleHid = id;
    ASSERT_NE(consoleHid, -1);
    devices.OpenDevice(consoleHid);
    auto link = std::make_shared<HidSyncMultiClientConnection>(devices, consoleHid);
    session->syncClient->addConnection(link);
    link->Start();
    SvSyncTypes::StorageVolumes volumes(*session->syncClient);
    ASSERT_TRUE(pollWhilePumping([&] { return session->syncClient->synced; }));
    const UID consoleUid(BaseSessionInfo::Bravix, (std::uint32_t) consoleHid);

    shell.usb.devices.push_back([] {
        Usb::Device d;
        d.serialNumber = "CAM-USB-1";
        d.productId = 109;
        d.vendorId = QuorVendorId;
        return d;
    }());
    shell.settings.localContentsPath.set(shell.settingsFolder.get().getFullPathName());

    SidebarPanel sidebar(*session, devices, shell.detector, shell.listSignals(), shell.current,
                         shell.settingsDevice, shell.uiMode, volumes, shell.settings, shell.sidebarColour);
    sidebar.setBounds(40, 40, 311, 600);
    sidebar.addToDesktop(0);
    sidebar.setVisible(true);
    ASSERT_TRUE(pollWhilePumping([&] { return x.mapped(sidebar); }));
    pumpMessages(200);

    const auto& tiles = sidebar.deviceList->GetTiles();
    ASSERT_GE(tiles.size(), 5) << "the console, three HID devices, the USB console and Local Recordings";
    EXPECT_EQ(tiles.getLast()->uid, BaseSessionInfo::localRecordings);
    DeviceComponent* consoleTile = nullptr;
    for (auto* tile : tiles)
        if (tile->uid == consoleUid)
            consoleTile = tile;
    ASSERT_NE(consoleTile, nullptr);
    auto whole = x.screenshot(sidebar, "sidebar-on-screen");
    EXPECT_TRUE(whole.existsAsFile());

    // A click on the console's tile chooses it: the sidebar shrinks to it (with its volume row)
    // and the footer counts the others.
    x.click(*consoleTile);
    ASSERT_TRUE(pollWhilePumping([&] { return shell.current.get() == consoleUid; })) << "the click did not arrive";
    EXPECT_EQ(shell.settingsDevice.get(), consoleUid);
    ASSERT_TRUE(pollWhilePumping([&] { return consoleTile->getHeight() == 97 + 22 + 22; }))
        << "the console's first volume, from the simulated console";
    EXPECT_TRUE(sidebar.footer->isVisible());
    EXPECT_EQ(sidebar.viewport.getBounds(), juce::Rectangle<int>(0, 0, 311, 142));
    EXPECT_EQ(sidebar.footer->count.get(), (int) tiles.size() - 2) << "every listed device but the chosen one";
    pumpMessages(200);
    x.screenshot(sidebar, "sidebar-on-screen-chosen");

    // A click on the footer brings every tile back.
    x.click(*sidebar.footer);
    ASSERT_TRUE(pollWhilePumping([&] { return shell.current.get() == BaseSessionInfo::noDevice; }));
    EXPECT_FALSE(sidebar.footer->isVisible());
    for (auto* tile : tiles)
        EXPECT_TRUE(tile->isVisible());

    // Each kind of tile pressed by a screen reader does what its click does: the console's tile
    // chooses the console and opens its settings, a device's tile and the local recordings'
    // choose them (not while a device waits for its audio side); the footer brings every tile
    // back. A tile is read by its description, its name label hidden.
    const auto tileOf = [&](auto* kind, const std::function<bool(DeviceComponent&)>& which = {}) -> DeviceComponent* {
        for (auto* tile : tiles)
            if (dynamic_cast<decltype(kind)>(tile) != nullptr && (! which || which(*tile)))
                return tile;
        return nullptr;
    };
    auto* deviceTile = dynamic_cast<TessivDevice*>(tileOf((TessivDevice*) nullptr, [](DeviceComponent& t) {
        return dynamic_cast<TessivDevice&>(t).info.serialNumber == "DOVRA-RX-1";
    }));
    auto* recordingsTile = tileOf((StorageDevice*) nullptr);
    auto* waitingTile = tileOf((TessivDevice*) nullptr, [](DeviceComponent& t) {
        return dynamic_cast<TessivDevice&>(t).info.serialNumber == "ORVIN-1";
    });
    ASSERT_NE(deviceTile, nullptr);
    // (The USB devices' tiles wait for their audio side, as a click does.)
    ASSERT_TRUE(deviceTile->isEnabled());
    ASSERT_NE(recordingsTile, nullptr);
    ASSERT_NE(waitingTile, nullptr);
    ASSERT_FALSE(waitingTile->isEnabled());
    EXPECT_FALSE(screenReaderFinds(deviceTile->nameLabel));
    EXPECT_EQ(deviceTile->getAccessibilityHandler()->getDescription(), deviceTile->getDescription());
    struct Press
    {
        const char* tile;
        DeviceComponent* component;
        // The current device afterwards (the console's tile also opens its settings).
        UID current;
    };
    const Press presses[] {
        { "the console's tile", consoleTile, consoleUid },
        { "the footer", nullptr, BaseSessionInfo::noDevice },
        // A device waiting for its audio side takes no press, as it takes no click.
        { "a device's tile while it waits", waitingTile, BaseSessionInfo::noDevice },
        { "a device's tile", deviceTile, deviceTile->uid },
        { "the local recordings' tile", recordingsTile, BaseSessionInfo::localRecordings },
    };
    for (const auto& p : presses)
    {
        SCOPED_TRACE(p.tile);
        shell.settingsDevice.set(BaseSessionInfo::noDevice);
        if (p.component == nullptr)
        {
            shell.current.set(consoleUid);
            ASSERT_TRUE(pollWhilePumping([&] { return sidebar.footer->isVisible(); }));
            screenReaderActs(*sidebar.footer);
        }
        else
            screenReaderActs(*p.component);
        EXPECT_EQ(shell.current.get(), p.current);
        EXPECT_EQ(shell.settingsDevice.get(), p.current == consoleUid ? consoleUid : BaseSessionInfo::noDevice);
    }
    // A click on a name that cannot be edited (the audio interface's) chooses its device too,
    // from the whole list.
    shell.current.set(BaseSessionInfo::noDevice);
    TessivDevice* interfaceTile = nullptr;
    for (auto* tile : tiles)
        if (auto* t = dynamic_cast<TessivDevice*>(tile); t != nullptr && t->uid.type == BaseSessionInfo::Orvin)
            interfaceTile = t;
    ASSERT_NE(interfaceTile, nullptr);
    ASSERT_FALSE(interfaceTile->nameLabel.isEditable());
    // (It waits for its device, which this bus never brings up, until the session's clock has
    // moved 15 s on.)
    shell.rig.clock.advance(16000);
    ASSERT_TRUE(pollWhilePumping([&] { return interfaceTile->isEnabled(); }));
    ASSERT_TRUE(pollWhilePumping([&] { return x.settled(sidebar); }));
    x.click(interfaceTile->nameLabel);
    EXPECT_TRUE(pollWhilePumping([&] { return shell.current.get() == interfaceTile->uid; }))
        << "the click on the name chose nothing";

    sidebar.removeFromDesktop();
    link->Stop();
}
