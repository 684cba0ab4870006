// The haptics and REC button pages on the console's tree: which choice the console's value
// lights (values the page does not know light none and are left as they are), what each click
// writes, the announcements of the haptics page while it is on show, and the look at the
// places and colours the pages are drawn with.
#include "ui/console/config/HapticsConfig.h"
#include "ui/console/config/RecButtonConfig.h"

#include "support/PageRig.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

namespace displayChoiceTests {

// Each test puts a "SYSTEM" node into a console's tree, syncs it, and builds a haptics or REC
// button page on the synced client. Values then travel both ways: a change at the console has to
// light the matching choice, and a click has to arrive in the console's node. Both need messages
// to run, so a test pumps until the far end shows the value before it checks the page. The layout
// tests set a size first and then compare areas and pixels.
struct SystemRig
{
    explicit SystemRig(juce::ValueTree system)
    {
        rig.console.state.appendChild(system, nullptr);
        synced = rig.syncConsole();
    }
    // A property the node lacks comes back as a void var, which reads as 0 when cast to int; a
    // test that waits for 0 should therefore start from a node that has the property.
    juce::var consoleValue(const char* name) { return rig.console.state.getChildWithName("SYSTEM")[name]; }
    // Changes the tree at the console's end, so the page learns of it only while messages are
    // pumped.
    void consoleSets(const char* name, int v) { rig.console.state.getChildWithName("SYSTEM").setProperty(name, v, nullptr); }

    PageRig rig;
    bool synced = false;
};

// Makes a new node on each call: a ValueTree can have only one parent, and SystemRig appends the
// node to its own console's state.
juce::ValueTree systemWith(const char* name, int value)
{
    return juce::ValueTree("SYSTEM").setProperty(name, value, nullptr);
}

// Whether some pixel of `area` has colour `argb` (each channel within `tolerance`).
bool somePixelIs(const juce::Image& image, juce::Rectangle<int> area, juce::uint32 argb, int tolerance)
{
    const juce::Colour want(argb);
    const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::readOnly);
    // The area is clipped to the image, so a part outside is skipped, and an area wholly outside
    // or empty gives false. Alpha is not compared.
    for (int y = std::max(0, area.getY()); y < std::min(image.getHeight(), area.getBottom()); ++y)
        for (int x = std::max(0, area.getX()); x < std::min(image.getWidth(), area.getRight()); ++x)
        {
            const auto c = pixels.getPixelColour(x, y);
            if (std::abs(c.getRed() - want.getRed()) <= tolerance && std::abs(c.getGreen() - want.getGreen()) <= tolerance
                && std::abs(c.getBlue() - want.getBlue()) <= tolerance)
                return true;
        }
    return false;
}

} // namespace displayChoiceTests

using namespace displayChoiceTests;

// ---- Haptics ------------------------------------------------------------------------------------

TEST(HapticsPage, TheConsolesValueLightsItsColumnAndAnUnknownOneNone)
{
    struct Case
    {
        int value;
        int lit; // -1: none
    };
    // 3, -1 and 255 are outside the three choices. An unknown value must neither be rounded to a
    // near choice nor fall back to 0.
    const Case cases[] = { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, -1 }, { -1, -1 }, { 255, -1 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        // A new rig for each value means the setting is there before the page is built, so this
        // checks what the page reads at its start and not how it follows a change.
        SystemRig s(systemWith("systemHapticSetting", c.value));
        ASSERT_TRUE(s.synced);
        HapticsConfig page(*s.rig.session->syncClient);
        for (int v = 0; v < 3; ++v)
        {
            EXPECT_EQ(page.buttonOf(v)->active, v == c.lit) << v;
            EXPECT_EQ(page.captionColours[(size_t) v].getARGB(), v == c.lit ? 0xffffffffu : 0xff5f5f5fu) << v;
        }
        // Gives a write made while the page was built the time to reach the console, where it
        // would show as a changed value.
        pumpMessages(20);
        EXPECT_EQ((int) s.consoleValue("systemHapticSetting"), c.value) << "the page wrote over the console's value";
    }
}

TEST(HapticsPage, AConsoleWithoutTheSettingShowsNoFeedback)
{
    // The node exists but holds only the other page's setting. A missing value counts as 0, "No
    // Haptic Feedback", unlike an unknown one, which lights nothing.
    SystemRig s(systemWith("systemRecButtonSetting", 1));
    ASSERT_TRUE(s.synced);
    HapticsConfig page(*s.rig.session->syncClient);
    EXPECT_TRUE(page.offButton->active);
    EXPECT_FALSE(page.onHoldButton->active);
    EXPECT_FALSE(page.alwaysOnButton->active);
}

TEST(HapticsPage, EachButtonWritesItsValueAndTheConsolesAnswerLightsIt)
{
    SystemRig s(systemWith("systemHapticSetting", 0));
    ASSERT_TRUE(s.synced);
    HapticsConfig page(*s.rig.session->syncClient);
    page.setSize(760, 447);
    struct Case
    {
        DeviceConfigButton* button;
        int value;
        const char* description;
    };
    // The console starts at 0, so the first click goes to the far choice, and the last row checks
    // that 0 can be written again after other values.
    const Case cases[] = {
        { page.alwaysOnButton.get(), 2, "Haptic\nFeedback\nAlways On" },
        { page.onHoldButton.get(), 1, "Haptic\nFeedback\nOn Hold" },
        { page.onHoldButton.get(), 1, "Haptic\nFeedback\nOn Hold" }, // the lit one again: the same value
        { page.offButton.get(), 0, "No\nHaptic\nFeedback" },
    };
    for (const auto& c : cases)
    {
        c.button->triggerClick();
        ASSERT_TRUE(pumpUntil([&] { return (int) s.consoleValue("systemHapticSetting") == c.value; })) << c.value;
        // The console already holds the value here, so the button must be lit by then, and must
        // stay lit when it is clicked a second time.
        EXPECT_TRUE(c.button->active) << c.value;
        EXPECT_EQ(c.button->getDescription(), c.description);
    }
}

TEST(HapticsPage, AnnouncesTheConsolesChoiceOnlyWhileShowing)
{
    SystemRig s(systemWith("systemHapticSetting", 0));
    ASSERT_TRUE(s.synced);
    HapticsConfig page(*s.rig.session->syncClient);
    page.setSize(760, 447);

    // The page has no window yet, so it follows the value and lights the button but has to stay
    // silent.
    s.consoleSets("systemHapticSetting", 2);
    ASSERT_TRUE(pumpUntil([&] { return page.alwaysOnButton->active; }));
    EXPECT_TRUE(s.rig.announcer->said.empty()) << "not showing";

    // A component counts as showing only when it is visible and has a window, so both calls are
    // needed before the announcements start.
    page.addToDesktop(0);
    page.setVisible(true);
    s.consoleSets("systemHapticSetting", 1);
    ASSERT_TRUE(pumpUntil([&] { return page.onHoldButton->active; }));
    // 7 puts out the lit button without lighting another, so there is no choice to announce.
    s.consoleSets("systemHapticSetting", 7);
    ASSERT_TRUE(pumpUntil([&] { return ! page.onHoldButton->active; }));
    page.offButton->triggerClick();
    ASSERT_TRUE(pumpUntil([&] { return page.offButton->active; }));
    // The page is hidden before the next change; it still follows the console, but says nothing.
    page.setVisible(false);
    s.consoleSets("systemHapticSetting", 2);
    ASSERT_TRUE(pumpUntil([&] { return page.alwaysOnButton->active; }));
    page.removeFromDesktop();

    std::vector<juce::String> said;
    for (const auto& a : s.rig.announcer->said)
    {
        said.push_back(a.text);
        EXPECT_EQ(a.priority, platform::Announcer::Priority::medium);
    }
    // Five changes leave two announcements: 1 set at the console and 0 from the click. The two
    // changes to 2 came while the page was not showing, and 7 names no choice.
    EXPECT_EQ(said, (std::vector<juce::String> { "Haptic\nFeedback\nOn Hold selected", "No\nHaptic\nFeedback selected" }));
}

TEST(HapticsPage, LayoutAndLook)
{
    SystemRig s(systemWith("systemHapticSetting", 1));
    ASSERT_TRUE(s.synced);
    HapticsConfig page(*s.rig.session->syncClient);
    page.setSize(760, 447);
    // A quarter of the width of 760; the three columns stand at 190, 380 and 570.
    const int q = 190;
    for (int i = 0; i < 3; ++i)
    {
        const int x = (i + 1) * q;
        // The button's centre is 2 to the right of its column's line: for the first, 190 + 2 - 31
        // = 161 is the left edge of a 62 wide button.
        EXPECT_EQ(page.buttonOf(i)->getBounds(), juce::Rectangle<int>(x + 2 - 31, 219, 62, 62)) << i;
        EXPECT_EQ(page.captionAreas[(size_t) i], juce::Rectangle<int>(x - 55, 301, 120, 100)) << i;
        EXPECT_EQ(page.handCentres[(size_t) i], juce::Point<int>(x, 139)) << i;
    }
    // There are only two arcs, so index 0 belongs to the second column and index 1 to the third.
    EXPECT_EQ(page.arcCentres[0], juce::Point<int>(2 * q - 12, 94));
    EXPECT_EQ(page.arcCentres[1], juce::Point<int>(3 * q - 12, 94));
    EXPECT_EQ(page.clockCentre, juce::Point<int>(2 * q + 30, 102));

    const auto image = s.rig.snapshot(page, "haptics");
    // The lit choice's ring is white at its top, the others' black; captions white and grey.
    EXPECT_TRUE(pixelIs(image, 2 * q + 2, 220, 0xffffffffu, "haptics", 8));
    // x 192 is the first button's centre line, and y 220 is one row below its top edge at 219, so
    // the point lies on the ring.
    EXPECT_TRUE(pixelIs(image, q + 2, 220, 0xff000000u, "haptics", 8));
    EXPECT_TRUE(somePixelIs(image, page.captionAreas[1], 0xffffffffu, 8));
    // In a check that must not match, a wide tolerance is the stricter one: nothing even within 40
    // of white may appear, and the grey 0x5f is still far from that.
    EXPECT_FALSE(somePixelIs(image, page.captionAreas[0], 0xffffffffu, 40));
    EXPECT_TRUE(somePixelIs(image, page.captionAreas[0], 0xff5f5f5fu, 8));
    // The pictures: a white hand in each column, blue arcs over the right two, the yellow clock.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(somePixelIs(image, juce::Rectangle<int>(69, 102).withCentre(page.handCentres[(size_t) i]), 0xffffffffu, 8)) << i;
    // The first column has no arc centre to ask for, so the place is worked out as the others are,
    // 12 to the left of the column's line.
    EXPECT_FALSE(somePixelIs(image, juce::Rectangle<int>(40, 32).withCentre({ q - 12, 94 }), 0xff0085ffu, 8));
    EXPECT_TRUE(somePixelIs(image, juce::Rectangle<int>(40, 32).withCentre(page.arcCentres[0]), 0xff0085ffu, 8));
    EXPECT_TRUE(somePixelIs(image, juce::Rectangle<int>(40, 32).withCentre(page.arcCentres[1]), 0xff0085ffu, 8));
    EXPECT_TRUE(somePixelIs(image, juce::Rectangle<int>(32, 32).withCentre(page.clockCentre), 0xffffd90fu, 8));
}

// ---- REC button ---------------------------------------------------------------------------------

TEST(RecButtonPage, TheConsolesValueLightsItsColumnAndAnUnknownOneNeither)
{
    struct Case
    {
        int value;
        bool stop, pause;
    };
    // The numbers run against the columns: 1 is the left choice, Press to Stop, and 0 the right
    // one, Press to Pause.
    const Case cases[] = { { 1, true, false }, { 0, false, true }, { 2, false, false }, { -1, false, false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        SystemRig s(systemWith("systemRecButtonSetting", c.value));
        SvSyncTypes::MiscSystem system { *s.rig.session->syncClient };
        ASSERT_TRUE(s.synced);
        RecButtonConfig page(system);
        EXPECT_EQ(page.stopButton->active, c.stop);
        EXPECT_EQ(page.pauseButton->active, c.pause);
        const auto white = 0xffffffffu, grey = 0xff5f5f5fu;
        // The heading is a Label with a colour of its own, while the explanation uses the page's
        // colour member; both have to change with the choice.
        EXPECT_EQ(page.stopTextColour.getARGB(), c.stop ? white : grey);
        EXPECT_EQ(page.pauseTextColour.getARGB(), c.pause ? white : grey);
        EXPECT_EQ(page.stopLabel.findColour(juce::Label::textColourId).getARGB(), c.stop ? white : grey);
        EXPECT_EQ(page.pauseLabel.findColour(juce::Label::textColourId).getARGB(), c.pause ? white : grey);
        pumpMessages(20);
        EXPECT_EQ((int) s.consoleValue("systemRecButtonSetting"), c.value) << "the page wrote over the console's value";
    }
}

TEST(RecButtonPage, TheChoiceButtonsAndTheirPanelsWriteTheirValue)
{
    // 2 lights neither choice, so the first click has to change the console whichever value it
    // writes.
    SystemRig s(systemWith("systemRecButtonSetting", 2));
    SvSyncTypes::MiscSystem system { *s.rig.session->syncClient };
    ASSERT_TRUE(s.synced);
    RecButtonConfig page(system);
    page.setSize(760, 447);
    struct Case
    {
        const char* what;
        juce::Button* clicked;
        int value;
    };
    // The values alternate 0, 1, 0, 1, so no row can pass on what the one before it left at the
    // console.
    const Case cases[] = {
        { "the text of Press to Pause", page.pauseOverlay.get(), 0 },
        { "Press to Stop", page.stopButton.get(), 1 },
        { "Press to Pause", page.pauseButton.get(), 0 },
        { "the text of Press to Stop", page.stopOverlay.get(), 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.clicked->triggerClick();
        ASSERT_TRUE(pumpUntil([&] { return (int) s.consoleValue("systemRecButtonSetting") == c.value; }));
        EXPECT_EQ(page.stopButton->active, c.value == 1);
        EXPECT_EQ(page.pauseButton->active, c.value == 0);
    }
    // The description joins the heading and the explanation, so the button alone tells a screen
    // reader everything; the overlay and the label checked below stay out of its way.
    EXPECT_EQ(page.stopButton->getDescription(),
              "Press to Stop A single press will stop the recording. Pressing and holding will pause the recording.");
    EXPECT_EQ(page.pauseButton->getDescription(),
              "Press to Pause A single press will pause the recording. Pressing and holding will stop the recording.");
    EXPECT_FALSE(page.stopOverlay->isAccessible());
    EXPECT_FALSE(page.stopLabel.isAccessible());
}

TEST(RecButtonPage, LayoutAndLook)
{
    SystemRig s(systemWith("systemRecButtonSetting", 1));
    SvSyncTypes::MiscSystem system { *s.rig.session->syncClient };
    ASSERT_TRUE(s.synced);
    RecButtonConfig page(system);

    struct Case
    {
        int w, h;
        juce::Rectangle<int> stopBlock, pauseBlock, stopImage, stopButton, pauseLabel;
    };
    // Each half of the width centres a panel 252 wide: for 760, (380 - 252) / 2 = 64 and 380 + 64
    // = 444; for 600, 24 and 324. The picture and the button share the panel's centre line, x 190
    // in the first case. The button keeps its 62 by 62 even when the panel has no height.
    const Case cases[] = {
        // 65 free at the top and 40 at the bottom; the panels 211 high, the picture 129.
        { 760, 447, { 64, 196, 252, 211 }, { 444, 196, 252, 211 }, { 125, 65, 130, 129 }, { 159, 164, 62, 62 },
          { 444, 218, 252, 28 } },
        // Too low for the panels: they shrink to nothing.
        { 600, 100, { 24, 65, 252, 0 }, { 324, 65, 252, 0 }, { 85, 65, 130, 0 }, { 119, 34, 62, 62 },
          { 324, 65, 252, 0 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.h);
        page.setSize(c.w, c.h);
        EXPECT_EQ(page.stopBlock, c.stopBlock);
        EXPECT_EQ(page.pauseBlock, c.pauseBlock);
        // The overlay covers the whole panel, so a click anywhere on the text counts as a choice.
        EXPECT_EQ(page.stopOverlay->getBounds(), c.stopBlock);
        EXPECT_EQ(page.stopImageArea, c.stopImage);
        EXPECT_EQ(page.stopButton->getBounds(), c.stopButton);
        EXPECT_EQ(page.pauseLabel.getBounds(), c.pauseLabel);
    }

    // The last case left the page at 600 by 100, where the panels have no height to look at.
    page.setSize(760, 447);
    const auto image = s.rig.snapshot(page, "rec-button");
    // The panels: a grey rim round a face that darkens downwards.
    EXPECT_TRUE(pixelIs(image, 64 + 1, 196 + 100, 0xff414141u, "rec-button", 2));
    EXPECT_TRUE(pixelIs(image, 64 + 40, 196 + 3, 0xff2d2d2du, "rec-button", 2));
    // The panel ends at 196 + 211 = 407, so y 404 is near its foot, where the face has darkened
    // from 0x2d to 0x20.
    EXPECT_TRUE(pixelIs(image, 64 + 40, 196 + 208, 0xff202020u, "rec-button", 3));
    // The lit choice (Press to Stop) has the green ring; its explanation is white, the other grey.
    EXPECT_TRUE(somePixelIs(image, page.stopButton->getBounds().removeFromTop(4), 0xff07ff4du, 12));
    // The whole button is searched with a wide tolerance, so even a faint green ring on the unlit
    // choice would fail.
    EXPECT_FALSE(somePixelIs(image, page.pauseButton->getBounds(), 0xff07ff4du, 40));
    EXPECT_TRUE(somePixelIs(image, page.stopTextArea, 0xffffffffu, 8));
    EXPECT_FALSE(somePixelIs(image, page.pauseTextArea, 0xffffffffu, 40));
    EXPECT_TRUE(somePixelIs(image, page.pauseTextArea, 0xff5f5f5fu, 8));
    // The pictures: the red REC dot in each.
    EXPECT_TRUE(somePixelIs(image, page.stopImageArea, 0xffe41111u, 8));
    EXPECT_TRUE(somePixelIs(image, page.pauseImageArea, 0xffe41111u, 8));

    // The white explanation keeps 10 pixels from the panel's sides (its longest line ran into
    // the rim).
    int left = page.stopBlock.getRight(), right = page.stopBlock.getX();
    // The scan begins below the heading, so only the explanation is measured. Of what is drawn
    // there, only the white text passes a brightness of 0.6; the face and the rim are far darker.
    // `left` and `right` start at the opposite edges and close in on the text, so they stay
    // crossed if nothing bright is found.
    for (int y = page.stopLabel.getBottom(); y < page.stopBlock.getBottom(); ++y)
        for (int x = page.stopBlock.getX(); x < page.stopBlock.getRight(); ++x)
            if (image.getPixelAt(x, y).getBrightness() > 0.6f)
            {
                left = std::min(left, x);
                // `right` is one past the last bright pixel, as getRight is for a rectangle, so
                // both margins are counted the same way.
                right = std::max(right, x + 1);
            }
    ASSERT_LT(left, right) << "no explanation drawn";
    // With the panel from 64 to 316, the text has to stay within 74 and 306.
    EXPECT_GE(left - page.stopBlock.getX(), 10);
    EXPECT_GE(page.stopBlock.getRight() - right, 10);
}
