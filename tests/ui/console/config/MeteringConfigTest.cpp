// The metering page on the console's tree: the style the console holds, a value neither button
// stands for, a console without the property, and what a click writes.
#include "ui/console/config/MeteringConfig.h"

#include "support/PageRig.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

namespace meteringTests {

// A test checks `synced` before it builds a page on the session's client, and declares the rig
// before the page, so the page is destroyed while the client still exists.
struct MeteringRig
{
    explicit MeteringRig(juce::ValueTree gui)
    {
        // The node has to be on the tree before the sync, as the page reads its first value from
        // what the client then holds.
        rig.console.state.appendChild(gui, nullptr);
        synced = rig.syncConsole();
    }
    // Reads the console's own tree, not the client's copy, so a test sees what really arrived
    // there. A missing node or property gives a void var, not 0.
    juce::var consoleMetering() { return rig.console.state.getChildWithName("GUI")["metering"]; }

    PageRig rig;
    bool synced = false;
};

} // namespace meteringTests

using namespace meteringTests;

TEST(MeteringPage, TheConsolesStyleIsSelected)
{
    struct Case
    {
        int value;
        bool defaultSelected, broadcastSelected;
    };
    // 2 and -1 lie just outside the two known styles; for them neither button may claim the
    // selection.
    const Case cases[] = { { 0, true, false }, { 1, false, true }, { 2, false, false }, { -1, false, false } };
    for (const auto& c : cases)
    {
        MeteringRig m(juce::ValueTree("GUI").setProperty("metering", c.value, nullptr));
        ASSERT_TRUE(m.synced);
        MeteringConfig page(*m.rig.session->syncClient);
        EXPECT_EQ(page.defaultButton->selected, c.defaultSelected) << c.value;
        EXPECT_EQ(page.broadcastButton->selected, c.broadcastSelected) << c.value;
        // 0x66 of 0xff is 102 of 255, so the text of an unselected button is drawn at 40 percent.
        EXPECT_EQ(page.defaultButton->textColour.getAlpha(), c.defaultSelected ? 0xff : 0x66) << c.value;
    }
}

TEST(MeteringPage, AConsoleWithoutTheStyleGetsTheDefault)
{
    // The GUI node is there with another property, so the metering value alone is missing.
    MeteringRig m(juce::ValueTree("GUI").setProperty("screenBrightness", 100, nullptr));
    ASSERT_TRUE(m.synced);
    MeteringConfig page(*m.rig.session->syncClient);
    EXPECT_TRUE(page.defaultButton->selected);
    // The void check carries the proof that something was written: a void var converts to 0, so
    // the comparison below would pass on its own even if the page had sent nothing.
    ASSERT_TRUE(pumpUntil([&] { return ! m.consoleMetering().isVoid(); }));
    EXPECT_EQ((int) m.consoleMetering(), 0);
}

TEST(MeteringPage, AClickWritesTheStyleAndTheConsolesAnswerSelectsIt)
{
    MeteringRig m(juce::ValueTree("GUI").setProperty("metering", 0, nullptr));
    ASSERT_TRUE(m.synced);
    MeteringConfig page(*m.rig.session->syncClient);
    page.setSize(600, 400);

    page.broadcastButton->triggerClick();
    // triggerClick only posts the click, so messages have to run before the page reacts and the
    // write reaches the console.
    ASSERT_TRUE(pumpUntil([&] { return (int) m.consoleMetering() == 1; }));
    EXPECT_TRUE(page.broadcastButton->selected);
    EXPECT_FALSE(page.defaultButton->selected);

    EXPECT_EQ(page.defaultButton->getDescription(),
              "Default metering. Level meters will include markers at regular intervals and will indicate unity level.");
    // Two columns of 200 centred in 600 leave 100 at either side; below the top 81 pixels, 319
    // remain of the height of 400.
    EXPECT_EQ(page.defaultButton->getBounds(), juce::Rectangle<int>(100, 81, 200, 319));
    EXPECT_EQ(page.broadcastButton->getBounds(), juce::Rectangle<int>(300, 81, 200, 319));
    // In the button's own coordinates: 25 + 150 + 25 fills the width of 200, and 160 + 159 ends at
    // the bottom edge, 319.
    EXPECT_EQ(page.broadcastButton->textArea, juce::Rectangle<int>(25, 160, 150, 159));

    // The picture of the selected style at full strength, the other's dimmed.
    const auto image = m.rig.snapshot(page, "metering");
    EXPECT_TRUE(pixelIs(image, 300 + 100, 81 + 30 + 65, 0xff151515u, "metering", 1));
    // 0x08 is 8 and 0x15 is 21: 40 percent of 21 is 8.4, the same ratio as the text's 0x66 to
    // 0xff.
    EXPECT_TRUE(pixelIs(image, 100 + 100, 81 + 30 + 65, 0xff080808u, "metering", 1));
}
