// The coloured icon button: its faces per state, the icon's inset, the hold-to-repeat timeline
// with the timers driven directly, and the recoloured state images.
#include "ui/kit/ColouredDrawableButton.h"

#include "support/PixelProbe.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

using tessiv::test::pixelIs;
using tessiv::test::render;

namespace {

std::unique_ptr<juce::Drawable> blackSquare()
{
    auto d = std::make_unique<juce::DrawablePath>();
    juce::Path p;
    p.addRectangle(0.0f, 0.0f, 10.0f, 10.0f);
    d->setPath(p);
    d->setFill(juce::Colours::black);
    return d;
}

juce::MouseEvent buttonEventAt(juce::Component& c, juce::Point<float> where)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    return juce::MouseEvent(source, where, juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c,
                            &c, juce::Time::getCurrentTime(), where, juce::Time::getCurrentTime(), 1, false);
}

} // namespace

TEST(ColouredDrawableButton, FacesByStateEnabledAndShape)
{
    ColouredDrawableButton button(ColouredDrawableButton::roundedRectangle);
    button.setSize(50, 50);
    button.fillColour = juce::Colour(0xff101010u);
    button.borderColour = juce::Colour(0x40ff0000u);
    button.offColour = juce::Colour(0x20203040u);
    button.onColour = juce::Colour(0xff00ff00u);

    // Both colours are drawn at the enabled alpha, whatever their own.
    auto image = tessiv::test::snapshot(button, "coloured-button-off");
    EXPECT_TRUE(pixelIs(image, 25, 25, 0xff203040, "coloured-button-off"));
    EXPECT_TRUE(pixelIs(image, 25, 0, 0xffff0000, "coloured-button-off")) << "the plate shows as a 1-pixel border";

    button.setToggleState(true, juce::dontSendNotification);
    image = render(button);
    EXPECT_TRUE(pixelIs(image, 25, 25, 0xff00ff00, "coloured-button-on"));

    // Pressed: the on colour with each channel x 0.71428573, truncated.
    juce::Image down(juce::Image::ARGB, 50, 50, true);
    {
        juce::Graphics g(down);
        button.paintButton(g, false, true);
    }
    EXPECT_TRUE(pixelIs(down, 25, 25, 0xff00b600, "coloured-button-down"));

    // Disabled (here by its parent): alpha 0x80 for plate and face. Without the fill, the
    // plate shows alone in the top row and the face alone once the plate is off.
    juce::Component parent;
    parent.addAndMakeVisible(button);
    parent.setEnabled(false);
    button.fillColour = juce::Colours::transparentBlack;
    const auto paintDisabled = [&] {
        juce::Image disabled(juce::Image::ARGB, 50, 50, true);
        juce::Graphics g(disabled);
        button.paintButton(g, false, false);
        return disabled;
    };
    EXPECT_EQ(paintDisabled().getPixelAt(25, 0).getAlpha(), 0x80) << "the plate";
    button.borderColour = juce::Colours::transparentBlack;
    EXPECT_EQ(paintDisabled().getPixelAt(25, 25).getAlpha(), 0x80) << "the face";
    parent.removeChildComponent(&button);

    // The face needs offColour: a visible onColour alone draws nothing of its own.
    ColouredDrawableButton onlyOn(ColouredDrawableButton::ellipse);
    onlyOn.setSize(40, 40);
    onlyOn.onColour = juce::Colour(0xffff0000u);
    onlyOn.setToggleState(true, juce::dontSendNotification);
    EXPECT_EQ(render(onlyOn, juce::Colours::transparentBlack).getPixelAt(20, 20).getAlpha(), 0);

    // Shapes: a rectangle fills its corners, an ellipse does not.
    ColouredDrawableButton rectangle(ColouredDrawableButton::rectangle), ellipse(ColouredDrawableButton::ellipse);
    for (auto* b : { &rectangle, &ellipse })
    {
        b->setSize(40, 40);
        b->offColour = juce::Colour(0xff0000ffu);
    }
    EXPECT_TRUE(pixelIs(render(rectangle), 0, 0, 0xff0000ff, "coloured-button-rectangle"));
    EXPECT_TRUE(pixelIs(render(ellipse), 0, 0, 0xff000000, "coloured-button-ellipse"));
}

TEST(ColouredDrawableButton, TheIconIsInsetByAShareOfTheLargerSide)
{
    ColouredDrawableButton button(0);
    auto icon = blackSquare();
    button.setImages(icon.get());
    button.setSize(80, 40);
    EXPECT_EQ(button.getEdgeIndent(), 10) << "0.125 x 80";
    button.imageIndentRatio.set(0.25f);
    EXPECT_EQ(button.getEdgeIndent(), 20) << "a new ratio takes effect at once";
    button.setSize(30, 18);
    EXPECT_EQ(button.getEdgeIndent(), 8) << "7.5 rounds away from zero";
    // The icon sits inside the indent.
    auto* shown = button.getCurrentImage();
    ASSERT_NE(shown, nullptr);
    EXPECT_GE(shown->getBoundsInParent().getX(), 8);
}

TEST(ColouredDrawableButton, HoldToRepeatTimeline)
{
    ColouredDrawableButton button(0);
    button.setSize(40, 40);
    button.repeatWhileHeld.set(true);
    int clicks = 0;
    button.onClick = [&] { ++clicks; };

    button.mouseDown(buttonEventAt(button, { 20, 20 }));
    EXPECT_TRUE(button.isTimerRunning(ColouredDrawableButton::holdTimer));
    EXPECT_EQ(button.getTimerInterval(ColouredDrawableButton::holdTimer), 300);
    EXPECT_FALSE(button.isTimerRunning(ColouredDrawableButton::repeatTimer));

    // 300 ms: the hold timer hands over to the repeat timer at 140 ms, so the first repeat
    // comes 440 ms after the press.
    button.timerCallback(ColouredDrawableButton::holdTimer);
    EXPECT_FALSE(button.isTimerRunning(ColouredDrawableButton::holdTimer));
    EXPECT_EQ(button.getTimerInterval(ColouredDrawableButton::repeatTimer), 140);

    // The time of each repeat after the press, from the intervals the timers run at.
    std::vector<int> times;
    int now = 300;
    for (int i = 0; i < 14; ++i)
    {
        now += button.getTimerInterval(ColouredDrawableButton::repeatTimer);
        button.timerCallback(ColouredDrawableButton::repeatTimer);
        times.push_back(now);
    }
    const std::vector<int> expected { 440, 580, 720, 860, 1000, 1140, 1280, 1420, 1560, 1700, 1840, 1900, 1960, 2020 };
    EXPECT_EQ(times, expected);
    EXPECT_EQ(button.repeatCount, 14);
    ASSERT_TRUE(tessiv::test::pumpUntil([&] { return clicks == 14; }, 2000));

    button.mouseUp(buttonEventAt(button, { 20, 20 }));
    EXPECT_FALSE(button.isTimerRunning(ColouredDrawableButton::holdTimer));
    EXPECT_FALSE(button.isTimerRunning(ColouredDrawableButton::repeatTimer));

    // A new press starts counting again.
    button.mouseDown(buttonEventAt(button, { 20, 20 }));
    EXPECT_EQ(button.repeatCount, 0);
    button.mouseUp(buttonEventAt(button, { 20, 20 }));

    // Without repeating, a press starts no timer.
    ColouredDrawableButton plain(0);
    plain.setSize(40, 40);
    plain.mouseDown(buttonEventAt(plain, { 20, 20 }));
    EXPECT_FALSE(plain.isTimerRunning(ColouredDrawableButton::holdTimer));
    plain.mouseUp(buttonEventAt(plain, { 20, 20 }));
}

TEST(ColouredDrawableButton, RecolouredStateImages)
{
    juce::DrawableButton button("b", juce::DrawableButton::ImageFitted);
    auto off = blackSquare();
    auto on = blackSquare();
    const juce::Colour offColour(0xff808080u), onColour(0xffffffffu), downColour(0xff404040u);
    setButtonImagesRecoloured(button, off, on, offColour, onColour, downColour);

    const auto colourOf = [](const juce::Drawable* d) {
        return dynamic_cast<const juce::DrawablePath*>(d)->getFill().colour;
    };
    // The image the button shows now (its one drawable child).
    const auto shown = [&] {
        for (auto* child : button.getChildren())
            if (auto* d = dynamic_cast<juce::DrawablePath*>(child))
                return d->getFill().colour;
        return juce::Colour();
    };
    EXPECT_EQ(colourOf(off.get()), offColour) << "the caller's drawings carry the colours";
    EXPECT_EQ(colourOf(on.get()), onColour);
    EXPECT_EQ(colourOf(button.getNormalImage()), offColour);
    EXPECT_EQ(colourOf(button.getOverImage()), offColour) << "no hover image of its own";
    EXPECT_EQ(colourOf(button.getDownImage()), downColour);
    button.setEnabled(false);
    EXPECT_EQ(shown(), offColour.withAlpha((juce::uint8) 0x80));
    button.setToggleState(true, juce::dontSendNotification);
    EXPECT_EQ(shown(), onColour.withAlpha((juce::uint8) 0x80));
    button.setEnabled(true);
    EXPECT_EQ(shown(), onColour);
    EXPECT_EQ(colourOf(button.getNormalImage()), onColour);
    EXPECT_EQ(colourOf(button.getDownImage()), downColour);
    button.setToggleState(false, juce::dontSendNotification);

    // A transparent colour leaves its images as drawn.
    auto off2 = blackSquare();
    auto on2 = blackSquare();
    setButtonImagesRecoloured(button, off2, on2, juce::Colour(), onColour, juce::Colour());
    EXPECT_EQ(colourOf(button.getNormalImage()), juce::Colours::black);
    EXPECT_EQ(colourOf(button.getDownImage()), juce::Colours::black);
    button.setToggleState(true, juce::dontSendNotification);
    EXPECT_EQ(colourOf(button.getNormalImage()), onColour);
}
