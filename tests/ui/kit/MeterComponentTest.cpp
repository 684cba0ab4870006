// The level meter: decibels onto its range, the one-pixel rule, repaints of only the channel
// that moved, its layout, and its faces.
#include "ui/kit/MeterComponent.h"

#include "support/PixelProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using tessiv::test::pixelIs;

namespace {

// Records what a component asks to repaint (JUCE hands every repaint to the component's cached
// image first).
struct AskedRepaints : juce::CachedComponentImage
{
    void paint(juce::Graphics&) override {}
    bool invalidateAll() override
    {
        areas.push_back({ 0, 0, 100000, 100000 });
        return true;
    }
    bool invalidate(const juce::Rectangle<int>& area) override
    {
        areas.push_back(area);
        return true;
    }
    void releaseResources() override {}
    std::vector<juce::Rectangle<int>> areas;
};

float fromDecibels(float db)
{
    return std::pow(10.0f, db / 20.0f);
}

} // namespace

TEST(MeterComponent, DecibelsOntoTheRange)
{
    MeterComponent meter(MeterComponent::Vertical);
    struct Case
    {
        std::pair<float, float> range;
        bool inverted;
        float linear;
        float level, peak;
    };
    const Case cases[] = {
        { { -60, 0 }, false, 1.0f, 1.0f, 1.0f },
        { { -60, 6 }, false, 1.0f, 60.0f / 66.0f, 60.0f / 66.0f }, // 0 dB lights 60/66
        { { -60, 6 }, false, 2.0f, 1.0f, 1.0f },
        { { -60, 0 }, false, fromDecibels(-30), 0.5f, 0.5f },
        { { -60, 0 }, false, 0.000009f, 0.0f, -40.0f / 60.0f },     // -100 dB; a peak is not held at 0
        { { -60, 0 }, false, 0.0f, 0.0f, -40.0f / 60.0f },
        { { -60, 0 }, true, fromDecibels(-30), 0.5f, 0.5f },        // inverted adds the maximum: 0 here
        { { -20, 10 }, true, fromDecibels(-20), 1.0f / 3.0f, 0.0f }, // -20 + 10 = -10
        { { 0, 0 }, false, 1.0f, 0.0f, 0.0f },                       // an empty range lights nothing
    };
    for (const auto& c : cases)
    {
        meter.decibelRange.set(c.range);
        meter.inverted.set(c.inverted);
        EXPECT_NEAR(meter.levelPosition(c.linear), c.level, 1e-5f) << c.range.first << " " << c.linear;
        EXPECT_NEAR(meter.peakPosition(c.linear), c.peak, 1e-5f) << c.range.first << " " << c.linear;
    }
}

TEST(MeterComponent, RangeMinus60To6LightsSixtySixthsOfTheBar)
{
    MeterComponent meter(MeterComponent::Vertical);
    meter.setSize(10, 660);
    meter.decibelRange.set({ -60.0f, 6.0f });
    meter.SetLevels({ 1.0f, 0.0f });
    EXPECT_EQ(meter.litArea(0), juce::Rectangle<int>(0, 60, 10, 600));
}

TEST(MeterComponent, OnlyAWholePixelOfChangeIsStoredAndRepainted)
{
    MeterComponent meter(MeterComponent::Horizontal);
    meter.setSize(100, 10);
    meter.setVisible(true); // JUCE drops the repaints of a hidden component
    AskedRepaints* recorder = new AskedRepaints();
    meter.setCachedComponentImage(recorder);
    meter.decibelRange.set({ -100.0f, 0.0f });

    // Positions are shares of 100 pixels: 0.5 dB is half a pixel.
    meter.SetLevels({ fromDecibels(-50.0f), 0.0f });
    EXPECT_NEAR(meter.levels[0], 0.5f, 1e-5f);
    recorder->areas.clear();
    meter.SetLevels({ fromDecibels(-49.5f), 0.0f });
    EXPECT_NEAR(meter.levels[0], 0.5f, 1e-5f) << "half a pixel is not stored";
    EXPECT_TRUE(recorder->areas.empty()) << "nor repainted";
    meter.SetLevels({ fromDecibels(-48.9f), 0.0f });
    EXPECT_NEAR(meter.levels[0], 0.511f, 1e-4f) << "a second small step that crosses the pixel is";
    ASSERT_EQ(recorder->areas.size(), 1u);
    EXPECT_EQ(recorder->areas[0], juce::Rectangle<int>(50, 0, 1, 10)) << "the one column it lit";
    meter.setCachedComponentImage(nullptr);
}

TEST(MeterComponent, StereoRepaintsOnlyTheChannelThatMoved)
{
    MeterComponent meter(MeterComponent::Horizontal);
    meter.setSize(200, 20);
    meter.stereoGap.set(2);
    meter.stereo.set(true);
    EXPECT_EQ(meter.channelBounds[0], juce::Rectangle<int>(0, 0, 200, 9));
    EXPECT_EQ(meter.channelBounds[1], juce::Rectangle<int>(0, 11, 200, 9));

    meter.setVisible(true); // JUCE drops the repaints of a hidden component
    AskedRepaints* recorder = new AskedRepaints();
    meter.setCachedComponentImage(recorder);
    recorder->areas.clear(); // the repaint that taking the image asks for
    meter.SetLevels({ 0.0f, 1.0f });
    ASSERT_EQ(recorder->areas.size(), 1u);
    EXPECT_EQ(recorder->areas[0], meter.channelBounds[1]);
    recorder->areas.clear();
    meter.SetLevels({ 1.0f, 0.0f });
    ASSERT_EQ(recorder->areas.size(), 2u);
    EXPECT_EQ(recorder->areas[0], meter.channelBounds[0]) << "lit whole";
    EXPECT_EQ(recorder->areas[1], meter.channelBounds[1]) << "emptied whole; the gap between them is not repainted";
    meter.SetPeakLevels({ 0.0f, 0.0f }); // no marks: both peaks below the range (stored negative)
    recorder->areas.clear();
    meter.SetPeakLevels({ 0.0f, 0.5f });
    ASSERT_EQ(recorder->areas.size(), 1u);
    EXPECT_EQ(recorder->areas[0], meter.peakMark(1)) << "only the new mark";
    recorder->areas.clear();
    const auto before = meter.peakMark(1);
    meter.SetPeakLevels({ 0.0f, fromDecibels(-20.0f) }); // the mark moves from 179 to 133
    ASSERT_EQ(recorder->areas.size(), 2u);
    EXPECT_EQ(recorder->areas[0], before) << "where it was";
    EXPECT_EQ(recorder->areas[1], meter.peakMark(1)) << "where it is";
    meter.setCachedComponentImage(nullptr);

    MeterComponent vertical(MeterComponent::Vertical);
    vertical.setSize(25, 100);
    vertical.stereo.set(true);
    EXPECT_EQ(vertical.channelBounds[0], juce::Rectangle<int>(0, 0, 10, 100));
    EXPECT_EQ(vertical.channelBounds[1], juce::Rectangle<int>(15, 0, 10, 100));
}

namespace {

// A meter on a board, painted as a window's peer paints it: only the areas it asks to repaint,
// the board beneath first, each area clipped.
struct PaintedAsAsked : juce::CachedComponentImage
{
    PaintedAsAsked(MeterComponent& m, juce::Image& s) : meter(m), screen(s) {}
    void paint(juce::Graphics&) override {}
    bool invalidateAll() override { return invalidate(meter.getLocalBounds()); }
    bool invalidate(const juce::Rectangle<int>& area) override
    {
        juce::Graphics g(screen);
        g.reduceClipRegion(area);
        g.fillAll(juce::Colour(board));
        meter.paint(g);
        return true;
    }
    void releaseResources() override {}
    MeterComponent& meter;
    juce::Image& screen;
    static constexpr juce::uint32 board = 0xff1e1e1eu;
};

} // namespace

TEST(MeterComponent, WhatItAsksToRepaintKeepsThePictureWhole)
{
    // Levels and marks wander as programme material does, over the one-pixel rule, with the
    // direction, the thickness of the mark and the layout changing between them: after each
    // call, the picture painted only where the meter asked must be the one a whole repaint gives.
    struct Case
    {
        const char* name;
        MeterComponent::Orientation orientation;
        bool stereo;
        juce::Colour background;
    };
    const Case cases[] = {
        { "vertical stereo", MeterComponent::Vertical, true, juce::Colour(0x00000000u) },
        { "vertical mono", MeterComponent::Vertical, false, juce::Colour(0x00000000u) },
        { "horizontal stereo", MeterComponent::Horizontal, true, juce::Colour(0x00000000u) },
        { "horizontal mono, backdrop", MeterComponent::Horizontal, false, juce::Colour(0xff101820u) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        MeterComponent meter(c.orientation);
        meter.stereo.set(c.stereo);
        auto colours = meter.colours.get();
        colours.background = c.background;
        meter.colours.set(colours);
        if (c.orientation == MeterComponent::Vertical)
            meter.setSize(21, 120);
        else
            meter.setSize(120, 21);
        meter.setVisible(true); // JUCE drops the repaints of a hidden component
        juce::Image screen(juce::Image::ARGB, meter.getWidth(), meter.getHeight(), true);
        meter.setCachedComponentImage(new PaintedAsAsked(meter, screen));
        meter.repaint();

        std::mt19937 rng(5);
        std::normal_distribution<float> step(0.0f, 4.0f);
        float a = -30.0f, b = -20.0f, pa = -10.0f, pb = -15.0f;
        int differing = 0;
        for (int call = 0; call < 400 && differing == 0; ++call)
        {
            if (call == 150)
                meter.inverted.set(true);
            if (call == 250)
                meter.peakThickness.set(4);
            if (call == 320)
                meter.peakThickness.set(1);
            if (call == 360)
                meter.stereoGap.set(1);
            a = juce::jlimit(-80.0f, 3.0f, a + step(rng));
            b = juce::jlimit(-80.0f, 3.0f, b + step(rng));
            pa = juce::jlimit(-80.0f, 3.0f, pa + step(rng));
            pb = juce::jlimit(-80.0f, 3.0f, pb + step(rng));
            if (call % 3 == 2)
                meter.SetPeakLevels({ fromDecibels(pa), fromDecibels(pb) });
            else
                meter.SetLevels({ fromDecibels(a), fromDecibels(b) });

            juce::Image whole(juce::Image::ARGB, meter.getWidth(), meter.getHeight(), true);
            {
                juce::Graphics g(whole);
                g.fillAll(juce::Colour(PaintedAsAsked::board));
                meter.paint(g);
            }
            differing = tessiv::test::differingPixels(screen, whole);
            EXPECT_EQ(differing, 0) << "after call " << call;
        }
        meter.setCachedComponentImage(nullptr);
    }
}

TEST(MeterComponent, MonoCanShowTheLouderLevel)
{
    MeterComponent meter(MeterComponent::Horizontal);
    meter.setSize(100, 10);
    meter.SetLevels({ 0.1f, 0.5f });
    EXPECT_NEAR(meter.levels[0], meter.levelPosition(0.1f), 1e-6f);
    meter.monoShowsLouder.set(true);
    meter.SetLevels({ 0.1f, 0.5f });
    EXPECT_NEAR(meter.levels[0], meter.levelPosition(0.5f), 1e-6f);
}

TEST(MeterComponent, FacesAndPeakMarks)
{
    MeterComponent meter(MeterComponent::Vertical);
    meter.setSize(20, 100);
    meter.SetLevels({ 1.0f, 0.0f });
    auto image = tessiv::test::snapshot(meter, "meter-vertical-full");
    EXPECT_TRUE(pixelIs(image, 10, 99, 0xff24ff00, "meter-vertical-full", 2)) << "green at the bottom";
    EXPECT_TRUE(pixelIs(image, 10, 0, 0xffff0000, "meter-vertical-full", 8)) << "red at the top";
    EXPECT_TRUE(pixelIs(image, 10, 17, 0xffffe600, "meter-vertical-full", 4)) << "yellow at 0.83";

    // A quiet level with a peak: trough above the bar, the mark in its own level's colour.
    meter.SetLevels({ fromDecibels(-45.0f), 0.0f }); // a quarter
    meter.SetPeakLevels({ fromDecibels(-6.0f), 0.0f }); // 0.9
    image = tessiv::test::snapshot(meter, "meter-vertical-peak");
    EXPECT_TRUE(pixelIs(image, 10, 50, 0xff282828, "meter-vertical-peak"));
    EXPECT_EQ(meter.peakMark(0), juce::Rectangle<int>(0, 10, 20, 2));
    EXPECT_TRUE(pixelIs(image, 10, 10, 0xffffe600, "meter-vertical-peak", 8)) << "the gradient at 0.9: yellow";
    EXPECT_TRUE(pixelIs(image, 10, 12, 0xff282828, "meter-vertical-peak")) << "the mark is 2 pixels thick";

    // A peak at or below the bottom of the range draws no mark.
    meter.SetPeakLevels({ fromDecibels(-70.0f), 0.0f });
    EXPECT_TRUE(meter.peakMark(0).isEmpty());

    // The background makes it opaque.
    auto colours = meter.colours.get();
    colours.background = juce::Colour(0xff101010u);
    meter.colours.set(colours);
    EXPECT_TRUE(meter.isOpaque());

    // A meter of no size holds no images.
    MeterComponent none(MeterComponent::Horizontal);
    EXPECT_FALSE(none.backgroundImage.isValid());
    EXPECT_FALSE(none.barImage.isValid());
}

TEST(MeterComponent, AnInvertedMeterPlacesItsPeakMarkLikeItsBar)
{
    // Inverted, the bar grows from the top: a peak at 0.9 of the range sits 0.9 down from the
    // top, at the end of the bar that level would light, not 0.9 up from the bottom.
    MeterComponent meter(MeterComponent::Vertical);
    meter.setSize(20, 100);
    meter.inverted.set(true);
    meter.SetPeakLevels({ fromDecibels(-6.0f), 0.0f });
    EXPECT_EQ(meter.peakMark(0), juce::Rectangle<int>(0, 88, 20, 2));

    MeterComponent horizontal(MeterComponent::Horizontal);
    horizontal.setSize(100, 10);
    horizontal.inverted.set(true);
    horizontal.SetPeakLevels({ fromDecibels(-30.0f), 0.0f });
    EXPECT_EQ(horizontal.peakMark(0), juce::Rectangle<int>(48, 0, 2, 10));
    horizontal.SetLevels({ fromDecibels(-30.0f), 0.0f });
    EXPECT_EQ(horizontal.litArea(0), juce::Rectangle<int>(50, 0, 50, 10)) << "the mark ends where the bar does";
}

TEST(MeterComponent, PaintsTheSamePictureAsItsImagesInEveryLayout)
{
    // With no colour half transparent the meter paints plain fills run by run of its bar's
    // colours; the picture must stay the one its background and bar images make (drawn here by
    // hand), at every level, mark and colour set.
    MeterComponent::ColoursInfo backdrop;
    backdrop.background = juce::Colour(0xff101820u);
    MeterComponent::ColoursInfo halfTransparent;
    halfTransparent.stops.push_back({ 0.5f, juce::Colour(0x80ffffffu) });
    MeterComponent::ColoursInfo noStops; // a bar whose colour changes on every pixel
    noStops.stops.clear();
    struct Case
    {
        const char* name;
        MeterComponent::ColoursInfo colours;
        std::pair<float, float> levels, peaks; // in decibels
    };
    const Case cases[] = {
        { "quiet, marks above", {}, { -40.0f, -70.0f }, { -12.0f, -3.0f } },
        { "full, marks inside the bars", {}, { 0.0f, -2.0f }, { -30.0f, -1.0f } },
        { "across the colour changes", {}, { -14.0f, -7.0f }, { -5.0f, -200.0f } },
        { "opaque backdrop", backdrop, { -20.0f, -50.0f }, { -10.0f, -40.0f } },
        { "half transparent stop", halfTransparent, { -20.0f, -3.0f }, { -6.0f, -1.0f } },
        { "no stops", noStops, { -25.0f, -9.0f }, { -4.0f, -8.0f } },
    };
    for (const auto orientation : { MeterComponent::Vertical, MeterComponent::Horizontal })
        for (const bool inverted : { false, true })
            for (const auto& c : cases)
            {
                const int width = orientation == MeterComponent::Vertical ? 21 : 120;
                const int height = orientation == MeterComponent::Vertical ? 120 : 20;
                MeterComponent meter(orientation);
                meter.stereo.set(true);
                meter.inverted.set(inverted);
                meter.colours.set(c.colours);
                meter.setSize(width, height);
                // Inverted meters add the range's maximum (0 here) to levels: the same bars.
                meter.SetLevels({ fromDecibels(c.levels.first), fromDecibels(c.levels.second) });
                meter.SetPeakLevels({ fromDecibels(c.peaks.first), fromDecibels(c.peaks.second) });

                juce::Image painted(juce::Image::ARGB, width, height, true), expected(juce::Image::ARGB, width, height, true);
                {
                    juce::Graphics g(painted);
                    meter.paint(g);
                }
                {
                    juce::Graphics g(expected);
                    g.drawImageAt(meter.backgroundImage, 0, 0);
                    for (int i = 0; i < 2; ++i)
                        for (const auto& area : { meter.litArea(i), meter.peakMark(i) })
                        {
                            juce::Graphics::ScopedSaveState s(g);
                            if (g.reduceClipRegion(area))
                                g.drawImageAt(meter.barImage, meter.channelBounds[(std::size_t) i].getX(),
                                              meter.channelBounds[(std::size_t) i].getY());
                        }
                }
                int differing = 0;
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x)
                        if (painted.getPixelAt(x, y) != expected.getPixelAt(x, y))
                            ++differing;
                EXPECT_EQ(differing, 0) << c.name << ", orientation " << (int) orientation << ", inverted " << inverted;
            }
}

TEST(MeterComponent, PaintsNothingOutsideItselfInItsParent)
{
    // The meter asks JUCE not to clip its painting to its bounds, so its backdrop must not
    // spill over the parent around it.
    juce::Component parent;
    parent.setSize(60, 80);
    parent.setOpaque(false);
    MeterComponent meter(MeterComponent::Vertical);
    auto colours = meter.colours.get();
    colours.background = juce::Colour(0xff3050a0u);
    meter.colours.set(colours);
    parent.addAndMakeVisible(meter);
    meter.setBounds(20, 10, 21, 60);
    meter.SetLevels({ 0.5f, 0.0f });

    const auto image = tessiv::test::snapshot(parent, "meter-in-parent");
    EXPECT_TRUE(pixelIs(image, 5, 40, 0xff000000, "meter-in-parent")) << "left of the meter";
    EXPECT_TRUE(pixelIs(image, 30, 75, 0xff000000, "meter-in-parent")) << "below the meter";
    EXPECT_TRUE(pixelIs(image, 30, 12, 0xff282828, "meter-in-parent")) << "its trough";
}
