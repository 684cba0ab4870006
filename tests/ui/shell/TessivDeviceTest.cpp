// The generic device tile: its layout, the name edit, the identify hold, the settings button,
// the wait for a USB device's audio side on the session's clock, the battery gauge and what it
// says to accessibility clients.
#include "support/PixelProbe.h"
#include "ui/kit/TextTable.h"
#include "ui/shell/TessivDevice.h"

#include "ShellRig.h"
#include "support/MessageLoop.h"
#include "ui/shell/DevicePresentation.h"

#include <gtest/gtest.h>

using namespace tessiv::test;
using R = juce::Rectangle<int>;
using UID = BaseSessionInfo::UID;

namespace {

// A mouse event on `target` at `at`, pressed at `down` and happening at `now`.
juce::MouseEvent genericTileEvent(juce::Component& target, juce::Point<int> at, juce::Time down, juce::Time now,
                                  int clicks = 1)
{
    // The press position equals the event position, so no event counts as a drag. Separate times
    // for press and event let a test state how long a press lasted, such as 3000 ms, without
    // waiting for it.
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at.toFloat(),
                            juce::ModifierKeys(), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &target, &target, now, at.toFloat(),
                            down, clicks, false);
}

// Tests call the tile's mouse, button and timer handlers directly and move the clock by hand, so
// no window is needed and no test waits out a real delay.
struct GenericTile : ::testing::Test
{
    void SetUp() override { installTextTable(); }

    // The tile stays tied to the record passed in: tests change the record afterwards and read the
    // result from the tile. The record must therefore outlive the tile.
    std::unique_ptr<TessivDevice> Make(SessionInfo& info)
    {
        auto tile = std::make_unique<TessivDevice>(*shell.session, info, shell.rig.hid, shell.current,
                                                   shell.settingsDevice);
        // A receiver's height in the sidebar list, without the one-pixel line that the list adds.
        tile->setSize(311, 90);
        return tile;
    }

    ShellRig shell;
};

} // namespace

TEST_F(GenericTile, LayoutOfAListTile)
{
    auto& info = shell.Present(0, BaseSessionInfo::SkarnTx, 86, "TX-1", "Boom");
    auto tile = Make(info);
    // Bounds are in the tile's coordinates at 311 by 90. The component's name goes into the
    // message, since the loop's line number is the same for every pair.
    const std::pair<juce::Component*, R> expected[] {
        { &tile->picture, R(32, 15, 65, 60) },      { &tile->busyBar, R(34, 75, 60, 10) },
        { &tile->nameLabel, R(102, 15, 149, 20) },  { &tile->firmwareLabel, R(102, 35, 194, 20) },
        { &tile->battery, R(107, 61, 20, 13) },     { &tile->settingsButton, R(136, 56, 62, 23) },
    };
    for (const auto& [child, bounds] : expected)
        EXPECT_EQ(child->getBounds(), bounds) << child->getName();
    EXPECT_EQ(tile->badgeSize, juce::Point<int>(30, 20));
    EXPECT_GT(tile->badgePosition.x, 102) << "the badge follows the name";
    EXPECT_EQ(tile->firmwareLabel.getText(), "Firmware v1.2.3");
    EXPECT_TRUE(tile->battery.isVisible());
    // No level has been set yet, and that reads as 0 percent; it does not leave the battery out of
    // the sentence.
    EXPECT_EQ(tile->getDescription(), "Boom TX Firmware v1.2.3 Battery 0 percent");
    // The sentence follows the record, so a new level shows in it without a repaint or a pumped
    // message.
    info.batteryLevel.set(40);
    EXPECT_EQ(tile->getDescription(), "Boom TX Firmware v1.2.3 Battery 40 percent");
    snapshot(*tile, "generic-tile-transmitter");
}

TEST_F(GenericTile, BatteryGaugeShowsTheLevelOnly)
{
    auto& info = shell.Present(0, BaseSessionInfo::SkarnRx, 88, "RX-1");
    auto tile = Make(info);
    auto& gauge = tile->battery;
    gauge.setSize(20, 13);
    info.batteryLevel.set(50);
    const auto image = render(gauge);
    // (20 - 6) / 2 = 7 pixels of #65C979 from x 2, 9 high from y 2.
    EXPECT_TRUE(pixelIs(image, 3, 6, 0xff65c979, "battery-50"));
    EXPECT_TRUE(pixelIs(image, 8, 10, 0xff65c979, "battery-50"));
    // The fill ends before x 9, so x 10 shows the black body.
    EXPECT_TRUE(pixelIs(image, 10, 6, 0xff000000, "battery-50")) << "past the level";
    EXPECT_EQ(gauge.getDescription(), "Battery 50 percent");
    // At 0 not even the first column is filled: x 3 was green at 50 and is black now.
    info.batteryLevel.set(0);
    EXPECT_TRUE(pixelIs(render(gauge), 3, 6, 0xff000000, "battery-0"));
    // A level past 100, kept as the device sent it, fills the gauge's 14 pixels and no more:
    // the terminal (x 17 on) is not filled, and the description says 100.
    info.batteryLevel.set(255);
    const auto past = render(gauge);
    // The 14 pixels from x 2 end at x 15, so this is the last filled column.
    EXPECT_TRUE(pixelIs(past, 15, 6, 0xff65c979, "battery-255"));
    // Only the fill colour is ruled out here; the pixel's actual colour is left open.
    EXPECT_NE(past.getPixelAt(18, 6).getARGB(), 0xff65c979u) << "past the body";
    EXPECT_EQ(gauge.getDescription(), "Battery 100 percent");
}

// The kind of device decides first: the receiver's name can be edited, the microphone's cannot. A
// transmitter's also depends on its mass storage.
TEST_F(GenericTile, WhoseNameCanBeEdited)
{
    auto& receiver = shell.Present(0, BaseSessionInfo::LumoRx, 31, "RX-1");
    auto& transmitter = shell.Present(1, BaseSessionInfo::SkarnTx, 86, "TX-1");
    auto& microphone = shell.Present(2, BaseSessionInfo::Orvin, 53, "MIC-1");
    auto rx = Make(receiver), tx = Make(transmitter), mic = Make(microphone);
    EXPECT_TRUE(rx->nameLabel.isEditableOnDoubleClick());
    // A single click must not open the editor, because the name would then open on every plain
    // click.
    EXPECT_FALSE(rx->nameLabel.isEditableOnSingleClick());
    EXPECT_FALSE(mic->nameLabel.isEditableOnDoubleClick());

    // One state of the transmitter's storage, and whether its name may be edited in it.
    struct Step
    {
        MassStorageState state;
        const char* path;
        bool editable;
    };
    // The steps run in order on one record and one tile, so they test the changes as well as the
    // states. Editing is closed only while storage is requested and no path is known: the third
    // step closes it again by taking the path away, the fourth opens it by leaving the requested
    // state.
    const Step steps[] {
        { MassStorageState::requested, "", false },
        { MassStorageState::requested, "/media/u/TX", true }, // the volume was found
        { MassStorageState::requested, "", false },
        { MassStorageState::idle, "", true },
        { MassStorageState::ended, "", true },
    };
    for (const auto& s : steps)
    {
        // State and path are separate properties, so the tile passes through a mixed state between
        // the two calls. The check waits until both are set.
        transmitter.massStorageState.set(s.state);
        transmitter.storageVolume.set(s.path);
        EXPECT_EQ(tx->nameLabel.isEditableOnDoubleClick(), s.editable) << (int) s.state << " '" << s.path << "'";
    }
}

TEST_F(GenericTile, TheNameEditFiltersAndWritesTheRecord)
{
    auto& receiver = shell.Present(0, BaseSessionInfo::LumoRx, 31, "RX-1");
    auto tile = Make(receiver);
    EXPECT_EQ(tile->nameLabel.getText(), "Lumo") << "the default name of an unnamed receiver";

    // A single click on the name does not open it; a double click does.
    const auto now = juce::Time::getCurrentTime();
    // The handlers are called through Component, where they are public.
    static_cast<juce::Component&>(tile->nameLabel).mouseUp(genericTileEvent(tile->nameLabel, { 5, 5 }, now, now));
    EXPECT_EQ(tile->nameLabel.getCurrentTextEditor(), nullptr);
    EXPECT_EQ(shell.current.get(), BaseSessionInfo::noDevice) << "the name keeps the click";
    static_cast<juce::Component&>(tile->nameLabel).mouseDoubleClick(genericTileEvent(tile->nameLabel, { 5, 5 }, now, now, 2));
    auto* editor = tile->nameLabel.getCurrentTextEditor();
    ASSERT_NE(editor, nullptr);

    editor->selectAll();
    // The text goes in through the caret, as typing does, so that the editor's filter sees it.
    editor->insertTextAtCaret("Stage left!");
    EXPECT_EQ(editor->getText(), "Stageleft") << "no space, no punctuation";
    // Twenty characters are offered to a text of nine, and the limit leaves room for twelve at
    // most.
    editor->insertTextAtCaret("_0123456789-abcdefgh");
    EXPECT_EQ(editor->getText().length(), 21) << "21 characters at most";
    // The unfinished text can be read from the tile while the editor is open, before the record is
    // written.
    EXPECT_EQ(tile->GetPendingName(), editor->getText());
    // Copied now, since the editor is gone once the edit ends.
    const auto typed = editor->getText();

    // Return (or losing the focus) ends the edit; the editor answers keys through the message loop.
    const auto press = [&](int key) {
        // The key only posts a message, and the editor closes when that is handled. Without
        // pumping, the checks that follow would still see the old name.
        tile->nameLabel.getCurrentTextEditor()->keyPressed(juce::KeyPress(key));
        ASSERT_TRUE(pumpUntil([&] { return tile->nameLabel.getCurrentTextEditor() == nullptr; }));
    };
    // Opens the editor from code, replaces its whole text and ends with the given key, so each
    // step is one complete edit.
    const auto edit = [&](const juce::String& text, int key) {
        tile->nameLabel.showEditor();
        ASSERT_NE(tile->nameLabel.getCurrentTextEditor(), nullptr);
        tile->nameLabel.getCurrentTextEditor()->setText(text, false);
        press(key);
    };
    press(juce::KeyPress::returnKey);
    EXPECT_EQ(receiver.name.get(), typed);
    EXPECT_EQ(tile->nameLabel.getText(), typed);

    // One edit: the name in the record beforehand, the text typed, the key that ends it and the
    // name the record must then hold.
    struct Step
    {
        const char* what;
        const char* before; // the record's name
        const char* typed;
        int key;
        const char* after;
    };
    // Return writes, and an empty text becomes the default name, so a stored name is never blanked
    // this way. Escape leaves the record as it was, even when it was empty: opening and leaving
    // the editor must not store the default.
    const Step steps[] {
        { "an emptied name stores the default", "Stageleft", "", juce::KeyPress::returnKey, "Lumo" },
        { "a new name", "Desk", "Booth", juce::KeyPress::returnKey, "Booth" },
        { "Escape keeps the record's name", "Desk", "Other", juce::KeyPress::escapeKey, "Desk" },
        { "Escape on an unnamed receiver stores nothing", "", "Other", juce::KeyPress::escapeKey, "" },
        { "an emptied unnamed receiver stores the default", "", "", juce::KeyPress::returnKey, "Lumo" },
    };
    for (const auto& s : steps)
    {
        SCOPED_TRACE(s.what);
        // Sets the starting name afresh, so no step depends on the one before it.
        receiver.name.set(s.before);
        edit(s.typed, s.key);
        EXPECT_EQ(receiver.name.get(), s.after);
        // Label and record may differ. After Escape on an unnamed receiver the record stays empty
        // while the label shows Lumo.
        EXPECT_EQ(tile->nameLabel.getText(), deviceDefaultName(s.after, BaseSessionInfo::LumoRx));
    }
}

// The flag stays up for at least 1100 ms however short the click, and for as long as a longer
// press lasts. Release and timer each take it down in one of these cases.
TEST_F(GenericTile, HoldingATransmittersPictureRaisesItsIdentifyFlag)
{
    auto& transmitter = shell.Present(0, BaseSessionInfo::SkarnTx, 86, "TX-1");
    auto& optrel = shell.Present(1, BaseSessionInfo::Optrel, 28, "OPT-1");
    // One fixed start for all presses; after(ms) gives the release times, so the lengths are
    // exact.
    const auto t0 = juce::Time::getCurrentTime();
    const auto after = [&](int ms) { return t0 + juce::RelativeTime::milliseconds(ms); };
    {
        // The block ends the tile's life while its flag is up, which the check after the block
        // relies on.
        auto tile = Make(transmitter);
        // A quick click: the flag stays up until the 1100 ms timer.
        tile->mouseDown(genericTileEvent(tile->picture, { 10, 10 }, t0, t0));
        EXPECT_TRUE(transmitter.identify.get());
        EXPECT_EQ(shell.current.get(), transmitter.uid);
        EXPECT_EQ(tile->getTimerInterval(TessivDevice::holdTimerId), 1100);
        // At 200 ms the release comes before the 1100 ms are over, so it leaves the flag to the
        // timer.
        tile->mouseUp(genericTileEvent(tile->picture, { 10, 10 }, t0, after(200)));
        EXPECT_TRUE(transmitter.identify.get());
        // Called by hand in place of the running timer. It must also stop the timer, which would
        // otherwise keep firing.
        tile->timerCallback(TessivDevice::holdTimerId);
        EXPECT_FALSE(transmitter.identify.get());
        EXPECT_FALSE(tile->isTimerRunning(TessivDevice::holdTimerId));

        // A press of 3 s: the flag falls at the release.
        tile->mouseDown(genericTileEvent(tile->picture, { 10, 10 }, t0, t0));
        EXPECT_TRUE(transmitter.identify.get());
        // 3000 ms is past the 1100, so the release itself lowers the flag, with no timer callback
        // in between.
        tile->mouseUp(genericTileEvent(tile->picture, { 10, 10 }, t0, after(3000)));
        EXPECT_FALSE(transmitter.identify.get());

        // A press beside the picture chooses the device and raises nothing.
        shell.current.set(BaseSessionInfo::noDevice);
        // The picture covers x 32 to 96 and y 15 to 74, so (250, 70) is on the tile but outside
        // it.
        tile->mouseDown(genericTileEvent(*tile, { 250, 70 }, t0, t0));
        EXPECT_FALSE(transmitter.identify.get());
        EXPECT_EQ(shell.current.get(), transmitter.uid);

        // A tile that goes while the flag is up takes it down.
        tile->mouseDown(genericTileEvent(tile->picture, { 10, 10 }, t0, t0));
        EXPECT_TRUE(transmitter.identify.get());
    }
    // Without this the record would keep its flag up, as no tile or timer is left to lower it.
    EXPECT_FALSE(transmitter.identify.get());

    auto tile = Make(optrel);
    shell.rig.clock.advance(TessivDevice::readyWaitMs); // a USB microphone: its wait ends first
    tile->timerCallback(TessivDevice::waitTimerId);
    // A disabled tile ignores the press, so the flag checks below would fail for the wrong reason.
    ASSERT_TRUE(tile->isEnabled());
    tile->mouseDown(genericTileEvent(tile->picture, { 10, 10 }, t0, t0));
    // This type has a flag of its own in optrelInfo, and the common one must stay down. The same
    // hold timer lowers it.
    EXPECT_TRUE(optrel.optrelInfo.identify.get());
    EXPECT_FALSE(optrel.identify.get());
    tile->timerCallback(TessivDevice::holdTimerId);
    EXPECT_FALSE(optrel.optrelInfo.identify.get());
}

// The button shows only on the chosen device and only for some types. A click opens the settings
// by writing the uid to settingsDevice, and a second click clears it.
TEST_F(GenericTile, TheSettingsButtonOnAChosenTransmitter)
{
    struct Case
    {
        BaseSessionInfo::Type type;
        std::uint16_t product;
        bool offersSettings;
    };
    // The type's own entry decides, not its being a transmitter: DovraTx and CinvarTx offer no
    // settings.
    const Case cases[] {
        { BaseSessionInfo::LumoTx, 30, true },  { BaseSessionInfo::SkarnTx, 86, true },
        { BaseSessionInfo::KestoTx, 95, true }, { BaseSessionInfo::Talvo, 99, true },
        { BaseSessionInfo::FennikTx, 105, true }, { BaseSessionInfo::DovraTx, 68, false },
        { BaseSessionInfo::LumoRx, 31, false }, { BaseSessionInfo::CinvarTx, 110, false },
    };
    int index = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE((int) c.type);
        // Each case has its own entry and serial number, so no two cases share a uid.
        auto& info = shell.Present(index, c.type, c.product, "S-" + juce::String(index));
        ++index;
        auto tile = Make(info);
        // The round before leaves its own device chosen. Clearing that lets the hidden and the
        // shown button be checked in turn.
        shell.current.set(BaseSessionInfo::noDevice);
        EXPECT_FALSE(tile->settingsButton.isVisible());
        shell.current.set(info.uid);
        EXPECT_EQ(tile->settingsButton.isVisible(), c.offersSettings);
        if (! c.offersSettings)
            continue;
        // The handler is called directly with the button it belongs to. The toggle state follows
        // settingsDevice, so both are checked after each click.
        tile->buttonClicked(&tile->settingsButton);
        EXPECT_EQ(shell.settingsDevice.get(), info.uid);
        EXPECT_TRUE(tile->settingsButton.getToggleState());
        tile->buttonClicked(&tile->settingsButton);
        EXPECT_EQ(shell.settingsDevice.get(), BaseSessionInfo::noDevice);
        EXPECT_FALSE(tile->settingsButton.getToggleState());
    }
}

// The text colour stands for the kind of background: black text means a light tile, which needs a
// dark button face, and white text the reverse.
TEST_F(GenericTile, BlackTextTurnsTheBadgeAndTheSettingsFace)
{
    auto& info = shell.Present(0, BaseSessionInfo::LumoTx, 30, "TX-1", "Cam");
    auto tile = Make(info);
    tile->textColour.set(juce::Colour(0xff000000u));
    EXPECT_EQ(tile->nameLabel.findColour(juce::Label::textColourId), juce::Colour(0xff000000u));
    EXPECT_TRUE(tile->settingsButton.lightTile.get());
    // Chosen and with its settings open, the button is shown switched on, which is the face whose
    // colour is tested.
    shell.current.set(info.uid);
    shell.settingsDevice.set(info.uid);
    ASSERT_TRUE(tile->settingsButton.getToggleState());
    // Red lies behind the button, so a black or white pixel there was painted by the button
    // itself.
    const auto image = render(tile->settingsButton, juce::Colours::red);
    EXPECT_TRUE(pixelIs(image, 4, 12, 0xff000000, "settings-light-on")) << "a black face";
    // Going back to white shows that the face follows the colour both ways and is not settled by
    // the first value.
    tile->textColour.set(juce::Colour(0xffffffffu));
    EXPECT_FALSE(tile->settingsButton.lightTile.get());
    EXPECT_TRUE(pixelIs(render(tile->settingsButton, juce::Colours::red), 4, 12, 0xffffffff, "settings-dark-on"));
}

// The wait is measured on the session's clock, which the test advances, and the 50 ms timer only
// looks at it. Moving the clock alone changes nothing until the callback runs.
TEST_F(GenericTile, AUsbMicrophoneWaitsForItsAudioSideOnTheSessionsClock)
{
    auto& microphone = shell.Present(0, BaseSessionInfo::Orvin, 53, "MIC-1");
    auto& receiver = shell.Present(1, BaseSessionInfo::LumoRx, 31, "RX-1");
    auto& chargeCase = shell.Present(2, BaseSessionInfo::SkarnChargeCase, 90, "CASE-1");

    auto tile = Make(microphone);
    EXPECT_FALSE(tile->isEnabled());
    EXPECT_TRUE(tile->busyBar.isVisible());
    EXPECT_EQ(tile->getTimerInterval(TessivDevice::waitTimerId), 50);
    // A disabled tile takes no clicks.
    tile->mouseDown(genericTileEvent(*tile, { 250, 70 }, juce::Time::getCurrentTime(), juce::Time::getCurrentTime()));
    EXPECT_EQ(shell.current.get(), BaseSessionInfo::noDevice);

    shell.rig.clock.advance(15000);
    tile->timerCallback(TessivDevice::waitTimerId);
    // The limit is exclusive: 15000 ms still waits, 15001 ends it.
    EXPECT_FALSE(tile->isEnabled()) << "still waiting at 15000 ms";
    shell.rig.clock.advance(1);
    tile->timerCallback(TessivDevice::waitTimerId);
    EXPECT_TRUE(tile->isEnabled());
    EXPECT_FALSE(tile->busyBar.isVisible());
    // Once the wait is over the timer has nothing left to look at and must stop.
    EXPECT_FALSE(tile->isTimerRunning(TessivDevice::waitTimerId));

    // Wireless devices and the charge case never wait.
    for (auto* info : { &receiver, &chargeCase })
    {
        auto other = Make(*info);
        EXPECT_TRUE(other->isEnabled());
        EXPECT_FALSE(other->IsWaiting());
    }
}

// The connection line depends on the transport: over USB the address is ignored though it is set,
// otherwise it is shown even while the link is down.
TEST_F(GenericTile, TheVideoConsolesConnectionAndName)
{
    struct Case
    {
        CambrelTransportType transport;
        bool linked;
        const char* connection;
    };
    const Case cases[] {
        { CambrelTransportType::usb, true, "USB" },
        { CambrelTransportType::wired, false, "IP: 10.0.0.5" },
    };
    for (const auto& c : cases)
    {
        // Both cases use entry 0 and the same uid, so every property the tile reads for them is
        // set again before it is built.
        auto& info = shell.Hold(0, UID(BaseSessionInfo::Cambrel, 0x0A000005u), {});
        info.cambrelInfo.swVersion.set("3.1.4");
        info.cambrelInfo.address.set("10.0.0.5");
        info.cambrelInfo.transportType.set(c.transport);
        info.cambrelInfo.linkConnected.set(c.linked);
        auto tile = Make(info);
        EXPECT_EQ(tile->nameLabel.getText(), "Cambrel");
        EXPECT_EQ(tile->firmwareLabel.getText(), "Firmware v3.1.4");
        EXPECT_TRUE(tile->connectionLabel.isVisible());
        EXPECT_EQ(tile->connectionLabel.getText(), c.connection);
        // The line starts at y 55, right under the firmware's 35 + 20, and crosses the rows where
        // other tiles have their battery, which is hidden here.
        EXPECT_EQ(tile->connectionLabel.getBounds(), R(102, 55, 194, 20));
        EXPECT_EQ(tile->nameLabel.isEditableOnDoubleClick(), c.linked);
        // The link changes while the tile exists, so the tile has to follow the property and not
        // just read it at construction.
        info.cambrelInfo.linkConnected.set(! c.linked);
        EXPECT_EQ(tile->nameLabel.isEditableOnDoubleClick(), ! c.linked) << "renaming follows the link";
        EXPECT_FALSE(tile->battery.isVisible());
    }
}
