// The hosted USB device's name box, high-pass filter control and update warning.
#include "ui/videoconsole/audio/USBHostingPanels.h"

#include "support/PixelProbe.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

namespace usbHostingPanelsTest {

// The lookup is tried both ways: as a static call on bare ids, then through a panel whose
// `productId` drives its `name`.
TEST(USBHostingTypePanel, NamesTheProductsItKnows)
{
    struct Case
    {
        unsigned short pid;
        const char* name;
    };
    // Ids 42 and 46 share a name. 0, 11 and 65535, the top of unsigned short, are not known and
    // give an empty name.
    for (const auto& c : { Case { 10, "Tovra" }, Case { 42, "Lumo" }, Case { 46, "Lumo" }, Case { 74, "Casko USB" },
                           Case { 84, "Feldo 5th Gen" }, Case { 112, "Linvar" }, Case { 0, "" }, Case { 11, "" },
                           Case { 65535, "" } })
        EXPECT_EQ(USBHostingTypePanel::productName(c.pid), c.name) << c.pid;

    USBHostingTypePanel panel;
    // 88 goes in before 999 so that the unknown id has a name to clear.
    panel.productId.set(88);
    EXPECT_EQ(panel.name, "Skarn");
    // An unknown id names nothing.
    panel.productId.set(999);
    EXPECT_EQ(panel.name, "");
}

// Two flags fix the cycle: `is60Hz` makes the first step 60Hz instead of 75Hz, and `has150Hz` adds
// 150Hz before the return to OFF.
TEST(USBHostingHPFPanel, ClicksCycleThroughTheDevicesSettings)
{
    struct Case
    {
        const char* what;
        bool has150, is60;
        std::vector<const char*> shown; // after each click, from off
    };
    const Case cases[] = {
        { "three settings", true, false, { "75Hz", "150Hz", "OFF", "75Hz" } },
        { "60 Hz only", false, true, { "60Hz", "OFF", "60Hz", "OFF" } },
        { "75 Hz only", false, false, { "75Hz", "OFF", "75Hz" } },
        { "60 Hz and 150 Hz", true, true, { "60Hz", "150Hz", "OFF" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        USBHostingHPFPanel panel;
        panel.setSize(150, 22);
        panel.has150Hz.set(c.has150);
        panel.is60Hz.set(c.is60);
        EXPECT_EQ(panel.valueLabel.getText(), "OFF");
        EXPECT_FALSE(panel.toggle.getToggleState());
        for (const auto* want : c.shown)
        {
            panel.mouseDown(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f,
                                             0.0f, 0.0f, 0.0f, &panel, &panel, juce::Time(), {}, juce::Time(), 1, false));
            EXPECT_EQ(panel.valueLabel.getText(), want);
            EXPECT_EQ(panel.toggle.getToggleState(), juce::String(want) != "OFF");
        }
    }

    // The console's value is shown as it is.
    USBHostingHPFPanel panel;
    panel.filter.set(HighPassFiltrable::high);
    EXPECT_EQ(panel.valueLabel.getText(), "150Hz");
    // The toggle, too, keeps the state that `high` gave it.
    panel.filter.set(static_cast<HighPassFiltrable>(7));
    EXPECT_EQ(panel.valueLabel.getText(), "150Hz") << "an unknown value leaves the text";
    EXPECT_TRUE(panel.toggle.getToggleState());

    panel.setSize(150, 22);
    // The toggle is a square of the panel's height, 22. After gaps of 6, the name runs from 28 to
    // 57 and the value takes the rest, 63 + 87 = 150.
    EXPECT_EQ(panel.toggle.getBounds(), juce::Rectangle<int>(0, 0, 22, 22));
    EXPECT_EQ(panel.nameLabel.getBounds(), juce::Rectangle<int>(28, 0, 29, 22));
    EXPECT_EQ(panel.valueLabel.getBounds(), juce::Rectangle<int>(63, 0, 87, 22));
}

TEST(USBHostingPanels, SnapshotsAtTheirColours)
{
    FailureSnapshots shots;
    USBHostingTypePanel type;
    type.setSize(120, 30);
    type.productId.set(74);
    auto image = shots.take(type, "hosted type", juce::Colour(0xff171717u));
    EXPECT_TRUE(pixelIs(image, 4, 4, 0xff3a3a3a, "hosted type"));

    // The warning hides everything beneath it.
    USBHostUpdateRequiredOverlay overlay;
    overlay.setSize(400, 300);
    EXPECT_TRUE(overlay.isOpaque());
    // Red differs from the expected colour, so a spot left unpainted near either corner would
    // show. JUCE skips what lies behind an opaque component, which must therefore fill its whole
    // area.
    image = shots.take(overlay, "update required", juce::Colours::red);
    EXPECT_TRUE(pixelIs(image, 2, 2, 0xff171717, "update required"));
    EXPECT_TRUE(pixelIs(image, 398, 298, 0xff171717, "update required"));
    ASSERT_NE(overlay.icon, nullptr);
}

} // namespace usbHostingPanelsTest
