// The console reset warning on the console's tree: what each way out of it writes (only
// "Continue" asks for the reset, once, after the warning is hidden), the pages' accessibility
// flag while it is up, and its look.
#include "ui/console/ResetTreeDevicePop.h"

#include "support/PageRig.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

namespace resetWarningTests {

// Counts the console's changes of SYSTEM/updateResetDeviceRequested and whether the warning was
// up when each arrived.
struct RequestWatch : juce::ValueTree::Listener
{
    // A listener belongs to the ValueTree object it was added to, not to the data behind it, so
    // the member itself registers and unregisters; adding to the passed-in copy would end with the
    // constructor.
    RequestWatch(juce::ValueTree s, ResetTreeDevicePop& p) : state(std::move(s)), popup(p) { state.addListener(this); }
    ~RequestWatch() override { state.removeListener(this); }
    void valueTreePropertyChanged(juce::ValueTree& node, const juce::Identifier& property) override
    {
        // Changes in child nodes also reach a listener on the root, so the console's other nodes
        // and properties are dropped here.
        if (node.getType() != juce::Identifier("SYSTEM") || property != juce::Identifier("updateResetDeviceRequested"))
            return;
        // Only a change to true is a request; a fall back to false is not counted.
        if ((bool) node[property])
        {
            ++requests;
            if (popup.isVisible())
                ++whileShown;
        }
    }
    juce::ValueTree state;
    ResetTreeDevicePop& popup;
    int requests = 0, whileShown = 0;
};

// The members' order matters: update binds to the sync client of rig's session, popup is built
// from accessible and update, and watch, built last, is destroyed first, while the popup and the
// tree it refers to still exist.
struct WarningRig
{
    WarningRig()
    {
        // The value starts as a real false, so a later true is a change that the watch hears;
        // adding the node is itself no property change.
        rig.console.state.appendChild(juce::ValueTree("SYSTEM").setProperty("updateResetDeviceRequested", false, nullptr),
                                      nullptr);
        // The result is kept for the tests to check, because a gtest ASSERT cannot be used in a
        // constructor.
        synced = rig.syncConsole();
        // The layout test counts on this size: it puts the middle at (600, 324), as 649 / 2 rounds
        // down.
        popup.setSize(1200, 649);
    }
    juce::var consoleRequest() { return rig.console.state.getChildWithName("SYSTEM")["updateResetDeviceRequested"]; }

    PageRig rig;
    bool synced = false;
    SvSyncTypes::SystemUpdate update { *rig.session->syncClient };
    Property_Base<bool> accessible { true };
    ResetTreeDevicePop popup { accessible, update };
    RequestWatch watch { rig.console.state, popup };
};

} // namespace resetWarningTests

using namespace resetWarningTests;

TEST(ResetWarning, OnlyContinueAsksTheConsoleToResetOnceAfterTheWarningIsHidden)
{
    struct Case
    {
        const char* way;
        std::function<void(ResetTreeDevicePop&)> leave;
        int requests;
    };
    const Case cases[] = {
        { "Cancel", [](ResetTreeDevicePop& p) { p.getContent().cancelButton->triggerClick(); }, 0 },
        { "Escape", [](ResetTreeDevicePop& p) { static_cast<juce::Component&>(p).keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)); }, 0 },
        { "the close button", [](ResetTreeDevicePop& p) { p.closeButtonPressed(); }, 0 },
        { "the request to hide", [](ResetTreeDevicePop& p) { p.showSignal(false); }, 0 },
        { "Continue", [](ResetTreeDevicePop& p) { p.getContent().continueButton->triggerClick(); }, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.way);
        WarningRig w;
        ASSERT_TRUE(w.synced);
        EXPECT_FALSE(w.popup.isVisible());

        w.popup.showSignal(true);
        EXPECT_TRUE(w.popup.isVisible());
        EXPECT_FALSE(w.accessible.get());
        w.popup.showSignal(true);
        EXPECT_TRUE(w.popup.isVisible()) << "asked twice, still up";
        EXPECT_FALSE(w.accessible.get());

        // Traffic still under way from the start and from showing the warning is let through
        // first, so that it is not counted as coming from the way out.
        pumpMessages(20);
        const int messagesBefore = w.rig.console.messagesFromApp();
        c.leave(w.popup);
        pumpMessages(5); // a click's action runs at once, the write later on the message loop
        EXPECT_FALSE(w.popup.isVisible());
        EXPECT_TRUE(w.accessible.get());
        if (c.requests > 0)
        {
            ASSERT_TRUE(pumpUntil([&] { return (bool) w.consoleRequest(); })) << "the request never reached the console";
            EXPECT_TRUE(w.update.updateResetDeviceRequested.get());
        }
        // Whatever else is on its way to the console arrives before this mark.
        w.rig.console.sendFullSync();
        pumpMessages(20);
        EXPECT_EQ(w.watch.requests, c.requests);
        EXPECT_EQ(w.watch.whileShown, 0) << "the request came while the warning was up";
        EXPECT_EQ((bool) w.consoleRequest(), c.requests > 0);
        if (c.requests == 0)
        {
            // Stricter than the value still being false: no message of whatever kind may leave the
            // app. Continue is left out, since its request is itself a message.
            EXPECT_EQ(w.rig.console.messagesFromApp(), messagesBefore) << "the console heard from the warning";
        }
    }
}

TEST(ResetWarning, HidingWhatIsHiddenLeavesTheFlagAlone)
{
    WarningRig w;
    int changes = 0;
    sigslot::scoped_connection counted = w.accessible.changed.connect([&](bool) { ++changes; });
    w.popup.showSignal(false);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(w.accessible.get());
    // JUCE passes a key on to other components when keyPressed returns false.
    EXPECT_FALSE(static_cast<juce::Component&>(w.popup).keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)))
        << "a hidden warning leaves Escape to others";
}

TEST(ResetWarning, TextsLayoutAndLook)
{
    WarningRig w;
    w.popup.showSignal(true);
    auto& box = w.popup.getContent();
    EXPECT_EQ(box.title.getText(), "Warning");
    EXPECT_EQ(box.message.getText(), "This will clear all mixer settings, ZOPPA Pads and\nunit configurations.");
    EXPECT_TRUE(box.message.isReadOnly());
    EXPECT_EQ(box.continueButton->label.getText(), "Continue");
    EXPECT_EQ(box.cancelButton->label.getText(), "Cancel");
    EXPECT_EQ(box.continueButton->getDescription(), "Continue");
    EXPECT_EQ(box.cancelButton->getDescription(), "Cancel");
    EXPECT_FALSE(box.continueButton->label.isAccessible());
    EXPECT_EQ(w.popup.getCloseButton(), nullptr) << "the box's buttons are the only ones";

    // 469 / 2 is 234 in whole pixels, so the box starts at (600 - 234, 324 - 103) = (366, 221).
    const auto boxBounds = juce::Rectangle<int>(469, 206).withCentre({ 600, 324 });
    EXPECT_EQ(box.getBounds(), boxBounds);
    EXPECT_EQ(box.title.getBounds(), juce::Rectangle<int>(0, 30, 469, 30));
    // The buttons stand 3 pixels either side of 234 and end 30 above the bottom: Continue covers x
    // 73 to 231, Cancel 237 to 395, both from y 139, where the message, 79 high from y 60, ends.
    EXPECT_EQ(box.continueButton->getBounds(), juce::Rectangle<int>(234 - 3 - 158, 206 - 30 - 37, 158, 37));
    EXPECT_EQ(box.cancelButton->getBounds(), juce::Rectangle<int>(234 + 3, 206 - 30 - 37, 158, 37));
    EXPECT_EQ(box.message.getBounds(), juce::Rectangle<int>(0, 60, 469, 206 - 30 - 37 - 60));

    // The white behind the popup is what the veil's expected grey rests on: half-transparent black
    // over white gives 7f per channel.
    const auto image = w.rig.snapshot(w.popup, "reset-warning", juce::Colours::white);
    // A button's bounds count from the box, the image's pixels from the popup, so the box's corner
    // is added: Continue's probe is (73 + 366 + 6, 139 + 221 + 6) = (445, 366).
    const auto at = [&](juce::Component& c, int dx, int dy) {
        return c.getBounds().getTopLeft() + boxBounds.getTopLeft() + juce::Point<int>(dx, dy);
    };
    EXPECT_TRUE(pixelIs(image, 5, 5, 0xff7f7f7fu, "reset-warning", 2)) << "the half-dark veil";
    EXPECT_TRUE(pixelIs(image, boxBounds.getCentreX(), boxBounds.getY() + 2, 0xff252525u, "reset-warning", 2))
        << "the box's top";
    EXPECT_TRUE(pixelIs(image, boxBounds.getX() + 20, boxBounds.getBottom() - 2,
                        juce::Colour(0xff252525u).darker(0.4f).getARGB(), "reset-warning", 2))
        << "the box's bottom";
    const auto continueAt = at(*box.continueButton, 6, 6), cancelAt = at(*box.cancelButton, 6, 6);
    EXPECT_TRUE(pixelIs(image, continueAt.x, continueAt.y, 0xffffffffu, "reset-warning", 1)) << "Continue is white";
    EXPECT_TRUE(pixelIs(image, cancelAt.x, cancelAt.y, 0xff747474u, "reset-warning", 1)) << "Cancel is grey";
}
