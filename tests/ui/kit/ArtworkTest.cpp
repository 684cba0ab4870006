// The built-in pictures: each caller owns a picture of its own (pages recolour and rearrange
// theirs), an SVG and a PNG draw as their files do however often they are asked for, whether
// pictures are being reused or not, and a name that is not built in gives none, each time.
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

// Asks for each of a few pictures three times, takes the first apart and checks the others.
void checkEachCallerOwnsItsPicture(const char* when)
{
    for (const char* name : { "delete-preset.svg", "dialog-warning.svg", "knob-reverb-small.png" })
    {
        SCOPED_TRACE(std::string(name) + ", " + when);
        const auto* file = findArtwork(name);
        ASSERT_NE(file, nullptr);
        const auto fromFile = drawn(*juce::Drawable::createFromImageData(file->data, file->size));
        ASSERT_FALSE(blank(fromFile));

        auto first = createArtworkDrawable(name);
        auto second = createArtworkDrawable(name);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_NE(first.get(), second.get());
        EXPECT_TRUE(samePixels(drawn(*first), fromFile));

        // A page that takes its picture apart, or recolours it, leaves the others whole.
        first->replaceColour(juce::Colours::white, juce::Colours::red);
        first->replaceColour(juce::Colours::black, juce::Colours::red);
        first->setVisible(false);
        first->deleteAllChildren();
        first->setTransform(juce::AffineTransform::scale(0.1f));
        EXPECT_TRUE(samePixels(drawn(*second), fromFile)) << "changing one picture changed another";
        EXPECT_TRUE(samePixels(drawn(*createArtworkDrawable(name)), fromFile)) << "changing one picture changed the next";
    }
}

} // namespace

TEST(Artwork, EachCallerGetsAPictureOfItsOwnThatDrawsAsItsFile)
{
    checkEachCallerOwnsItsPicture("one at a time");
    {
        const ArtworkReuse reuse;
        checkEachCallerOwnsItsPicture("while pictures are reused");
        {
            const ArtworkReuse nested;
            checkEachCallerOwnsItsPicture("while two reuses live");
        }
        checkEachCallerOwnsItsPicture("after the inner reuse ended");
    }
    checkEachCallerOwnsItsPicture("after every reuse ended");
}

TEST(Artwork, EveryBuiltInPictureDrawsAsItsFileWhenReused)
{
    const ArtworkReuse reuse;
    for (std::size_t i = 0; i < artworkFileCount; ++i)
    {
        const auto& file = artworkFiles[i];
        SCOPED_TRACE(file.name);
        const auto fromFile = juce::Drawable::createFromImageData(file.data, file.size);
        ASSERT_NE(fromFile, nullptr);
        const auto kept = createArtworkDrawable(file.name);
        const auto copied = createArtworkDrawable(file.name);
        ASSERT_NE(copied, nullptr);
        EXPECT_TRUE(samePixels(drawn(*copied), drawn(*fromFile)));
        EXPECT_EQ(copied->getDrawableBounds(), fromFile->getDrawableBounds());
    }
}

TEST(Artwork, ANameThatIsNotBuiltInGivesNoPictureEachTime)
{
    EXPECT_EQ(createArtworkDrawable("no-such-picture.svg"), nullptr);
    const ArtworkReuse reuse;
    EXPECT_EQ(createArtworkDrawable("no-such-picture.svg"), nullptr);
    EXPECT_EQ(createArtworkDrawable(""), nullptr);
}
