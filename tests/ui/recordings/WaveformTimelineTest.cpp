// The time ruler: ten ticks per window with the elapsed time (tenths under a second's spacing)
// and the time of day, none before the recording's start; and the play head's line.
#include "support/PixelProbe.h"
#include "ui/kit/Fonts.h"
#include "ui/recordings/WaveformPlayHead.h"
#include "ui/recordings/WaveformTimeline.h"

#include "WaveRig.h"

#include <gtest/gtest.h>

using tessiv::test::UtcZone;

TEST(WaveformTimeline, TicksShowElapsedTimeAndTimeOfDay)
{
    UtcZone utc;
    Property_Base<juce::Time> start { juce::Time(2026, 11, 14, 14, 5, 7, 250, false) };
    WaveformPanel::Timeline timeline(start);
    timeline.setBounds(0, 0, 1000, 40);
    timeline.centreX.set(500);

    struct Case
    {
        double tickSeconds;
        std::uint64_t positionMs;
        float firstX;
        std::vector<juce::String> elapsed; // the first three
        std::vector<juce::String> clock;
    };
    const Case cases[] = {
        // 5 seconds in view at 1 s: ticks every half second, with tenths; the ruler starts at
        // the recording's start, 300 pixels in.
        { 0.5, 1000, 300.0f, { "00:00.0", "00:00.5", "00:01.0" }, { "14:05:07", "14:05:07", "14:05:08" } },
        // 50 seconds in view: whole seconds, the first tick a little left of the edge.
        { 5.0, 62000, -40.0f, { "00:35", "00:40", "00:45" }, { "14:05:42", "14:05:47", "14:05:52" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.tickSeconds);
        timeline.tickSeconds.set(c.tickSeconds);
        timeline.pixelsPerMs.set(1000.0 / (c.tickSeconds * 10000.0));
        timeline.positionMs.set(c.positionMs);
        const auto ticks = timeline.Ticks();
        ASSERT_GE(ticks.size(), 3u);
        EXPECT_FLOAT_EQ(ticks[0].x, c.firstX);
        for (size_t i = 0; i < 3; ++i)
        {
            EXPECT_EQ(ticks[i].elapsed, c.elapsed[i]);
            EXPECT_EQ(ticks[i].clock, c.clock[i]);
        }
        EXPECT_LT(ticks.back().x, 1000.0f);
    }

    // Without a scale or an interval: only the background.
    timeline.pixelsPerMs.set(0.0);
    EXPECT_TRUE(timeline.Ticks().empty());
    timeline.pixelsPerMs.set(0.1);
    timeline.tickSeconds.set(0.0);
    EXPECT_TRUE(timeline.Ticks().empty());
}

namespace {

juce::Image paintedRuler(WaveformPanel::Timeline& timeline)
{
    juce::Image image(juce::Image::ARGB, timeline.getWidth(), timeline.getHeight(), true);
    juce::Graphics g(image);
    timeline.paintEntireComponent(g, false);
    return image;
}

bool sameRulerPixels(const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                return false;
    return true;
}

} // namespace

TEST(WaveformTimeline, ARulerDrawnAgainAfterAChangeMatchesAFreshOne)
{
    // The ruler keeps its labels between paints; after each change it must draw what a ruler
    // that never drew before draws with the same values.
    UtcZone utc;
    Property_Base<juce::Time> start { juce::Time(2026, 11, 14, 14, 5, 7, 250, false) };
    WaveformPanel::Timeline kept(start);
    const auto setUp = [](WaveformPanel::Timeline& t, double tickSeconds, std::uint64_t positionMs)
    {
        t.setBounds(0, 0, 1000, 40);
        t.centreX.set(500);
        t.tickSeconds.set(tickSeconds);
        t.pixelsPerMs.set(1000.0 / (tickSeconds * 10000.0));
        t.positionMs.set(positionMs);
    };
    setUp(kept, 5.0, 62000);
    const auto first = paintedRuler(kept);

    struct Case
    {
        const char* change;
        double tickSeconds;
        std::uint64_t positionMs;
        juce::int64 startShiftMs;
        int sweeps = 0; // paints far apart first, each with labels of its own
    };
    const Case cases[] = {
        { "the play position moves by less than a tick", 5.0, 63300, 0 },
        { "the recording starts an hour later", 5.0, 63300, 3600000 },
        { "a narrower window, with tenths", 0.5, 63300, 3600000 },
        { "back to whole seconds at the first position", 5.0, 62000, 3600000 },
        { "back again after sweeping past more labels than the ruler keeps", 5.0, 62000, 3600000, 60 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.change);
        start.set(juce::Time(2026, 11, 14, 14, 5, 7, 250, false) + juce::RelativeTime::milliseconds(c.startShiftMs));
        for (int i = 1; i <= c.sweeps; ++i)
        {
            setUp(kept, c.tickSeconds, c.positionMs + (std::uint64_t) i * 100000);
            paintedRuler(kept);
        }
        setUp(kept, c.tickSeconds, c.positionMs);
        const auto again = paintedRuler(kept);
        WaveformPanel::Timeline fresh(start);
        setUp(fresh, c.tickSeconds, c.positionMs);
        EXPECT_TRUE(sameRulerPixels(again, paintedRuler(fresh)));
    }
    // Labels did draw: the last ruler (other times of day) differs from the first.
    EXPECT_FALSE(sameRulerPixels(first, paintedRuler(kept)));
}

TEST(WaveformPlayHead, ALineFadingInFromTheTop)
{
    WaveformPanel::PlayHead head;
    head.setSize(17, 200);
    juce::Image image(juce::Image::ARGB, 17, 200, true);
    {
        juce::Graphics g(image);
        g.fillAll(juce::Colours::black);
        head.paintEntireComponent(g, false);
    }
    EXPECT_EQ(image.getPixelAt(6, 199).getARGB(), 0xff000000u);
    EXPECT_EQ(image.getPixelAt(7, 0).getBlue(), 0);
    EXPECT_GT(image.getPixelAt(7, 199).getBlue(), 0xf0);
    EXPECT_GT(image.getPixelAt(8, 150).getBlue(), image.getPixelAt(8, 50).getBlue());
    EXPECT_EQ(image.getPixelAt(9, 199).getARGB(), 0xff000000u);
}

TEST(WaveformPlayHead, PaintedAgainItLooksAsItsGradientFilledWhereItLies)
{
    // The line is kept as a picture of its fill: inside a parent at an offset, on either format
    // and after a new height, each paint must give what filling the gradient there gives.
    for (const auto format : { juce::Image::ARGB, juce::Image::RGB })
    {
        SCOPED_TRACE(format == juce::Image::ARGB ? "ARGB" : "RGB");
        juce::Component parent;
        parent.setSize(60, 300);
        WaveformPanel::PlayHead head;
        parent.addAndMakeVisible(head);
        for (const int height : { 200, 200, 237 })
        {
            SCOPED_TRACE(height);
            head.setBounds(21, 13, 17, height);
            juce::Image got(format, 60, 300, false), want(format, 60, 300, false);
            {
                juce::Graphics g(got);
                g.fillAll(juce::Colour(0xff302010u));
                parent.paintEntireComponent(g, false);
            }
            {
                juce::Graphics g(want);
                g.fillAll(juce::Colour(0xff302010u));
                g.setOrigin(head.getPosition());
                g.setGradientFill(juce::ColourGradient(juce::Colour(0x000085ffu), 0.0f, 0.0f, juce::Colour(0xff0085ffu),
                                                       0.0f, (float) height, false));
                g.fillRect((head.getWidth() - 2) / 2, 0, 2, height);
            }
            EXPECT_EQ(tessiv::test::differingPixels(got, want), 0);
        }
    }
}

TEST(WaveformTimeline, LabelsLookAsIfDrawnStraightOntoTheRuler)
{
    // The ruler keeps each tick's two texts as a picture; drawn into the ruler it must give what
    // drawing the line and the texts onto the black ruler gives, also where a tick lies left of
    // the edge at a fraction of a pixel and its picture reaches the next tick's line.
    UtcZone utc;
    Property_Base<juce::Time> start { juce::Time(2026, 11, 14, 14, 5, 7, 250, false) };
    struct Case
    {
        double tickSeconds;
        std::uint64_t positionMs;
        int centreX;
    };
    const Case cases[] = { { 5.0, 62000, 500 }, { 5.0, 60063, 500 }, { 0.5, 1000, 500 }, { 0.5, 7777, 211 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.tickSeconds << " s ticks at " << c.positionMs << " ms");
        WaveformPanel::Timeline timeline(start);
        timeline.setBounds(0, 0, 1000, 40);
        timeline.centreX.set(c.centreX);
        timeline.tickSeconds.set(c.tickSeconds);
        timeline.pixelsPerMs.set(1000.0 / (c.tickSeconds * 10000.0));
        timeline.positionMs.set(c.positionMs);

        juce::Image expected(juce::Image::ARGB, 1000, 40, true);
        {
            juce::Graphics g(expected);
            g.fillAll(juce::Colour(0xff000000u));
            const int width = (int) (timeline.pixelsPerMs.get() * c.tickSeconds * 1000.0) - 4;
            for (const auto& tick : timeline.Ticks())
            {
                g.setColour(juce::Colour(0xffe4e4e4u));
                g.fillRect(tick.x, 0.0f, 1.0f, 28.0f);
                const juce::Graphics::ScopedSaveState state(g);
                g.reduceClipRegion((int) tick.x + 4, 1, width, 39);
                g.setOrigin((int) tick.x + 4, 1);
                g.setColour(juce::Colour(0xff8c8c8cu));
                g.setFont(makeAppFont(0, 1.0f).withHeight(14.0f));
                g.drawText(tick.elapsed, 0, 0, width, 27, juce::Justification::bottomLeft, true);
                g.setFont(makeAppFont(0, 1.0f).withHeight(10.0f));
                g.drawText(tick.clock, 0, 0, width, 39, juce::Justification::bottomLeft, true);
            }
        }
        // Twice: the second paint draws the kept pictures.
        paintedRuler(timeline);
        EXPECT_TRUE(sameRulerPixels(paintedRuler(timeline), expected));
    }
}
