// The console pages' pictures: each caller owns a picture of its own (pages recolour theirs), and
// text that is not SVG gives none, each time it is asked for.
#include "ui/console/ConsoleSvg.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* square = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10"><rect x="0" y="0" width="10" height="10" fill="#ff0000"/></svg>)";

juce::Colour centreOf(const juce::Drawable& d)
{
    juce::Image image(juce::Image::ARGB, 10, 10, true);
    juce::Graphics g(image);
    d.drawWithin(g, { 0.0f, 0.0f, 10.0f, 10.0f }, juce::RectanglePlacement::centred, 1.0f);
    return image.getPixelAt(5, 5);
}

} // namespace

TEST(ConsoleSvg, EachCallerGetsAPictureOfItsOwn)
{
    auto first = consoleSvg(square);
    auto second = consoleSvg(square);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first.get(), second.get());
    first->replaceColour(juce::Colour(0xffff0000), juce::Colour(0xff0000ff));
    EXPECT_EQ(centreOf(*first), juce::Colour(0xff0000ff));
    EXPECT_EQ(centreOf(*second), juce::Colour(0xffff0000)) << "recolouring one picture changed another";
    EXPECT_EQ(centreOf(*consoleSvg(square)), juce::Colour(0xffff0000)) << "recolouring one picture changed the next";
}

TEST(ConsoleSvg, TextThatIsNotSvgGivesNoPictureEachTime)
{
    EXPECT_EQ(consoleSvg("not a picture"), nullptr);
    EXPECT_EQ(consoleSvg("not a picture"), nullptr);
    EXPECT_EQ(consoleSvg(nullptr), nullptr);
}
