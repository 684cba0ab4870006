// The show's logo as the preview reads it: PNG and JPEG pictures within the logo's bounds are
// taken; a picture whose header states more, a file beyond the size bound, something that is no
// picture and a FIFO are refused with a reason, the size and the header looked at first.
#include "videoconsole/transfer/LogoPicture.h"

#include "support/MessageThreadWatchdog.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace tessiv::test;

namespace {

juce::MemoryBlock encoded(juce::ImageFileFormat&& format, int width, int height)
{
    juce::Image image(juce::Image::RGB, width, height, true);
    image.clear(image.getBounds(), juce::Colours::orange);
    juce::MemoryOutputStream out;
    EXPECT_TRUE(format.writeImageToStream(image, out));
    return out.getMemoryBlock();
}

// A PNG's signature and header chunk stating `width` x `height`, and nothing after.
juce::MemoryBlock pngHeader(std::uint32_t width, std::uint32_t height)
{
    juce::MemoryOutputStream out;
    const std::uint8_t signature[] { 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A };
    out.write(signature, sizeof(signature));
    out.writeIntBigEndian(13);
    out.write("IHDR", 4);
    out.writeIntBigEndian((int) width);
    out.writeIntBigEndian((int) height);
    const std::uint8_t rest[] { 8, 2, 0, 0, 0, 0, 0, 0, 0 }; // depth, colour, methods; CRC not checked here
    out.write(rest, sizeof(rest));
    return out.getMemoryBlock();
}

// A JPEG that holds an APP1 segment of `appBytes` before its frame header.
juce::MemoryBlock jpegWithApp1(const juce::MemoryBlock& jpeg, int appBytes)
{
    juce::MemoryOutputStream out;
    out.write(jpeg.getData(), 2);
    const std::uint8_t app1[] { 0xFF, 0xE1, (std::uint8_t) ((appBytes + 2) >> 8), (std::uint8_t) (appBytes + 2) };
    out.write(app1, sizeof(app1));
    out.writeRepeatedByte('x', (size_t) appBytes);
    out.write(static_cast<const char*>(jpeg.getData()) + 2, jpeg.getSize() - 2);
    return out.getMemoryBlock();
}

} // namespace

TEST(LogoPicture, PicturesWithinTheBoundsAreTakenAndTheRestRefusedByTheirHeader)
{
    const auto png = encoded(juce::PNGImageFormat(), 150, 150);
    const auto jpeg = encoded(juce::JPEGImageFormat(), 1920, 1080);
    const auto tall = encoded(juce::PNGImageFormat(), 10, 1081);
    auto cut = png;
    cut.setSize(60);
    const struct
    {
        const char* what;
        juce::MemoryBlock bytes;
        int width, height; // of the picture taken; 0 for a refusal
        juce::String refusal;
    } cases[] {
        { "a PNG of 150 x 150", png, 150, 150, {} },
        { "a JPEG of the largest size", jpeg, 1920, 1080, {} },
        { "a JPEG with 60 KB of metadata before its frame", jpegWithApp1(encoded(juce::JPEGImageFormat(), 32, 24), 60000), 32, 24, {} },
        { "a PNG one row too tall", tall, 0, 0, "The logo x is 10 x 1081 pixels, larger than 1920 x 1080." },
        { "a PNG that claims 16,000 x 16,000", pngHeader(16000, 16000), 0, 0, "The logo x is 16000 x 16000 pixels, larger than 1920 x 1080." },
        { "a PNG that claims more than an int", pngHeader(0xFFFFFFFFu, 1), 0, 0, "The logo x is 2147483647 x 2147483647 pixels, larger than 1920 x 1080." },
        { "a PNG that claims no width", pngHeader(0, 10), 0, 0, "The logo x is not a readable PNG or JPEG picture." },
        { "a PNG cut short", cut, 0, 0, "The logo x is not a readable PNG or JPEG picture." },
        { "a GIF", juce::MemoryBlock("GIF89a\x01\x00\x01\x00", 10), 0, 0, "The logo x is not a readable PNG or JPEG picture." },
        { "nothing", juce::MemoryBlock(), 0, 0, "The logo x is not a readable PNG or JPEG picture." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto loaded = logoPicture::decode(c.bytes.getData(), c.bytes.getSize(), "x");
        EXPECT_EQ(loaded.refusal, c.refusal);
        EXPECT_EQ(loaded.image.isValid(), c.width > 0);
        if (c.width > 0)
        {
            EXPECT_EQ(loaded.image.getWidth(), c.width);
            EXPECT_EQ(loaded.image.getHeight(), c.height);
        }
    }
}

TEST(LogoPicture, FilesAreBoundedByTheirSizeAndOnlyRegularOnesAreRead)
{
    const auto folder = makeTempFolder("tessiv-logo-picture");
    const auto png = encoded(juce::PNGImageFormat(), 150, 150);
    const auto good = folder.getChildFile("good.png");
    ASSERT_TRUE(good.replaceWithData(png.getData(), png.getSize()));
    // A picture followed by nothing but a hole, beyond the bound: refused by its size alone.
    const auto heavy = folder.getChildFile("heavy.png");
    ASSERT_TRUE(heavy.replaceWithData(png.getData(), png.getSize()));
    ASSERT_EQ(::truncate(heavy.getFullPathName().toRawUTF8(), (off_t) logoPicture::maxBytes + 1), 0);
    Fifo fifo(folder.getChildFile("pipe.png"));
    ASSERT_TRUE(fifo.made());

    MessageThreadWatchdog watchdog;
    watchdog.doing("reading the logos");
    auto loaded = logoPicture::load(good);
    EXPECT_TRUE(loaded.image.isValid());
    EXPECT_TRUE(loaded.refusal.isEmpty());
    loaded = logoPicture::load(heavy);
    EXPECT_FALSE(loaded.image.isValid());
    EXPECT_EQ(loaded.refusal, "The logo heavy.png is larger than 32 MB.");
    loaded = logoPicture::load(folder.getChildFile("pipe.png"));
    EXPECT_FALSE(loaded.image.isValid());
    EXPECT_EQ(loaded.refusal, "The logo pipe.png is not a file.");
    loaded = logoPicture::load(folder.getChildFile("not-fetched.png"));
    EXPECT_FALSE(loaded.image.isValid());
    EXPECT_TRUE(loaded.refusal.isEmpty()) << "a copy not fetched yet is no refusal";
    folder.deleteRecursively();
}
