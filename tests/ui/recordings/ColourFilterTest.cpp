// The colour filter: the call-out's swatches and "All", the box it opens and closes, and how the
// closed control draws each value.
#include "BrowserRig.h"

#include "ui/recordings/ColourFilter.h"
#include "ui/recordings/RecordingColours.h"

#include <gtest/gtest.h>

namespace {

using namespace tessiv::test;

// Paints into a cleared, transparent image without a window, so tests that only look at pixels
// need no display.
juce::Image paintedFilter(ColourFilter& f)
{
    juce::Image image(juce::Image::ARGB, f.getWidth(), f.getHeight(), true);
    juce::Graphics g(image);
    f.paintEntireComponent(g, true);
    return image;
}

TEST(ColourFilter, SwatchesSitInTwoColumnsOverAll)
{
    Property_Base<int> colour { -1 };
    sigslot::signal_st<> close;
    ColourFilterCallout callout(colour, close);
    callout.resized();
    // Even indices go left and odd ones right, two to a row: swatch 5 sits at x 46, y 29 + 24 * 2
    // = 77. The last row ends at 173, 7 pixels above "All".
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(callout.buttons[(size_t) i]->getBounds(),
                  juce::Rectangle<int>(i % 2 == 0 ? 17 : 46, 29 + 24 * (i / 2), 24, 24))
            << i;
    EXPECT_EQ(callout.allButton.getBounds(), juce::Rectangle<int>(0, 180, 84, 25));
}

TEST(ColourFilter, ChoosingASwatchOrAllStoresItAndClosesTheBox)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    juce::Component host;
    host.setBounds(100, 100, 300, 300);
    host.addToDesktop(0);
    host.setVisible(true);
    ColourFilter filter;
    filter.setBounds(50, 60, 84, 30);
    host.addAndMakeVisible(filter);
    struct Case
    {
        int click; // swatch index, or -1 for "All"
        int before, after;
    };
    // The second row picks the colour already chosen: the box must close although the value does
    // not change, so closing cannot hang on a change of value. -1 is what "All" stores.
    const Case cases[] = { { 4, -1, 4 }, { 4, 4, 4 }, { 11, 4, 11 }, { -1, 11, -1 } };
    for (const auto& c : cases)
    {
        filter.selectedColour.set(c.before);
        filter.mouseDown(mouseAt(filter, { 5, 5 }));
        auto* box = filter.getOpenBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getComponentID(), "ColourFilter");
        EXPECT_EQ(box->getScreenPosition(), filter.getScreenPosition() - juce::Point<int>(20, 20));
        EXPECT_TRUE(filter.getCallout().isShowing());
        if (c.click >= 0)
            filter.getCallout().buttons[(size_t) c.click]->triggerClick();
        else
            filter.getCallout().allButton.triggerClick();
        // JUCE delivers triggerClick as a message, so the loop has to run before the choice and
        // the closing can be seen. The assertion stops here on failure because the next case
        // presses the same filter and expects a new box.
        ASSERT_TRUE(pumpUntil([&] { return filter.getOpenBox() == nullptr; }));
        EXPECT_EQ(filter.selectedColour.get(), c.after) << c.click;
        EXPECT_FALSE(filter.getCallout().isShowing()) << "the call-out stays with the filter";
    }
    host.removeFromDesktop();
}

TEST(ColourFilter, DrawsAllOrTheChosenColourClamped)
{
    ColourFilter filter;
    filter.setSize(84, 30);
    struct Case
    {
        int value;
        juce::Colour disc;
    };
    // Indices run from 0 to 11, so 25 takes the last colour and -5 the first. Only -1 means "All";
    // other negative numbers do not.
    const Case cases[] = { { 0, recordingColours[0] }, { 7, recordingColours[7] }, { 25, recordingColours[11] },
                           { -5, recordingColours[0] } };
    for (const auto& c : cases)
    {
        filter.selectedColour.set(c.value);
        const auto image = paintedFilter(filter);
        // The disc's top rows carry the colour itself; its bottom fades to the darker shade.
        const auto top = image.getPixelAt(44, 8);
        // The tolerance of 12 leaves room for the fade, which has already begun at this row.
        EXPECT_NEAR(top.getRed(), c.disc.getRed(), 12) << c.value;
        EXPECT_NEAR(top.getGreen(), c.disc.getGreen(), 12) << c.value;
        EXPECT_NEAR(top.getBlue(), c.disc.getBlue(), 12) << c.value;
    }
    filter.selectedColour.set(-1);
    const auto image = paintedFilter(filter);
    EXPECT_EQ(image.getPixelAt(44, 23), juce::Colour(0xff424242u)) << "no disc under \"All\"";

    Property_Base<int> colour { -1 };
    sigslot::signal_st<> close;
    ColourFilterCallout callout(colour, close);
    callout.resized();
    auto& swatch = *callout.buttons[3];
    juce::Image ring(juce::Image::ARGB, 24, 24, true);
    {
        juce::Graphics g(ring);
        swatch.paintEntireComponent(g, true);
    }
    // (12, 1) is the middle of the swatch's top edge, where the ring passes when it is drawn.
    EXPECT_EQ(ring.getPixelAt(12, 1).getAlpha(), 0) << "no ring while another value is chosen";
    // Set after the call-out was built: the swatch must look at the shared property when it
    // paints, not at a copy taken earlier.
    colour.set(3);
    juce::Image chosen(juce::Image::ARGB, 24, 24, true);
    {
        juce::Graphics g(chosen);
        swatch.paintEntireComponent(g, true);
    }
    EXPECT_EQ(chosen.getPixelAt(12, 1), juce::Colours::white);
}

} // namespace
