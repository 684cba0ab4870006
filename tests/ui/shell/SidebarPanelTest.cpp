// The sidebar: the list in its viewport, the footer that counts the other devices and takes the
// user back to the whole list, and their layout.
#include "support/PixelProbe.h"
#include "ui/kit/TextTable.h"
#include "ui/shell/SidebarPanel.h"

#include "ShellRig.h"

#include <gtest/gtest.h>

using namespace tessiv::test;
using R = juce::Rectangle<int>;
using UID = BaseSessionInfo::UID;

namespace {

// Every test first fills the shell with devices and only then builds the panel, so the panel meets
// its devices at construction. What changes afterwards goes through shell.current or setBounds,
// and the checks follow without pumping messages.
struct Sidebar : ::testing::Test
{
    void SetUp() override { installTextTable(); }

    // The default width of 311 is the list's own width, so nothing is cut at the sides. The
    // reference stays valid until the next Build or sidebar.reset().
    SidebarPanel& Build(int width = 311, int height = 600)
    {
        sidebar = std::make_unique<SidebarPanel>(*shell.session, shell.rig.hid, shell.detector, shell.listSignals(),
                                                 shell.current, shell.settingsDevice, shell.uiMode, *shell.volumes,
                                                 shell.settings, shell.sidebarColour);
        // The panel has no parent or window. setBounds runs its layout at once, so the bounds can
        // be read straight after Build.
        sidebar->setBounds(0, 0, width, height);
        return *sidebar;
    }

    // `count` present receivers in entries 0 onwards, and a storage volume at entry `count`.
    std::vector<UID> Devices(int receivers, bool volume)
    {
        // Receivers come first and the volume last, so the index of a uid is also its entry: after
        // Devices(2, true), uids[2] is the volume.
        std::vector<UID> uids;
        for (int i = 0; i < receivers; ++i)
            uids.push_back(shell.Present(i, BaseSessionInfo::LumoRx, 31, "RX-" + juce::String(i) + round).uid);
        if (volume)
        {
            uids.push_back(shell.Hold(receivers, BaseSessionInfo::consoleStorageOf(receivers)).uid);
            // The volume's entry is put by hand on the session's list of pending refreshes; the
            // receivers made by Present get no such step here.
            shell.session->pendingRefreshIds.push_back(receivers);
        }
        return uids;
    }

    // Declared before the panel, so it is destroyed after it: the panel is built on the shell's
    // session, signals and properties.
    ShellRig shell;
    std::unique_ptr<SidebarPanel> sidebar;
    // Set apart the serial numbers of one round of a table of cases.
    juce::String round;
};

// Press and event share one time and one position, so this reads as a single click without a drag.
// Tests pass it straight to a handler, which needs no window.
juce::MouseEvent sidebarClick(juce::Component& target, juce::Point<int> at)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at.toFloat(), juce::ModifierKeys(),
                            0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &target, &target, now, at.toFloat(), now, 1, false);
}

} // namespace

// Each tile takes its own height and one pixel for the line under it: 90 + 1 for a receiver, 97 +
// 1 for the volume. The list is 280 high here and is not stretched to the viewport's 600.
TEST_F(Sidebar, ThePartsOfASidebar600High)
{
    const auto uids = Devices(2, true);
    auto& bar = Build();
    EXPECT_EQ(bar.viewport.getBounds(), R(0, 0, 311, 600));
    EXPECT_FALSE(bar.footer->isVisible());
    EXPECT_EQ(bar.deviceList->getBounds(), R(0, 0, 311, 91 + 91 + 98));

    shell.current.set(uids[2]); // the 97-pixel storage tile
    // With a device chosen, the viewport shrinks to that one tile and the footer stands at the
    // bottom edge, at 600 - 80 = 520. The space between them stays empty.
    EXPECT_EQ(bar.viewport.getBounds(), R(0, 0, 311, 98));
    EXPECT_TRUE(bar.footer->isVisible());
    EXPECT_EQ(bar.footer->getBounds(), R(0, 520, 311, 80));
    // Three devices less the chosen one.
    EXPECT_EQ(bar.footer->count.get(), 2);
    EXPECT_EQ(bar.footer->text.getText(), "other devices connected");
    EXPECT_FALSE(bar.viewport.isVerticalScrollBarShown());
    snapshot(bar, "sidebar-chosen");
}

// The footer needs both a chosen device and at least one other. With four receivers and no choice
// the count stays 0, not 4.
TEST_F(Sidebar, TheFooterCountsTheOtherDevices)
{
    struct Case
    {
        int receivers;
        bool choose;
        bool footer;
        int count;
        const char* words;
    };
    // One other device takes the singular words, two the plural. The empty words of the hidden
    // cases are not compared.
    const Case cases[] {
        { 1, true, false, 0, "" },
        { 2, true, true, 1, "other device connected" },
        { 3, true, true, 2, "other devices connected" },
        { 4, false, false, 0, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.receivers);
        // Entry 0 gets the serial RX-0-1 in the first round and RX-0-2 in the second, so no round
        // meets a device of an earlier one.
        round = "-" + juce::String(c.receivers);
        // The last round's panel goes first, so that none is alive while the shell is cleared and
        // filled again.
        sidebar.reset();
        shell.Clear();
        const auto uids = Devices(c.receivers, false);
        auto& bar = Build();
        if (c.choose)
            shell.current.set(uids[0]);
        EXPECT_EQ(bar.footer->isVisible(), c.footer);
        EXPECT_EQ(bar.footer->count.get(), c.count);
        if (c.footer)
        {
            EXPECT_EQ(bar.footer->text.getText(), c.words);
        }
        if (c.choose && ! c.footer)
        {
            EXPECT_EQ(bar.viewport.getBounds(), R(0, 0, 311, 91)) << "the tile and its one-pixel line";
        }
    }
}

// Eight tiles make 8 * 91 = 728 pixels against a viewport of 400, so only the vertical bar is
// needed.
TEST_F(Sidebar, AListTallerThanTheSidebarScrolls)
{
    Devices(8, false);
    auto& bar = Build(311, 400);
    EXPECT_EQ(bar.viewport.getBounds(), R(0, 0, 311, 400));
    EXPECT_EQ(bar.deviceList->getHeight(), 8 * 91);
    EXPECT_TRUE(bar.viewport.isVerticalScrollBarShown());
    EXPECT_FALSE(bar.viewport.isHorizontalScrollBarShown());
    bar.viewport.setViewPosition(0, 200);
    // The uid is read from the tile itself, so the test does not depend on the order in which the
    // list holds its tiles.
    shell.current.set(bar.deviceList->GetTiles()[5]->uid);
    EXPECT_EQ(bar.viewport.getViewPosition(), juce::Point<int>(0, 0)) << "the chosen tile stands at the top";
    EXPECT_EQ(bar.viewport.getBounds(), R(0, 0, 311, 91));
}

TEST_F(Sidebar, AClickOnTheFooterBringsTheWholeListBack)
{
    const auto uids = Devices(3, false);
    auto& bar = Build();
    shell.current.set(uids[1]);
    ASSERT_TRUE(bar.footer->isVisible());
    // The words take no click: a click on them is the footer's.
    bool wordClicks = true, wordChildClicks = true;
    // Both flags start as true, so a false can only come from the call.
    bar.footer->text.getInterceptsMouseClicks(wordClicks, wordChildClicks);
    EXPECT_FALSE(wordClicks);
    const auto onWords = bar.footer->text.getBounds().getCentre();
    // getComponentAt gives the deepest component that accepts the point. Getting the footer itself
    // shows that neither the words nor anything inside them takes the click.
    EXPECT_EQ(bar.footer->getComponentAt(onWords), bar.footer.get());
    // The press alone does the work; no mouseUp follows.
    bar.footer->mouseDown(sidebarClick(*bar.footer, onWords));
    EXPECT_EQ(shell.current.get(), BaseSessionInfo::noDevice);
    EXPECT_FALSE(bar.footer->isVisible());
    EXPECT_EQ(bar.viewport.getBounds(), R(0, 0, 311, 600));
    int shown = 0;
    // isVisible reads the tile's own flag, so it works without a window on screen.
    for (auto* tile : bar.deviceList->GetTiles())
        shown += tile->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, 3);
}

// No receiver here has this uid. The list then shows no tile and the viewport keeps a single pixel
// of height, but the footer must still appear, or the user could not leave the choice.
TEST_F(Sidebar, AChosenDeviceWithoutATileStillOffersTheWayBack)
{
    const auto uids = Devices(3, false);
    auto& bar = Build();
    shell.current.set(UID(BaseSessionInfo::LumoTx, 4242));
    EXPECT_EQ(bar.viewport.getBounds(), R(0, 0, 311, 1));
    EXPECT_EQ(bar.footer->getBounds(), R(0, 520, 311, 80));
    // One is taken off the three devices for the choice, even though the choice is not among them.
    EXPECT_EQ(bar.footer->count.get(), 2);
    juce::ignoreUnused(uids);
}

// The chosen tile is served first and the footer gets the rest, up to 80: 150 - 91 leaves 59.
TEST_F(Sidebar, NarrowerThanAListTile)
{
    const auto uids = Devices(3, false);
    auto& bar = Build(200, 150);
    EXPECT_EQ(bar.viewport.getBounds(), R(0, 0, 200, 150));
    EXPECT_EQ(bar.deviceList->getWidth(), 311) << "the list keeps its width and is cut";
    shell.current.set(uids[0]);
    EXPECT_EQ(bar.viewport.getBounds(), R(0, 0, 200, 91));
    EXPECT_EQ(bar.footer->getBounds(), R(0, 91, 200, 59)) << "what is left, under 80";
    EXPECT_EQ(bar.footer->text.getX(), 72);

    // At 60 high even the 91-pixel tile does not fit, so nothing remains for the footer and its
    // height must stop at 0.
    bar.setBounds(0, 0, 200, 60);
    EXPECT_EQ(bar.viewport.getBounds(), R(0, 0, 200, 60)) << "the viewport takes it all";
    EXPECT_EQ(bar.footer->getHeight(), 0);
}

// The footer is tested without a panel, so the count is set by hand.
TEST_F(Sidebar, TheFootersFaceAndItsChevron)
{
    Property_Base<UID> current { UID(5, 1) };
    OtherDevices footer(current);
    footer.count.set(3);
    footer.setSize(311, 80);
    const auto image = snapshot(footer, "footer");
    EXPECT_TRUE(pixelIs(image, 5, 5, 0xffffffff, "footer")) << "white";
    EXPECT_TRUE(pixelIs(image, 52, 40, 0xff4a4a4a, "footer")) << "the count's circle";
    // The area is empty until the footer has been painted, so the snapshot above has to come
    // first.
    ASSERT_TRUE(footer.chevronArea.has_value());
    EXPECT_EQ(*footer.chevronArea, juce::Rectangle<float>(266.0f, 29.0f, 20.57f, 22.0f));
    // Mirrored about the footer's width, the chevron stands between x 24.43 and 45, pointing left.
    EXPECT_TRUE(pixelIs(image, 30, 40, 0xff4a4a4a, "footer", 40));
    // This point lies inside chevronArea as stored, x 266 to 286.57, yet stays white because the
    // drawing is mirrored.
    EXPECT_TRUE(pixelIs(image, 280, 40, 0xffffffff, "footer"));
    EXPECT_EQ(footer.text.findColour(juce::TextEditor::textColourId), juce::Colour(0xff4a4a4au));

    // At 250 wide the stored x of 266 lies beyond the right edge; the area is kept and not worked
    // out again.
    footer.setSize(250, 80);
    render(footer);
    EXPECT_EQ(*footer.chevronArea, juce::Rectangle<float>(266.0f, 29.0f, 20.57f, 22.0f)) << "fixed at the first paint";
    footer.count.set(1);
    EXPECT_EQ(footer.text.getText(), "other device connected");
}
