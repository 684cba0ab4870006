// The built-in pictures: each caller owns a picture of its own (pages recolour and rearrange
// theirs), an SVG and a PNG draw as their files do however often they are asked for, and a name
// that is not built in gives none, each time.
#include "ui/kit/Artwork.h"

#include <gtest/gtest.h>

namespace {

juce::Image drawn(const juce::Drawable& d)
{
    juce::Image image(juce::Image::ARGB, 40, 40, true);
    juce::Graphics g(image);
    d.drawWithin(g, { 0.0f, 0.0f, 40.0f, 40.0f }, juce::RectanglePlacement::centred, 1.0f);
    return image;
}

bool samePixels(const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                return false;
    return true;
}

bool blank(const juce::Image& a)
{
    return samePixels(a, juce::Image(juce::Image::ARGB, a.getWidth(), a.getHeight(), true));
}

} // namespace

TEST(Artwork, EachCallerGetsAPictureOfItsOwnThatDrawsAsItsFile)
{
    for (const char* name : { "delete-preset.svg", "dialog-warning.svg", "knob-reverb-small.png" })
    {
        const auto* file = findArtwork(name);
        ASSERT_NE(file, nullptr) << name;
        const auto fromFile = drawn(*juce::Drawable::createFromImageData(file->data, file->size));
        ASSERT_FALSE(blank(fromFile)) << name;

        auto first = createArtworkDrawable(name);
        auto second = createArtworkDrawable(name);
        ASSERT_NE(first, nullptr) << name;
        ASSERT_NE(second, nullptr) << name;
        EXPECT_NE(first.get(), second.get()) << name;
        EXPECT_TRUE(samePixels(drawn(*first), fromFile)) << name;

        // A page that takes its picture apart leaves the others whole.
        first->setVisible(false);
        first->deleteAllChildren();
        first->setTransform(juce::AffineTransform::scale(0.1f));
        EXPECT_TRUE(samePixels(drawn(*second), fromFile)) << name << ": changing one picture changed another";
        EXPECT_TRUE(samePixels(drawn(*createArtworkDrawable(name)), fromFile))
            << name << ": changing one picture changed the next";
    }
}

TEST(Artwork, ANameThatIsNotBuiltInGivesNoPictureEachTime)
{
    EXPECT_EQ(createArtworkDrawable("no-such-picture.svg"), nullptr);
    EXPECT_EQ(createArtworkDrawable("no-such-picture.svg"), nullptr);
    EXPECT_EQ(createArtworkDrawable(""), nullptr);
}
