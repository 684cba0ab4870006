// The outdated-device tile, the charge case with its docked devices, and the placeholder of a
// video console attached over USB.
#include "support/PixelProbe.h"
#include "ui/kit/TextTable.h"
#include "ui/shell/OutdatedDevice.h"
#include "ui/shell/SkarnCCDevice.h"
#include "ui/shell/UsbCambrelDevice.h"

#include "ShellRig.h"

#include "support/MessageLoop.h"
#include "support/ScreenReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace tessiv::test;
using R = juce::Rectangle<int>;
using UID = BaseSessionInfo::UID;

namespace {

// Checks the outdated-device tile, the charge case's tile and the USB console's placeholder,
// mostly without a window on screen. Tiles are built directly, the first two on the fixture's
// shared rig, and presses are made by hand and passed straight to mouseDown. What follows is read
// from the firmware request signal, the current device, labels and bounds, and the pixels of
// snapshots. Devices are plugged in or entered in the session before their tile is built, because
// the labels are checked right after construction.
juce::MouseEvent otherTileClick(juce::Component& target, juce::Point<int> at)
{
    const auto now = juce::Time::getCurrentTime();
    // The press and current positions are the same and it is a single click, so the event is a
    // plain press with no drag.
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at.toFloat(), juce::ModifierKeys(),
                            0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &target, &target, now, at.toFloat(), now, 1, false);
}

struct OtherTiles : ::testing::Test
{
    void SetUp() override { installTextTable(); }

    // Gives the tile the 311 by 90 size that the expected bounds and pixel positions are worked
    // out from. The caller owns it, and as a local it is gone before the rig.
    std::unique_ptr<OutdatedDevice> Outdated(UID uid)
    {
        auto tile = std::make_unique<OutdatedDevice>(uid, *shell.session, shell.rig.hid, shell.firmwareRequest);
        tile->setSize(311, 90);
        return tile;
    }

    ShellRig shell;
};

} // namespace

TEST_F(OtherTiles, AnOutdatedTileAsksForTheFirmwareWindow)
{
    // The last three numbers are the version, shown below as v0.9.4. The returned id serves both
    // for the tile's UID and for looking up the HID name.
    const int id = shell.Plug(88, "RX-OLD", 0, 9, 4);
    auto tile = Outdated(UID::of(BaseSessionInfo::SkarnRx, id));
    // getComponentAt finds nothing in a hidden component, so the hit test below needs this.
    tile->setVisible(true);
    int requests = 0;
    // Disconnects at the end of the scope, before the counter that the lambda refers to is gone.
    sigslot::scoped_connection counting = shell.firmwareRequest.connect([&] { ++requests; });

    EXPECT_EQ(tile->nameLabel.getText(), shell.rig.hid.GetDeviceInfo(id)->name) << "the HID product name";
    EXPECT_EQ(tile->firmwareLabel.getText(), "Firmware v0.9.4");
    EXPECT_FALSE(tile->transmitterUpdate);
    EXPECT_EQ(tile->picture.getBounds(), R(32, 15, 65, 60));
    EXPECT_EQ(tile->nameLabel.getBounds().getX(), 102);
    EXPECT_EQ(tile->firmwareLabel.getBounds(), R(102, 35, 194, 20));
    EXPECT_EQ(tile->connectionLabel.getBounds(), R(102, 55, 194, 20));

    tile->mouseDown(otherTileClick(*tile, { 250, 40 }));
    EXPECT_EQ(requests, 1);
    // The picture takes no clicks: a press on it is the tile's.
    bool pictureClicks = true, pictureChildClicks = true;
    // Both flags start as true, so a false afterwards must have come from the picture.
    tile->picture.getInterceptsMouseClicks(pictureClicks, pictureChildClicks);
    EXPECT_FALSE(pictureClicks);
    // The picture covers x 32 to 97 and y 15 to 75, so this point is on it, yet the tile itself is
    // found.
    EXPECT_EQ(tile->getComponentAt(60, 40), tile.get());
    tile->mouseDown(otherTileClick(*tile, { 60, 40 }));
    EXPECT_EQ(requests, 2);

    // Red badge (the badge is 38 wide, its right edge 16 pixels from the tile's).
    const auto image = snapshot(*tile, "outdated-red");
    // The badge spans x 257 to 295, so 259 is just inside its left edge.
    EXPECT_TRUE(pixelIs(image, 311 - 16 - 36, 45, 0xffff0000, "outdated-red", 8));
}

TEST_F(OtherTiles, AScreenReaderReadsAnOutdatedTileAsOneButtonThatAsksForTheFirmwareWindow)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    const int id = shell.Plug(88, "RX-OLD", 0, 9, 4);
    auto tile = Outdated(UID::of(BaseSessionInfo::SkarnRx, id));
    // JUCE gives a component an accessibility handler only once it has a native window, which is
    // why this test needs a display.
    tile->addToDesktop(0);
    tile->setVisible(true);
    int requests = 0;
    sigslot::scoped_connection counting = shell.firmwareRequest.connect([&] { ++requests; });
    auto* handler = tile->getAccessibilityHandler();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->getRole(), juce::AccessibilityRole::button);
    EXPECT_EQ(handler->getTitle(), tile->nameLabel.getText() + " Firmware v0.9.4 " + juce::translate("FW_UPDATE_REQUIRED"));
    // Its texts are its name: not read again on their own.
    for (auto* part : { (juce::Component*) &tile->nameLabel, (juce::Component*) &tile->firmwareLabel, (juce::Component*) &tile->picture })
        EXPECT_FALSE(screenReaderFinds(*part));
    screenReaderActs(*tile);
    EXPECT_EQ(requests, 1);
    tile->removeFromDesktop();
}

TEST_F(OtherTiles, AReceiverWhoseTransmitterIsOutdatedShowsItsOwnNameAndAnOrangeBadge)
{
    // Entered in the session under a name of its own, unlike the device above that is only plugged
    // in. The tile then shows that name and marks the update as the transmitter's.
    auto& receiver = shell.Present(0, BaseSessionInfo::SkarnRx, 88, "RX-1", "Booth");
    auto tile = Outdated(receiver.uid);
    EXPECT_TRUE(tile->transmitterUpdate);
    EXPECT_EQ(tile->nameLabel.getText(), "Booth");
    const auto image = snapshot(*tile, "outdated-orange");
    // The same point as in the red badge's test, so only the colour tells the two cases apart.
    EXPECT_TRUE(pixelIs(image, 311 - 16 - 36, 45, 0xffff9900, "outdated-orange", 8));
}

TEST_F(OtherTiles, AnOutdatedVideoConsole)
{
    struct Case
    {
        CambrelTransportType transport;
        const char* connection;
    };
    // Both cases are given the same address, so the USB one also shows that the address is left
    // out there.
    const Case cases[] { { CambrelTransportType::usb, "USB" }, { CambrelTransportType::wired, "IP 10.0.0.7" } };
    int key = 100;
    for (const auto& c : cases)
    {
        DiscoveredDevice found;
        found.name = "Cambrel Studio";
        found.swVersion = "1.4.0";
        found.address = "10.0.0.7";
        found.transportType = c.transport;
        shell.session->cambrelDevices->SetDeviceInfo(key, found);
        // The key moves on only after the UID is made, so the tile looks up the entry just stored:
        // 100 for USB, then 101 for wired.
        auto tile = Outdated(UID::of(BaseSessionInfo::Cambrel, key++));
        EXPECT_EQ(tile->nameLabel.getText(), "Cambrel Studio");
        EXPECT_EQ(tile->firmwareLabel.getText(), "Firmware v1.4.0");
        EXPECT_EQ(tile->connectionLabel.getText(), c.connection);
    }
    // Neither found nor known to the HID layer: empty lines, the click still works.
    auto unknown = Outdated(UID::of(BaseSessionInfo::Cambrel, 999));
    // No entry was stored under 999, so the tile has to cope with a failed lookup.
    EXPECT_TRUE(unknown->nameLabel.getText().isEmpty());
    EXPECT_TRUE(unknown->firmwareLabel.getText().isEmpty());
    int requests = 0;
    sigslot::scoped_connection counting = shell.firmwareRequest.connect([&] { ++requests; });
    unknown->mouseDown(otherTileClick(*unknown, { 5, 5 }));
    EXPECT_EQ(requests, 1);
}

TEST_F(OtherTiles, TheChargeCaseHoldsItsDockedDevices)
{
    auto& chargeCase = shell.Present(0, BaseSessionInfo::SkarnChargeCase, 90, "CASE-1");
    auto& receiver = shell.Present(1, BaseSessionInfo::SkarnRx, 88, "RX-1", "Desk");
    auto& first = shell.Present(2, BaseSessionInfo::SkarnTx, 86, "TX-1");
    auto& second = shell.Present(3, BaseSessionInfo::SkarnTx, 86, "TX-2");
    SkarnCCDevice tile(*shell.session, chargeCase, shell.rig.hid, shell.current, shell.settingsDevice);
    tile.setBounds(0, 0, 311, 90);

    // One change to a slot and the tile's height after it. The steps build on each other, so their
    // order matters.
    struct Step
    {
        Property_Base<UID>* slot;
        UID value;
        int height;
    };
    // With n slots filled the height is 70 + 90n, so 160, 250 and 340; with none it is the plain
    // 90. Which slots are filled makes no difference: the second transmitter alone also gives 160.
    // The devices stay in the session throughout, so it is the slots that add rows.
    const Step steps[] {
        { &tile.receiverSlot, receiver.uid, 160 },
        { &tile.firstTransmitterSlot, first.uid, 250 },
        { &tile.secondTransmitterSlot, second.uid, 340 },
        { &tile.firstTransmitterSlot, BaseSessionInfo::noDevice, 250 },
        { &tile.receiverSlot, BaseSessionInfo::noDevice, 160 },
        { &tile.secondTransmitterSlot, BaseSessionInfo::noDevice, 90 },
        { &tile.receiverSlot, receiver.uid, 160 },
    };
    for (const auto& s : steps)
    {
        // The height is checked with no messages pumped, so the tile must resize within this call.
        s.slot->set(s.value);
        EXPECT_EQ(tile.getHeight(), s.height);
    }
    // After the last step only the receiver is docked, so it has the first sub-tile. The reference
    // below stays usable because no slot changes again.
    ASSERT_NE(tile.subTiles[0], nullptr);
    auto& sub = *tile.subTiles[0];
    EXPECT_EQ(sub.getBounds(), R(0, 70, 311, 90));
    EXPECT_EQ(sub.uid, receiver.uid);
    EXPECT_EQ(sub.nameLabel.getText(), "Desk");
    EXPECT_EQ(sub.backgroundInset.get(), 10);
    EXPECT_EQ(sub.textColour.get(), juce::Colour(0xffffffffu));

    // Choosing the receiver (a click on its sub-tile) turns it white with black text.
    const auto now = juce::Time::getCurrentTime();
    // The position is in the sub-tile's own coordinates; in the case's tile it is at y 140.
    sub.mouseDown(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), { 250.0f, 70.0f },
                                   juce::ModifierKeys(), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &sub, &sub, now,
                                   { 250.0f, 70.0f }, now, 1, false));
    EXPECT_EQ(shell.current.get(), receiver.uid);
    EXPECT_EQ(sub.textColour.get(), juce::Colour(0xff000000u));
    EXPECT_EQ(sub.backgroundTop.get(), juce::Colour(0xffffffffu));
    EXPECT_EQ(sub.backgroundBottom.get(), juce::Colour(0xffffffffu));
    EXPECT_TRUE(tile.Holds(receiver.uid));
    EXPECT_FALSE(tile.Holds(BaseSessionInfo::noDevice)) << "an empty slot holds nothing";
    const auto image = snapshot(tile, "charge-case-chosen-receiver", juce::Colour(0xff212121u));
    // This is x 20 in the sub-tile, past its background inset of 10. The snapshot's backdrop is
    // dark, so white here can only come from the tile.
    EXPECT_TRUE(pixelIs(image, 20, 140, 0xffffffff, "charge-case-chosen-receiver"));
    // Its firmware line stands at least 3:1 against the white (its grey on a dark tile did not).
    {
        // Relative luminance, from 0 for black to 1 for white.
        const auto luminance = [](juce::Colour c) {
            // Undoes the sRGB curve first, as the channel weights apply to linear light.
            const auto linear = [](juce::uint8 v) {
                const double x = v / 255.0;
                return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * linear(c.getRed()) + 0.7152 * linear(c.getGreen()) + 0.0722 * linear(c.getBlue());
        };
        // The image shows the whole case, so the label's bounds are moved from the sub-tile, which
        // starts at y 70, into the case's coordinates.
        const auto line = tile.getLocalArea(&sub, sub.firmwareLabel.getBounds());
        // Starts at white, so a line with no visible text gives a ratio of 1 and fails.
        double darkest = 1.0;
        for (int y = line.getY(); y < line.getBottom(); ++y)
            for (int x = line.getX(); x < line.getRight(); ++x)
                darkest = std::min(darkest, luminance(image.getPixelAt(x, y)));
        // White's luminance plus 0.05 is the 1.05 here, so a ratio of 3 needs a pixel at or below
        // 0.30.
        EXPECT_GE(1.05 / (darkest + 0.05), 3.0) << "the firmware line on the chosen row";
    }

    // Choosing the case itself takes the choice from the receiver, whose row goes back to white
    // text on dark.
    shell.current.set(chargeCase.uid);
    EXPECT_EQ(sub.textColour.get(), juce::Colour(0xffffffffu));
    EXPECT_EQ(sub.backgroundTop.get(), juce::Colour(0xff1f1f1fu));
}

TEST_F(OtherTiles, TheUsbVideoConsolePlaceholder)
{
    UsbCambrelDevice tile;
    // Sized before the checks, since the busy bar's bounds depend on the tile having been laid
    // out.
    tile.setSize(311, 90);
    EXPECT_EQ(tile.uid, BaseSessionInfo::usbVideoConsole);
    EXPECT_EQ(tile.uid.value(), 0x1DFFFFFFFFull);
    // Being disabled keeps JUCE from passing it mouse clicks, while the busy bar still shows.
    EXPECT_FALSE(tile.isEnabled());
    EXPECT_TRUE(tile.busyBar.isVisible());
    EXPECT_EQ(tile.busyBar.getBounds(), R(34, 75, 60, 10));
    EXPECT_NE(tile.picture, nullptr);
    EXPECT_TRUE(tile.getDescription().isEmpty());
    snapshot(tile, "usb-video-console");
}
