// The plain fill: its shapes, margin and colour, painted with the software renderer.
#include "ui/console/config/FillComponent.h"

#include <gtest/gtest.h>

namespace {

// Paints `fill` into an image of its own size over transparent black.
juce::Image paintedFill(FillComponent& fill)
{
    juce::Image image(juce::Image::ARGB, std::max(1, fill.getWidth()), std::max(1, fill.getHeight()), true);
    juce::Graphics g(image);
    fill.paint(g);
    return image;
}

TEST(FillComponent, ShapesAndMargin)
{
    const juce::Colour red(0xffff0000u);
    struct Case
    {
        int shape;
        int margin;
        juce::Point<int> probe;
        bool filled;
    };
    const std::vector<Case> cases {
        { 0, 0, { 0, 0 }, true },   // a rectangle reaches its corners
        { 0, 5, { 4, 4 }, false },  // the margin stays clear
        { 0, 5, { 5, 5 }, true },
        { 1, 0, { 0, 0 }, false },  // the rounded corner of a corner size of 10
        { 1, 0, { 20, 10 }, true },
        { 2, 0, { 1, 1 }, false },  // outside the ellipse
        { 2, 0, { 20, 10 }, true },
        { 3, 0, { 20, 10 }, false }, // any other shape paints nothing
        { -1, 0, { 20, 10 }, false },
    };
    for (const auto& c : cases)
    {
        FillComponent fill(red, c.shape, 10.0f);
        fill.margin = c.margin;
        fill.setSize(40, 20);
        const auto pixel = paintedFill(fill).getPixelAt(c.probe.x, c.probe.y);
        EXPECT_EQ(pixel.getAlpha(), c.filled ? 0xff : 0) << "shape " << c.shape << " margin " << c.margin;
    }
}

TEST(FillComponent, MarginWiderThanTheComponentPaintsNothing)
{
    FillComponent fill(juce::Colours::white, 0, 3.0f);
    fill.margin = 30;
    fill.setSize(40, 20);
    const auto image = paintedFill(fill);
    for (int x = 0; x < 40; x += 3)
        EXPECT_EQ(image.getPixelAt(x, 10).getAlpha(), 0) << x;
}

TEST(FillComponent, PaintsTheColourItHoldsNow)
{
    FillComponent fill(juce::Colour(0xff444548u), 0, 3.0f);
    fill.setSize(10, 10);
    EXPECT_EQ(paintedFill(fill).getPixelAt(5, 5), juce::Colour(0xff444548u));
    fill.colour.set(juce::Colour(0xff303030u));
    EXPECT_EQ(paintedFill(fill).getPixelAt(5, 5), juce::Colour(0xff303030u));
}

} // namespace
