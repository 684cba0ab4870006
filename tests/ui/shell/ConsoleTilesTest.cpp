// The console tile with its storage rows and memory-card tile, the volume rows' numbers and bar,
// and the storage tiles.
#include "support/PixelProbe.h"
#include "ui/kit/TextTable.h"
#include "ui/shell/BravixDevice.h"
#include "ui/shell/StorageDevice.h"

#include "ShellRig.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tessiv::test;
using UID = BaseSessionInfo::UID;

namespace {

// One gibibyte, 2 to the 30th, as a 64-bit number so that products stay 64-bit: 64 * gib is
// 68719476736, more than 32 bits can hold.
constexpr juce::int64 gib = juce::int64 { 1 } << 30;

// Makes a single press without a drag, as JUCE would deliver it to `target`, for handing straight
// to mouseDown. Position and press position are the same point, in the target's own coordinates.
juce::MouseEvent consoleTileClick(juce::Component& target, juce::Point<int> at)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at.toFloat(), juce::ModifierKeys(),
                            0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &target, &target, now, at.toFloat(), now, 1, false);
}

// Sets up one console in slot 0 and its tile at the unchosen size of 311 x 97. Tests change the
// volumes, the transfer mode or the chosen device on the shared shell, and the tile follows
// through the properties it was given, with no call to rebuild it.
struct ConsoleTile : ::testing::Test
{
    void SetUp() override
    {
        // Comes before the tile is made, since the tile's texts are looked up in this table.
        installTextTable();
        console = &shell.Present(0, BaseSessionInfo::Bravix, 48, "DESK-1", "Studio desk");
        tile = std::make_unique<BravixDevice>(*console, shell.current, shell.settingsDevice, shell.uiMode,
                                              *shell.volumes, shell.rig.hid);
        tile->setBounds(0, 0, 311, 97);
    }

    ShellRig shell;
    // Points at the session's own record in the shell, which owns it. The tile is declared last
    // and therefore goes first.
    SessionInfo* console = nullptr;
    std::unique_ptr<BravixDevice> tile;
};

} // namespace

TEST_F(ConsoleTile, GrowsByItsVolumesAndCardWhileChosen)
{
    // The arguments are slot, total, free, present and ready. Both volumes are in place before the
    // console is chosen, so the missing rows below are due to the choice alone.
    shell.SetVolume(0, 64 * gib, 16 * gib, true, true);
    shell.SetVolume(1, 128 * gib, 100 * gib, true, true);
    EXPECT_EQ(tile->getHeight(), 97) << "not the current device: no rows";
    EXPECT_EQ(tile->firstRow, nullptr);

    struct Step
    {
        const char* what;
        std::function<void()> change;
        int height;
    };
    // The steps build on each other, so their order matters. A chosen tile is 97 high, plus 22 for
    // each volume, plus another 22 below the rows, plus 97 for the card. Two volumes give 163 and
    // the card makes it 260. With the second volume gone it is 238, and pad transfer takes the
    // card away again, leaving 141.
    const Step steps[] {
        { "chosen, both volumes, mode 0", [&] { shell.current.set(console->uid); }, 97 + 22 + 22 + 22 },
        { "card transfer without a path", [&] { console->consoleCommon.transferMode.set(TransferModeType::massStorage); }, 163 },
        { "card transfer with its path", [&] { console->consoleCommon.storageVolume.set("/media/u/CARD"); }, 260 },
        { "the second volume goes", [&] { shell.SetVolume(1, 0, 0, false, false); }, 97 + 22 + 22 + 97 },
        { "pad transfer", [&] { console->consoleCommon.transferMode.set(TransferModeType::padStorage); }, 97 + 22 + 22 },
        { "no volume", [&] { shell.SetVolume(0, 0, 0, false, false); }, 97 },
        { "another device chosen", [&] { shell.SetVolume(0, gib, 0, true, true); shell.current.set(UID(5, 1)); }, 97 },
    };
    for (const auto& s : steps)
    {
        // The height is read straight after the change, so the tile has to lay itself out within
        // the property's notice and not in a later message.
        s.change();
        EXPECT_EQ(tile->getHeight(), s.height) << s.what;
    }
}

TEST_F(ConsoleTile, RowsAndCardAtTheirPlaces)
{
    shell.SetVolume(0, 64 * gib, 16 * gib, true, true);
    shell.SetVolume(1, 128 * gib, 100 * gib, true, true);
    console->consoleCommon.transferMode.set(TransferModeType::massStorage);
    console->consoleCommon.storageVolume.set("/media/u/CARD");
    shell.current.set(console->uid);
    // The rows and the card exist only in the chosen state, so they are asserted before their
    // bounds are read.
    ASSERT_NE(tile->firstRow, nullptr);
    ASSERT_NE(tile->secondRow, nullptr);
    ASSERT_NE(tile->cardTile, nullptr);
    EXPECT_EQ(tile->firstRow->getBounds(), juce::Rectangle<int>(0, 97, 311, 22));
    EXPECT_EQ(tile->secondRow->getBounds(), juce::Rectangle<int>(0, 119, 311, 22));
    // The second row ends at 119 + 22 = 141. The card starts 22 below that, at 163, and ends at
    // the tile's full height of 260.
    EXPECT_EQ(tile->cardTile->getBounds(), juce::Rectangle<int>(0, 163, 311, 97));
    EXPECT_EQ(tile->cardTile->name, "microSD");
    EXPECT_EQ(tile->cardTile->getDescription(), "microSD MicroSD");
    // Used is total less free: 64 - 16 = 48 here, and 128 - 100 = 28 for the second row.
    EXPECT_EQ(tile->firstRow->getDescription(), "48 GB used of 64 GB total");
    EXPECT_EQ(tile->secondRow->getDescription(), "28 GB used of 128 GB total");
    // Both start as true, so the false expected below can come only from the call. A row that
    // takes no clicks leaves them to the tile, and pressing a row chooses the console too.
    bool rowClicks = true, rowChildClicks = true;
    tile->firstRow->getInterceptsMouseClicks(rowClicks, rowChildClicks);
    EXPECT_FALSE(rowClicks);
    EXPECT_EQ(tile->getDescription(), "Studio desk Firmware 1.2.3");
    snapshot(*tile, "console-tile-chosen", juce::Colour(0xff212121u));

    // Rows follow their volume.
    shell.SetVolume(0, 64 * gib, 32 * gib, true, true);
    EXPECT_EQ(tile->firstRow->getDescription(), "32 GB used of 64 GB total");
}

TEST_F(ConsoleTile, AClickSetsThePagesMode)
{
    struct Case
    {
        TransferModeType mode;
        const char* path;
        juce::Point<int> at;
        BravixUIMode expected;
    };
    // The transfer mode alone decides the page. With mass storage the result is the same with or
    // without a path, and at y 200, where the card stands in a chosen tile (163 to 260), as well
    // as at y 40.
    const Case cases[] {
        { TransferModeType::none, "", { 150, 40 }, BravixMain },
        { TransferModeType::padStorage, "", { 150, 40 }, BravixPads },
        { TransferModeType::massStorage, "/media/u/CARD", { 150, 40 }, BravixTransferRecordings },
        { TransferModeType::massStorage, "/media/u/CARD", { 150, 200 }, BravixTransferRecordings },
        { TransferModeType::massStorage, "", { 150, 40 }, BravixTransferRecordings },
    };
    for (const auto& c : cases)
    {
        // Starts each pass from a mode that no case expects and with no device chosen, so a click
        // that did nothing would fail all three checks.
        shell.uiMode.set(BravixAudioSetup);
        shell.current.set(BaseSessionInfo::noDevice);
        shell.settingsDevice.set(BaseSessionInfo::noDevice);
        console->consoleCommon.transferMode.set(c.mode);
        console->consoleCommon.storageVolume.set(c.path);
        tile->mouseDown(consoleTileClick(*tile, c.at));
        EXPECT_EQ(shell.current.get(), console->uid);
        EXPECT_EQ(shell.settingsDevice.get(), console->uid);
        EXPECT_EQ(shell.uiMode.get(), c.expected) << (int) c.mode << " at " << c.at.y;
    }
    // Relies on the last case, which leaves mass storage with an empty path and the console
    // chosen. Another case put after it would change what is checked here.
    EXPECT_EQ(tile->cardTile, nullptr) << "card transfer without a path shows no card";
}

TEST_F(ConsoleTile, TheVolumeRowsBar)
{
    struct Case
    {
        const char* name;
        juce::int64 total, free;
        bool ready;
        int usedPixels;           // of ffa1a1a1 from the bar's start
        juce::uint32 emptyColour; // after them
        const char* description;
    };
    // The bar is 133 pixels wide from x 65. 48 of 64 GB used gives 133 * 48 / 64 = 99.75, cut to
    // 99. A volume that is not ready shows no used part, though its text still counts 48 GB. Where
    // the bar is full the empty colour is given as 0, because it is not looked at. The largest
    // 64-bit total divided by 2 to the 30th gives 8589934591 whole GB.
    const Case cases[] {
        { "bar-64-16", 64 * gib, 16 * gib, true, 99, 0xff2d2d2d, "48 GB used of 64 GB total" },
        { "bar-zero", 0, 0, true, 0, 0xff2d2d2d, "0 GB used of 0 GB total" },
        { "bar-not-ready", 64 * gib, 16 * gib, false, 0, 0xffffe600, "48 GB used of 64 GB total" },
        // What a console may send that no volume holds is drawn within the state's domain: the
        // free space within the total (the bar full, not running out of its box), no negative
        // size, and total - free worked out without overflowing.
        { "bar-free-past-total", 10 * gib, -30 * gib, true, 133, 0, "10 GB used of 10 GB total" },
        { "bar-free-above-total", 10 * gib, 40 * gib, true, 0, 0xff2d2d2d, "0 GB used of 10 GB total" },
        { "bar-negative-total", -64 * gib, -16 * gib, true, 0, 0xff2d2d2d, "0 GB used of 0 GB total" },
        { "bar-int64-ends", std::numeric_limits<juce::int64>::max(), std::numeric_limits<juce::int64>::min(), true, 133,
          0, "8589934591 GB used of 8589934591 GB total" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        shell.SetVolume(1, c.total, c.free, true, c.ready);
        // Made anew for each case after the volume is set, so the row must take the present values
        // when it is built.
        BravixDevice::VolumeInfo row(*shell.volumes->volumes[1]);
        row.setSize(311, 22);
        EXPECT_EQ(row.getDescription(), c.description);
        const auto image = render(row);
        const int y = 9; // inside the 7-pixel bar at (20 - 7) / 2
        if (c.usedPixels > 0)
        {
            // Probes a few pixels inside both ends of the used part, which leaves room for its
            // edges: for 99 used pixels at x 69 and x 159.
            EXPECT_TRUE(pixelIs(image, 65 + 4, y, 0xffa1a1a1, c.name));
            EXPECT_TRUE(pixelIs(image, 65 + c.usedPixels - 5, y, 0xffa1a1a1, c.name));
            if (c.usedPixels < 133)
            {
                // Two pixels past the last used one, the empty colour must have begun: x 165 for
                // 99 used pixels.
                EXPECT_TRUE(pixelIs(image, 65 + c.usedPixels + 1, y, c.emptyColour, c.name));
            }
        }
        else
            EXPECT_TRUE(pixelIs(image, 65 + 10, y, c.emptyColour, c.name));
        // A full bar has no empty part to probe. Otherwise x 185 lies near the right end of the
        // box, which ends at 198.
        if (c.usedPixels < 133)
        {
            EXPECT_TRUE(pixelIs(image, 65 + 120, y, c.ready ? c.emptyColour : 0xffffe600, c.name));
        }
        // Nothing of the bar right of its box (a row with no room for the texts there).
        row.setSize(65 + 133 + 2, 22);
        const auto narrow = render(row);
        for (int x = 65 + 133; x < narrow.getWidth(); ++x)
            EXPECT_NE(narrow.getPixelAt(x, y).getARGB(), 0xffa1a1a1u) << c.name << " at x " << x;
        // Checks the row's own numbers, since a drawing clipped to its box could hide a used size
        // outside 0 to total.
        EXPECT_LE(row.used, row.total);
        EXPECT_GE(row.used, 0);
    }
}

TEST(StorageTiles, NamesDescriptionsAndClicks)
{
    installTextTable();
    // Declared before the tiles that are given it, so it outlives them.
    Property_Base<UID> current { BaseSessionInfo::noDevice };
    // The number after the property chooses the kind: 1 is described as USB, 0 as MicroSD.
    StorageDevice usb(UID(4, 2), current, 1, "Removable Storage 2");
    StorageDevice card(UID(1, 7), current, 0, "microSD");
    EXPECT_EQ(usb.getDescription(), "Removable Storage 2 USB");
    EXPECT_EQ(card.getDescription(), "microSD MicroSD");
    EXPECT_TRUE(usb.keyText.isEmpty());
    ASSERT_NE(usb.icon, nullptr);
    ASSERT_NE(card.icon, nullptr);
    EXPECT_EQ(card.icon->getDrawableBounds().toNearestInt(), juce::Rectangle<int>(58, 43));
    usb.mouseDown(consoleTileClick(usb, { 5, 5 }));
    // A click makes the tile's own uid the current device. The other tile shares the property, so
    // its uid would show here if the two were mixed up.
    EXPECT_EQ(current.get(), UID(4, 2));
    usb.setSize(311, 97);
    snapshot(usb, "storage-tile", juce::Colour(0xff212121u));
}
