// The audio setup page in a window of its own under openbox, driven with xdotool as a user
// would: a tile dragged onto a strip with real mouse events, a strip dragged onto another, and
// a link click confirmed with Return.
#include "support/OwnDisplay.h"
#include "support/XWindows.h"

#include "AudioSetupRig.h"

using namespace tessiv::test;

namespace {

juce::Point<int> centreOnScreen(juce::Component& c) { return c.getScreenBounds().getCentre(); }

} // namespace

TEST(AudioSetupOnScreen, TilesAndStripsAreDraggedAndALinkIsConfirmedWithReturn)
{
    if (! runOnOwnDisplay(true))
        return;
    AudioSetupRig setup;
    setup.build({ 0, 0, 1000, 700 });
    auto& page = *setup.page;
    // The page is a window of its own, as the application's settings host would show it.
    page.setTopLeftPosition(20, 20);
    page.addToDesktop(juce::ComponentPeer::windowAppearsOnTaskbar);
    page.setVisible(true);
    auto& window = page;
    XWindows x;
    ASSERT_TRUE(x.xdotool.isNotEmpty()) << "xdotool (scripts/packages.txt)";
    ASSERT_TRUE(x.settled(window));

    // The dragged picture is gone at the drop: when the strip hears it, no fade of the picture
    // is left for a later timer (under load it stayed over the strip's icon).
    std::vector<bool> fadingAtDrop;
    const auto watchDrops = [&](int strip) {
        return page.strips[(size_t) strip]->dropTarget.hover.changed.connect([&](bool on) {
            if (! on)
                fadingAtDrop.push_back(juce::Desktop::getInstance().getAnimator().isAnimating());
        });
    };
    sigslot::scoped_connection drops3 = watchDrops(3), drops5 = watchDrops(5);

    // "Chat" onto strip 3 (channel index 3).
    auto* chat = page.sourceTile(8);
    ASSERT_NE(chat, nullptr);
    dragWithMouse(x, centreOnScreen(*chat->container), centreOnScreen(page.strips[3]->dropTarget));
    EXPECT_TRUE(setup.consoleHolds({ -1, -1, -1, 8, -1, -1, -1, -1, -1 }));
    ASSERT_FALSE(fadingAtDrop.empty());
    EXPECT_FALSE(fadingAtDrop.back()) << "the tile's picture still fades after the drop";

    // Strip 3 onto strip 5 exchanges the two channels.
    ASSERT_TRUE(pumpUntil([&] { return (int) page.channels[3]->channelInputSource.get() == 8; }));
    fadingAtDrop.clear();
    dragWithMouse(x, centreOnScreen(page.strips[3]->dropTarget), centreOnScreen(page.strips[5]->dropTarget));
    EXPECT_TRUE(setup.consoleHolds({ -1, -1, -1, -1, -1, 8, -1, -1, -1 }));
    ASSERT_FALSE(fadingAtDrop.empty());
    EXPECT_FALSE(fadingAtDrop.back()) << "the strip's picture still fades after the drop";

    // Input 1 on channel 0: linking inputs 1 and 2 asks, and Return re-assigns.
    setup.assign(0, 0);
    x.click(*page.linkButtons[0]);
    ASSERT_TRUE(pumpUntil([&] { return page.reassignDialog->isVisible(); }));
    x.press(window, "Return");
    EXPECT_TRUE(setup.consoleHolds({ 4, -1, -1, -1, -1, 8, -1, -1, -1 }));
    EXPECT_FALSE(page.reassignDialog->isVisible());

    // A press on the hint line below the tiles closes an open colour picker, as a press anywhere
    // else outside it does.
    x.click(page.strips[5]->pickerButton);
    ASSERT_TRUE(pumpUntil([&] { return page.colourPopup->isVisible(); })) << "the picker did not open";
    x.click(page.hintLabel);
    EXPECT_TRUE(pumpUntil([&] { return page.colourPickChannel.get() == -1; })) << "the hint line kept the picker open";
    EXPECT_FALSE(page.colourPopup->isVisible());

    page.removeFromDesktop();
}
