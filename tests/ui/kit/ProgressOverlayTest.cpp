// The progress overlay: the panel's layout at 400 x 126 as a table, what a record shows, the
// callbacks each click reaches (those of the newest record), and its face.
#include "ui/kit/Fonts.h"
#include "ui/kit/ProgressOverlay.h"

#include "support/PixelProbe.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

using tessiv::test::pixelIs;

namespace {

ProgressLookAndFeel exportRecord()
{
    ProgressLookAndFeel r;
    r.title = "Export in progress";
    r.titleFont = juce::Font(18.0f);
    r.titleColour = juce::Colour(0xffffffffu);
    r.message = "REC0004.WAV";
    r.messageFont = juce::Font(14.0f);
    r.messageColour = juce::Colour(0xffa5a5a5u);
    r.barBackgroundColour = juce::Colour(0xff505050u);
    r.barForegroundColour = juce::Colour(0xff65c979u);
    r.backgroundColour = juce::Colour(0xff232323u);
    r.cornerSize = 8.0f;
    r.showButton = true;
    r.buttonText = "Cancel";
    r.buttonTextColour = juce::Colour(0xffffffffu);
    r.buttonColour = juce::Colour(0xff5a5a5au);
    return r;
}

juce::MouseEvent mouseUpAt(juce::Component& c, juce::Point<float> where)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    return juce::MouseEvent(source, where, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, juce::Time::getCurrentTime(),
                            where, juce::Time::getCurrentTime(), 1, false);
}

struct Overlay
{
    Overlay()
    {
        overlay.setSize(1200, 649);
        overlay.panelBounds.set(juce::Rectangle<int>(400, 126).withCentre({ 600, 324 }));
    }
    ProgressOverlay overlay;
    ProgressComponent& panel() { return *overlay.panel; }
};

} // namespace

TEST(ProgressOverlay, PanelLayoutAt400By126)
{
    Overlay o;
    auto& p = o.panel();
    EXPECT_EQ(p.getBounds(), juce::Rectangle<int>(400, 261, 400, 126));
    EXPECT_FALSE(p.titleLabel.isVisible()) << "a fresh panel shows only its face";
    EXPECT_FALSE(p.bar.isVisible());
    EXPECT_FALSE(p.button.isVisible());

    o.overlay.info.set(exportRecord());
    o.overlay.barVisible.set(true);
    using R = juce::Rectangle<int>;
    EXPECT_EQ(p.titleLabel.getBounds(), R(0, 16, 400, 18));
    EXPECT_EQ(p.messageLabel.getBounds(), R(0, 44, 400, 20));
    EXPECT_EQ(p.bar.getBounds(), R(7, 69, 386, 28));
    EXPECT_EQ(p.button.getBounds(), R(130, 88, 139, 26));
    EXPECT_TRUE(p.bar.isVisible());
    EXPECT_TRUE(p.button.isVisible());
    EXPECT_EQ(p.button.getButtonText(), "Cancel");

    auto noMessage = exportRecord();
    noMessage.message = {};
    o.overlay.info.set(noMessage);
    EXPECT_FALSE(p.messageLabel.isVisible());
    EXPECT_EQ(p.bar.getBounds(), R(10, 44, 380, 28));

    // Only the bar and the button on the face.
    auto bare = exportRecord();
    bare.title = {};
    bare.message = {};
    o.overlay.info.set(bare);
    EXPECT_FALSE(p.titleLabel.isVisible());
    EXPECT_FALSE(p.messageLabel.isVisible());
    EXPECT_TRUE(p.bar.isVisible());
    EXPECT_TRUE(p.button.isVisible());

    // New bounds move the panel at once.
    o.overlay.panelBounds.set({ 10, 20, 400, 126 });
    EXPECT_EQ(p.getPosition(), juce::Point<int>(10, 20));
}

TEST(ProgressOverlay, AnEqualRecordChangesNothing)
{
    Overlay o;
    int laidOut = 0;
    auto connection = o.overlay.info.changed.connect([&](const ProgressLookAndFeel&) { ++laidOut; });
    auto r = exportRecord();
    o.overlay.info.set(r);
    o.overlay.info.set(r);
    EXPECT_EQ(laidOut, 1);
    r.buttonText = "Close";
    o.overlay.info.set(r);
    EXPECT_EQ(laidOut, 2);
    EXPECT_EQ(o.panel().button.getButtonText(), "Close");
}

TEST(ProgressOverlay, ANewJobsCallbacksReplaceTheFinishedJobs)
{
    // A second export with the same texts: "Cancel" must reach the second job, not the first.
    Overlay o;
    int first = 0, second = 0, panelClicks = 0;
    auto r = exportRecord();
    r.onButtonClicked = [&] { ++first; };
    o.overlay.info.set(r);
    r.onButtonClicked = [&] { ++second; };
    r.onPanelClicked = [&] { ++panelClicks; };
    o.overlay.info.set(r);

    o.panel().button.triggerClick();
    ASSERT_TRUE(tessiv::test::pumpUntil([&] { return first + second > 0; }, 2000));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(panelClicks, 0) << "a click on the button reaches only the button's callback";

    o.panel().mouseUp(mouseUpAt(o.panel(), { 20, 10 }));
    EXPECT_EQ(panelClicks, 1);
    EXPECT_EQ(second, 1);

    // A record without callbacks: clicks go nowhere.
    o.overlay.info.set(exportRecord());
    o.panel().mouseUp(mouseUpAt(o.panel(), { 20, 10 }));
    EXPECT_EQ(panelClicks, 1);
}

TEST(ProgressOverlay, ProgressReachesTheBar)
{
    Overlay o;
    EXPECT_DOUBLE_EQ(o.overlay.progress.get(), -1.0);
    o.overlay.barVisible.set(true);
    EXPECT_DOUBLE_EQ(o.panel().barValue, -1.0) << "the endless bar";
    o.overlay.progress.set(0.5);
    EXPECT_DOUBLE_EQ(o.panel().barValue, 0.5);
}

TEST(ProgressOverlay, FacesOfOverlayAndPanel)
{
    Overlay o;
    o.overlay.info.set(exportRecord());
    o.overlay.barVisible.set(true);
    o.overlay.progress.set(0.5);
    const auto image = tessiv::test::snapshot(o.overlay, "progress-overlay", juce::Colour(0xff808080u));
    // The dimmed window around the panel: 0xcc black over grey.
    const auto dim = juce::Colour(0xff808080u).overlaidWith(juce::Colour(0xcc000000u));
    EXPECT_TRUE(pixelIs(image, 100, 100, dim.getARGB(), "progress-overlay", 1));
    EXPECT_TRUE(pixelIs(image, 405, 300, 0xff232323, "progress-overlay")) << "the panel's face";
    EXPECT_TRUE(pixelIs(image, 400, 261, dim.getARGB(), "progress-overlay", 1)) << "a rounded corner";

    auto square = exportRecord();
    square.cornerSize = 0.0f;
    o.overlay.info.set(square);
    const auto squared = tessiv::test::render(o.overlay, juce::Colour(0xff808080u));
    EXPECT_TRUE(pixelIs(squared, 400, 261, 0xff232323, "progress-overlay-square"));
}
