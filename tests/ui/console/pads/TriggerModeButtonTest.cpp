// The "Momentary" / "Latching" button: its text by mode, its two fills, and that it leaves its
// state to the owning page.
#include "ui/console/pads/TriggerModeButton.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

namespace {

// Calls paintButton directly, neither highlighted nor pressed, so the picture holds what the
// button itself draws and not its child label. The image starts out transparent, so a pixel the
// button leaves alone keeps alpha 0. The button must have a size before this is called.
juce::Image paintedTrigger(TriggerModeButton& b)
{
    juce::Image image(juce::Image::ARGB, b.getWidth(), b.getHeight(), true);
    juce::Graphics g(image);
    b.paintButton(g, false, false);
    return image;
}

// A gradient's end rows lie within a step of its end colours.
bool closeTo(juce::Colour a, juce::Colour b)
{
    // The channel values widen to int before the subtraction, so a difference may go negative and
    // std::abs sees the true distance. Alpha gets no tolerance.
    return std::abs(a.getRed() - b.getRed()) <= 2 && std::abs(a.getGreen() - b.getGreen()) <= 2
           && std::abs(a.getBlue() - b.getBlue()) <= 2 && a.getAlpha() == b.getAlpha();
}

TEST(TriggerModeButton, TextAndDescriptionByMode)
{
    // Modes 2 and -1 stand for values outside the two known ones: they give an empty text, not a
    // fallback to either name.
    const std::vector<std::pair<int, juce::String>> cases {
        { 0, "Momentary" }, { 1, "Latching" }, { 2, "" }, { -1, "" },
    };
    for (const auto& [mode, text] : cases)
    {
        TriggerModeButton b(mode);
        EXPECT_EQ(b.label.getText(), text) << mode;
        EXPECT_EQ(b.getDescription(), text) << mode;
        EXPECT_FALSE(b.selected);
        // The label never takes a click or a focus from the button, nor reads itself out.
        EXPECT_FALSE(b.label.isAccessible());
        // Both flags start true, so the false expected below can come only from the label.
        bool self = true, children = true;
        b.label.getInterceptsMouseClicks(self, children);
        EXPECT_FALSE(self || children);
        EXPECT_FALSE(b.label.isEditable());
        EXPECT_EQ(b.label.getJustificationType(), juce::Justification::centred);
        EXPECT_FLOAT_EQ(b.label.getFont().getHeightInPoints(), 15.0f);
    }
}

TEST(TriggerModeButton, FillFollowsSelectedWithRoundedCorners)
{
    struct Case
    {
        bool selected;
        juce::Colour top, bottom;
    };
    // Top and bottom of the vertical gradient: 111 brightened by 0.4, or 112 darkened by 0.4.
    const std::vector<Case> cases {
        { false, juce::Colour(0xff2d2d2du), juce::Colour(0xff696969u) },
        { true, juce::Colour(0xffddddddu), juce::Colour(0xff9d9d9du) },
    };
    for (const auto& c : cases)
    {
        TriggerModeButton b(0);
        // A height of 101 gives an exact middle row, 50, between the end rows 0 and 100. Column 60
        // is half the width, well away from the rounded corners.
        b.setSize(120, 101);
        b.selected = c.selected;
        const auto image = paintedTrigger(b);
        EXPECT_TRUE(closeTo(image.getPixelAt(60, 0), c.top)) << c.selected;
        EXPECT_TRUE(closeTo(image.getPixelAt(60, 100), c.bottom)) << c.selected;
        const auto middle = image.getPixelAt(60, 50);
        // Halfway down, the red channel is the mean of both ends: (45 + 105) / 2 = 75 unselected,
        // (221 + 157) / 2 = 189 selected. A flat or two-band fill would miss it.
        EXPECT_NEAR(middle.getRed(), (c.top.getRed() + c.bottom.getRed()) / 2, 2) << c.selected;
        EXPECT_EQ(image.getPixelAt(0, 0).getAlpha(), 0) << "the corner is rounded";
        EXPECT_EQ(image.getPixelAt(0, 50).getAlpha(), 0xff);
    }
}

TEST(TriggerModeButton, ClickLeavesTheStateToItsOwner)
{
    struct Counter : juce::Button::Listener
    {
        int clicks = 0;
        void buttonClicked(juce::Button*) override { ++clicks; }
    } owner;
    TriggerModeButton b(1);
    b.setSize(100, 30);
    b.addListener(&owner);
    // The pixel is taken before the click, as the reference for the unchanged fill below.
    const auto before = paintedTrigger(b).getPixelAt(50, 0);
    b.triggerClick();
    EXPECT_TRUE(tessiv::test::pumpUntil([&] { return owner.clicks == 1; }));
    // The wait above ends at the first click; this further pump lets a second one show up before
    // the count is checked.
    tessiv::test::pumpMessages();
    EXPECT_EQ(owner.clicks, 1);
    EXPECT_FALSE(b.selected);
    EXPECT_FALSE(b.getToggleState());
    EXPECT_EQ(paintedTrigger(b).getPixelAt(50, 0), before);
    b.removeListener(&owner);
}

TEST(TriggerModeButton, LabelFillsTheButton)
{
    TriggerModeButton b(0);
    // The second size shows that the label is laid out again on a resize, not just the first time.
    for (const auto& size : { juce::Point<int>(90, 30), juce::Point<int>(200, 44) })
    {
        b.setSize(size.x, size.y);
        EXPECT_EQ(b.label.getBounds(), b.getLocalBounds());
    }
    EXPECT_TRUE(b.label.isVisible());
    EXPECT_EQ(b.label.getParentComponent(), &b);
}

} // namespace
