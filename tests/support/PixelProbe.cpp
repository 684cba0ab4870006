/*
 * Paints components into in-memory images and counts, compares or saves the pixels of such images.
 * `snapshot` and `FailureSnapshots::take` both start from `render`: the first writes its PNG at
 * once, the second holds the image until its object is destroyed and writes it only if the test
 * has failed by then. An old file of the same name is deleted before a PNG is written, because a
 * `juce::FileOutputStream` adds to the end of a file that exists.
 */
#include "support/PixelProbe.h"

#include <cstdlib>

namespace tessiv::test {

juce::Image render(juce::Component& component, juce::Colour backdrop)
{
    // A 0 by 50 component gives a 1 by 50 image, as an image needs both sides above zero.
    juce::Image image(juce::Image::ARGB, std::max(1, component.getWidth()), std::max(1, component.getHeight()), true);
    juce::Graphics g(image);
    g.fillAll(backdrop);
    component.paintEntireComponent(g, false);
    return image;
}

juce::Rectangle<int> canvasOf(const juce::Drawable& picture)
{
    if (auto* svg = dynamic_cast<const juce::DrawableComposite*>(&picture))
        return svg->getContentArea().toNearestInt();
    return picture.getDrawableBounds().toNearestInt();
}

juce::File keepSnapshot(const juce::Image& image, const juce::String& name)
{
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile("snapshots");
    folder.createDirectory();
    const auto file = folder.getChildFile(name + ".png");
    file.deleteFile();
    if (juce::FileOutputStream out(file); out.openedOk())
        juce::PNGImageFormat().writeImageToStream(image, out);
    return file;
}

int inkBands(const juce::Image& image, juce::Colour backdrop, juce::Rectangle<int> area)
{
    // An empty `area` means the whole image, but one that lies wholly outside the image becomes
    // empty here and gives 0 bands.
    area = area.isEmpty() ? image.getBounds() : area.getIntersection(image.getBounds());
    int bands = 0;
    bool inBand = false;
    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        bool ink = false;
        for (int x = area.getX(); x < area.getRight() && ! ink; ++x)
        {
            const auto c = image.getPixelAt(x, y);
            // Over black, (20, 20, 20) adds up to 60 and is no ink, while (21, 20, 20) is. Alpha
            // is not compared.
            ink = std::abs(c.getRed() - backdrop.getRed()) + std::abs(c.getGreen() - backdrop.getGreen())
                      + std::abs(c.getBlue() - backdrop.getBlue())
                  > 60;
        }
        // Only the step from a blank row to an inked one counts: ink, ink, blank, ink gives 2.
        // Lines of text with no blank row between them count as one band.
        bands += ink && ! inBand ? 1 : 0;
        inBand = ink;
    }
    return bands;
}

juce::Image snapshot(juce::Component& component, const juce::String& name, juce::Colour backdrop)
{
    auto image = render(component, backdrop);
    keepSnapshot(image, name);
    return image;
}

::testing::AssertionResult pixelIs(const juce::Image& image, int x, int y, juce::uint32 argb, const juce::String& name,
                                   int tolerance)
{
    const auto got = image.getPixelAt(x, y);
    const juce::Colour want(argb);
    // The limit is inclusive: with a tolerance of 2, 102 passes for 100 and 103 does not.
    const auto near = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (near(got.getAlpha(), want.getAlpha()) && near(got.getRed(), want.getRed())
        && near(got.getGreen(), want.getGreen()) && near(got.getBlue(), want.getBlue()))
        return ::testing::AssertionSuccess();

    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile(name + ".png");
    file.deleteFile();
    if (juce::FileOutputStream out(file); out.openedOk())
        juce::PNGImageFormat().writeImageToStream(image, out);

    return ::testing::AssertionFailure() << name << " (" << x << ", " << y << ") is "
                                         << got.toDisplayString(true) << ", expected "
                                         << want.toDisplayString(true) << "; image in " << file.getFullPathName();
}

juce::File FailureSnapshots::fileFor(const juce::String& name)
{
    // Null while no test is running; the file name then has no prefix.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const juce::String prefix = test != nullptr
                                    ? juce::String(test->test_suite_name()) + "." + juce::String(test->name()) + "-"
                                    : juce::String();
    // Parameterised tests' names hold slashes.
    return juce::File::getCurrentWorkingDirectory().getChildFile("snapshots").getChildFile(
        juce::File::createLegalFileName(prefix.replaceCharacter('/', '_') + name) + ".png");
}

juce::Image FailureSnapshots::take(juce::Component& component, const juce::String& name, juce::Colour backdrop)
{
    // Copies of a `juce::Image` share their pixels, so drawing on the returned image would also
    // change the one kept for the file.
    auto image = render(component, backdrop);
    const auto file = fileFor(name);
    file.deleteFile();
    auto trace = std::make_unique<::testing::ScopedTrace>(
        __FILE__, __LINE__, ("snapshot \"" + name + "\" is kept in " + file.getFullPathName()).toStdString());
    taken.push_back({ image, file, std::move(trace) });
    return image;
}

FailureSnapshots::~FailureSnapshots()
{
    // True for a failure anywhere in the current test so far, even one from before the pictures
    // were taken.
    const bool failed = ::testing::Test::HasFailure();
    // Traces end in the reverse order of their start.
    while (! taken.empty())
    {
        auto& last = taken.back();
        if (failed)
        {
            last.file.getParentDirectory().createDirectory();
            if (juce::FileOutputStream out(last.file); out.openedOk())
                juce::PNGImageFormat().writeImageToStream(last.image, out);
        }
        taken.pop_back();
    }
}

int differingPixels(const juce::Image& got, const juce::Image& want, int reported)
{
    int wrong = 0;
    // Differences go on being counted after the reports stop: with 10 wrong pixels and `reported`
    // at 3, three failures are added and 10 is returned.
    for (int y = 0; y < got.getHeight(); ++y)
        for (int x = 0; x < got.getWidth(); ++x)
            if (got.getPixelAt(x, y) != want.getPixelAt(x, y) && wrong++ < reported)
                ADD_FAILURE() << "pixel " << x << ", " << y << ": " << got.getPixelAt(x, y).toDisplayString(true)
                              << " for " << want.getPixelAt(x, y).toDisplayString(true);
    return wrong;
}

} // namespace tessiv::test
