// Renders components with the software renderer and checks colours inside solid areas.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace tessiv::test {

// `component` painted over `backdrop`, at its own size.
juce::Image render(juce::Component& component, juce::Colour backdrop = juce::Colours::black);

// Writes `image` as snapshots/<name>.png beside the test program, for a person to look at;
// returns the file.
juce::File keepSnapshot(const juce::Image& image, const juce::String& name);

// `component` at its own size, rendered over `backdrop` and kept as a snapshot.
juce::Image snapshot(juce::Component& component, const juce::String& name,
                     juce::Colour backdrop = juce::Colours::black);

// The pixels where `got` differs from `want` (an image of at least its size), the first
// `reported` of them each reported as a test failure with both colours.
int differingPixels(const juce::Image& got, const juce::Image& want, int reported = 3);

// The bands of rows of `image` (within `area`, the whole image when empty) that hold ink, a
// pixel far from `backdrop` (its channels' differences add up to more than 60): one for each line
// of text drawn there.
int inkBands(const juce::Image& image, juce::Colour backdrop, juce::Rectangle<int> area = {});

// The canvas a picture was drawn on: an SVG's view box (its paths may cover less of it), a
// bitmap's own bounds.
juce::Rectangle<int> canvasOf(const juce::Drawable& picture);

// Whether pixel (x, y) has colour `argb`, each channel within `tolerance`; on failure the image
// is written beside the test program as <name>.png for a person to look at.
::testing::AssertionResult pixelIs(const juce::Image& image, int x, int y, juce::uint32 argb,
                                   const juce::String& name, int tolerance = 0);

// Pictures of what a test looked at, written only when the test fails: each one taken names its
// file in every failure reported while this object lives, and the files are written (under
// snapshots/ beside the test program, named after the test) when it goes, if the test has failed
// by then. A file of the same name from an earlier run is deleted when the picture is taken.
class FailureSnapshots
{
public:
    FailureSnapshots() = default;
    ~FailureSnapshots();
    FailureSnapshots(const FailureSnapshots&) = delete;
    FailureSnapshots& operator=(const FailureSnapshots&) = delete;

    // `component` at its own size, rendered over `backdrop`.
    juce::Image take(juce::Component& component, const juce::String& name,
                     juce::Colour backdrop = juce::Colours::black);
    // Where the picture called `name` is written on failure.
    static juce::File fileFor(const juce::String& name);

private:
    struct Taken
    {
        juce::Image image;
        juce::File file;
        std::unique_ptr<::testing::ScopedTrace> trace;
    };
    std::deque<Taken> taken;
};

} // namespace tessiv::test

// For tests of windows that JUCE can only make with an X display (the test command starts Xvfb).
#define TESSIV_SKIP_WITHOUT_DISPLAY()                                                   \
    if (juce::SystemStats::getEnvironmentVariable("DISPLAY", {}).isEmpty())              \
    GTEST_SKIP() << "needs a display (the test command starts Xvfb)"
