// The response graphs' arithmetic as pure functions: the level scales and frequency axis, the
// filter sections' magnitudes against scipy.signal.freqz on coefficients that Python computes
// on its own from the textbook formulas, the compressor's curve, knee and level dot, the
// exciter's rolls of its spikes, the noise gate's lines, samples and period, and the panning
// bars. Then the graph components on those: the equaliser's combined bands and dots, the
// de-esser's frozen curve, the exciter's rolls driven by its properties and the gate's
// animation.
#include "ui/processing/CompressorGraph.h"
#include "ui/processing/DeesserGraph.h"
#include "ui/processing/EqGraph.h"
#include "ui/processing/GraphMath.h"
#include "ui/processing/HighPassGraph.h"
#include "ui/processing/NoiseGateGraph.h"
#include "ui/processing/PanningGraph.h"
#include "ui/processing/SorvikExciterGraph.h"

#include "support/RunTool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace tessiv::test;

namespace graph_test {

const juce::Colour lime(0xffbdff00);

// Magnitudes of scipy.signal.freqz at `frequencies` for a section Python computes itself from
// the audio cookbook's formulas in double precision: "peak f gain q", "dip f ratio" (peak of
// -ratio dB, Q 1.7) or "highpass f" (Q 0.7071).
std::vector<double> scipyMagnitudes(const juce::String& section, const std::vector<float>& frequencies)
{
    static const char* script = R"(
import sys, math
from scipy import signal
kind = sys.argv[1].split()
fs = 48000.0
f0 = float(kind[1])
w0 = 2 * math.pi * f0 / fs
if kind[0] in ('peak', 'dip'):
    gain = float(kind[2]) if kind[0] == 'peak' else -float(kind[2])
    q = float(kind[3]) if kind[0] == 'peak' else 1.7
    A = 10 ** (gain / 40)
    alpha = math.sin(w0) / (2 * q)
    b = [1 + alpha * A, -2 * math.cos(w0), 1 - alpha * A]
    a = [1 + alpha / A, -2 * math.cos(w0), 1 - alpha / A]
else:
    alpha = math.sin(w0) / (2 * 0.7071)
    b = [(1 + math.cos(w0)) / 2, -(1 + math.cos(w0)), (1 + math.cos(w0)) / 2]
    a = [1 + alpha, -2 * math.cos(w0), 1 - alpha]
freqs = [float(x) for x in sys.argv[2:]]
_, h = signal.freqz(b, a, worN=freqs, fs=fs)
print('\n'.join('%.12g' % abs(v) for v in h))
)";
    // Debian's interpreter, where python3-scipy installs scipy (a python3 earlier on PATH may be
    // another one, without it).
    const juce::String python = "/usr/bin/python3";
    juce::StringArray command { python, "-c", script, section };
    for (auto f : frequencies)
        command.add(juce::String(f, 6));
    int exitCode = -1;
    const auto out = runTool(command, &exitCode);
    std::vector<double> result;
    if (exitCode != 0)
        return result;
    for (const auto& line : juce::StringArray::fromLines(out.trim()))
        result.push_back(line.getDoubleValue());
    return result;
}

std::vector<float> spreadOfFrequencies()
{
    std::vector<float> f;
    for (float hz = 20.0f; hz < 22000.0f; hz *= 1.37f)
        f.push_back(hz);
    for (float hz : { 70.0f, 100.0f, 400.0f, 2828.0f, 5000.0f, 10000.0f })
        f.push_back(hz);
    return f;
}

TEST(GraphMath, LevelsReadInDecibelsWithAFloorOfMinus100)
{
    const struct
    {
        float level, db;
    } cases[] = { { 1.0f, 0.0f }, { 0.1f, -20.0f }, { 2.0f, 6.0206f }, { 1e-5f, -100.0f }, { 0.99e-5f, -100.0f },
                  { 0.0f, -100.0f }, { -1.0f, -100.0f } };
    for (const auto& c : cases)
        EXPECT_NEAR(graph::levelToDb(c.level), c.db, 1e-3f) << c.level;
}

TEST(GraphMath, ScalesInterpolateBetweenTheirBreakpointsAndClampOutside)
{
    const struct
    {
        const graph::LevelScale& scale;
        float db, share;
    } cases[] = { { graph::bellScale(), 0.0f, 0.5f },      { graph::bellScale(), -12.0f, 0.0f },
                  { graph::bellScale(), 12.0f, 1.0f },     { graph::bellScale(), 30.0f, 1.0f },
                  { graph::bellScale(), -12.5f, 0.0f },    { graph::bellScale(), 6.0f, 0.75f },
                  { graph::highPassScale(), -60.0f, 0.0f }, { graph::highPassScale(), 30.0f, 0.75f },
                  { graph::gateScale(), -45.0f, 15.0f / 66.0f }, { graph::gateScale(), -100.0f, 0.0f } };
    for (const auto& c : cases)
        EXPECT_NEAR(c.scale.shareOf(c.db), c.share, 1e-6f) << c.db;
    EXPECT_FLOAT_EQ(graph::gateScale().yOf(-45.0f, 66.0f), 51.0f);
}

TEST(GraphMath, TheFrequencyAxisRunsLogarithmicallyFrom20HzTo22kHz)
{
    EXPECT_NEAR(graph::frequencyAtColumn(0.0f, 196.0f), 20.0f, 1e-4f);
    EXPECT_NEAR(graph::frequencyAtColumn(196.0f, 196.0f), 22000.0f, 0.1f);
    EXPECT_NEAR(graph::frequencyAtColumn(98.0f, 196.0f), 20.0f * std::sqrt(1100.0f), 0.01f);
    EXPECT_NEAR(graph::columnOfFrequency(20.0f, 196.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(graph::columnOfFrequency(22000.0f, 196.0f), 196.0f, 1e-3f);
}

TEST(GraphMath, SectionMagnitudesAgreeWithScipysFreqz)
{
    const auto frequencies = spreadOfFrequencies();
    const struct
    {
        const char* python;
        graph::Section section;
    } cases[] = {
        { "peak 100 6 0.3", graph::peakingSection(100.0f, 6.0f, 0.3f) },
        { "peak 400 -12 0.5", graph::peakingSection(400.0f, -12.0f, 0.5f) },
        { "peak 10000 12 0.3", graph::peakingSection(10000.0f, 12.0f, 0.3f) },
        { "peak 2000 3 10", graph::peakingSection(2000.0f, 3.0f, 10.0f) },
        { "dip 5000 3", graph::deesserSection(5000.0f, 3.0f) },
        { "dip 1000 10", graph::deesserSection(1000.0f, 10.0f) },
        { "highpass 70", graph::highPassSection(70.0f) },
        { "highpass 200", graph::highPassSection(200.0f) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.python);
        const auto expected = scipyMagnitudes(c.python, frequencies);
        ASSERT_EQ(expected.size(), frequencies.size()) << "python3 with scipy (python3-scipy) did not answer";
        for (std::size_t i = 0; i < frequencies.size(); ++i)
        {
            const double ours = graph::magnitudeAt(c.section, frequencies[i]);
            // Single precision against double: the poles near z = 1 cost the lowest frequencies
            // a few hundredths of a decibel, less than a pixel on any of the graphs' scales.
            EXPECT_NEAR(20.0 * std::log10(ours / expected[i]), 0.0, 0.05) << frequencies[i] << " Hz";
        }
    }
}

TEST(GraphMath, TheEqualiserMultipliesItsSwitchedOnBandsOnly)
{
    EqGraph eq(lime);
    eq.lowFrequency.set(200.0f);
    eq.lowQ.set(0.3f);
    eq.lowGain.set(6.0f);
    eq.midFrequency.set(200.0f);
    eq.midQ.set(0.5f);
    eq.midGain.set(6.0f);
    eq.highFrequency.set(10000.0f);
    eq.highQ.set(0.3f);
    eq.highGain.set(12.0f);
    EXPECT_FLOAT_EQ(eq.magnitudeAt(200.0f), 1.0f) << "no band on: 0 dB";

    eq.lowEnabled.set(true);
    eq.midEnabled.set(true);
    // Two bands of +6 dB at one frequency add to +12 dB, the top edge of the scale.
    EXPECT_NEAR(graph::levelToDb(eq.magnitudeAt(200.0f)), 12.0f, 0.01f);
    const auto frequencies = spreadOfFrequencies();
    const auto low = scipyMagnitudes("peak 200 6 0.3", frequencies), mid = scipyMagnitudes("peak 200 6 0.5", frequencies);
    ASSERT_EQ(low.size(), frequencies.size());
    ASSERT_EQ(mid.size(), frequencies.size());
    for (std::size_t i = 0; i < frequencies.size(); ++i)
        EXPECT_NEAR(20.0 * std::log10(eq.magnitudeAt(frequencies[i]) / (low[i] * mid[i])), 0.0, 0.1) << frequencies[i];

    // A band switched off and on keeps its section.
    const auto before = eq.section(2);
    eq.highEnabled.set(true);
    eq.highEnabled.set(false);
    EXPECT_EQ(eq.section(2).b0, before.b0);
    eq.highEnabled.set(true);
    EXPECT_NEAR(graph::levelToDb(eq.magnitudeAt(10000.0f)) - graph::levelToDb(graph::magnitudeAt(eq.section(0), 10000.0f))
                    - graph::levelToDb(graph::magnitudeAt(eq.section(1), 10000.0f)),
                12.0f, 0.01f);
}

TEST(GraphMath, TheHighPassIsDrawnAsItsSectionToThePowerOfSlopeOverSix)
{
    HighPassGraph hp(lime);
    hp.frequency.set(70.0f);
    const float section = graph::magnitudeAt(hp.filter(), 40.0f);
    for (float slope : { 6.0f, 12.0f, 18.0f, 24.0f })
    {
        hp.slope.set(slope);
        EXPECT_NEAR(hp.magnitudeAt(40.0f), std::pow(section, slope / 6.0f), 1e-6f) << slope;
    }
    // Under -60 dB the curve runs along the bottom edge.
    hp.slope.set(24.0f);
    EXPECT_EQ(graph::highPassScale().yOf(graph::levelToDb(hp.magnitudeAt(20.0f)), 150.0f), 150.0f);
}

// The compressor's curve: 67 points from -60 to +6 dB, 10 px inside every edge.
TEST(CompressorCurve, PointsFollowTheRatioAboveTheThresholdAndTheMakeUpGain)
{
    const auto c = graph::compressorCurve(-20.0f, 2.0f, 3.0f, -100.0f, 196, 205, true);
    ASSERT_EQ(c.points.size(), 67u);
    const float sx = 176.0f / 66.0f, sy = 185.0f / 66.0f;
    EXPECT_FLOAT_EQ(c.points.front().x, 10.0f);
    EXPECT_NEAR(c.points.front().y, 195.0f - sy * 3.0f, 1e-3f) << "-60 dB in, -57 dB out";
    EXPECT_FLOAT_EQ(c.points.back().x, 186.0f);
    // +6 in: (6 + 20) / 2 - 20 + 3 = -4 dB out.
    EXPECT_NEAR(c.points.back().y, 195.0f - sy * 56.0f, 1e-3f);
    EXPECT_NEAR(c.points[40].x, 10.0f + sx * 40.0f, 1e-3f);
    EXPECT_TRUE(graph::compressorCurve(-20.0f, 0.0f, 0.0f, 0.0f, 196, 205, true).path.isEmpty()) << "ratio 0";
}

TEST(CompressorCurve, TheKneeBendsTowardsTheThresholdPointOrTheTopEdgeWhenNoPointIsNearIt)
{
    const auto controlOf = [](const juce::Path& p) {
        // The one quadratic segment's control point.
        for (juce::Path::Iterator it(p); it.next();)
            if (it.elementType == juce::Path::Iterator::quadraticTo)
                return juce::Point<float>(it.x1, it.y1);
        return juce::Point<float>(-1.0f, -1.0f);
    };
    // Threshold -20 on a 196 px graph: the point at -20 dB lies on the threshold's column.
    auto c = graph::compressorCurve(-20.0f, 2.0f, 0.0f, 0.0f, 196, 205, false);
    const float tx = 40.0f * 176.0f / 66.0f + 10.0f;
    EXPECT_NEAR(controlOf(c.path).x, tx, 1e-3f);
    EXPECT_NEAR(controlOf(c.path).y, c.points[40].y, 1e-3f);

    // Between two whole decibels on a wide graph no point is within 2 px: the control point
    // sits on the top edge.
    c = graph::compressorCurve(-20.5f, 2.0f, 0.0f, 0.0f, 1000, 205, false);
    EXPECT_FLOAT_EQ(controlOf(c.path).y, 0.0f);

    // Threshold near 0 on a narrow graph: nothing lies 40 px right of it, and the curve ends
    // in one quadratic to the +6 dB point.
    c = graph::compressorCurve(-1.0f, 2.0f, 0.0f, 0.0f, 120, 120, false);
    juce::Point<float> end;
    int quadratics = 0;
    for (juce::Path::Iterator it(c.path); it.next();)
        if (it.elementType == juce::Path::Iterator::quadraticTo)
        {
            ++quadratics;
            end = { it.x2, it.y2 };
        }
    EXPECT_EQ(quadratics, 1);
    EXPECT_EQ(end, c.points.back());
}

TEST(CompressorCurve, TheLevelDotSitsOnTheCurveWhereTheOutputMeetsTheLevel)
{
    // No signal (-100 dB): the first point, bottom left.
    auto c = graph::compressorCurve(-20.0f, 2.0f, 0.0f, -100.0f, 196, 205, true);
    EXPECT_NEAR(c.dot.x, c.points.front().x, 0.01f);
    EXPECT_NEAR(c.dot.y, c.points.front().y, 0.01f);
    // Louder than anything the curve puts out: the last point.
    c = graph::compressorCurve(-20.0f, 2.0f, 0.0f, 20.0f, 196, 205, true);
    EXPECT_NEAR(c.dot.x, c.points.back().x, 0.01f);
    // -40 dB below the threshold comes out at -40 dB: the last point within 2 dB is -38 dB.
    c = graph::compressorCurve(-20.0f, 2.0f, 0.0f, -40.0f, 196, 205, true);
    EXPECT_NEAR(c.dot.x, c.points[22].x, 0.01f);
    juce::Point<float> onPath;
    c.path.getNearestPoint(c.dot, onPath, {}, 0.6f);
    EXPECT_NEAR(onPath.getDistanceFrom(c.dot), 0.0f, 0.01f);
}

TEST(CompressorCurve, TheGraphRebuildsOnEveryChangeAndResizeAndDrawsNoDotWhenAskedNot)
{
    CompressorGraph g(lime);
    g.setSize(196, 205);
    g.threshold.set(-20.0f);
    EXPECT_TRUE(g.curve().isEmpty()) << "ratio 0";
    g.ratio.set(3.0f);
    EXPECT_FALSE(g.curve().isEmpty());
    const auto before = g.curve().getBounds();
    g.setSize(300, 205);
    EXPECT_GT(g.curve().getBounds().getWidth(), before.getWidth());

    CompressorGraph plain(lime);
    plain.showLevelDot = false;
    plain.setSize(196, 205);
    plain.ratio.set(2.0f);
    plain.level.set(0.5f);
    EXPECT_FALSE(plain.curve().isEmpty());
    EXPECT_EQ(plain.levelDot(), juce::Point<float>()) << "no dot is placed";
}

TEST(ExciterTrace, SpikesRollInTheirZonesAndOnlyRescaleForDriveAndHarmonics)
{
    std::mt19937 rng(17);
    std::uniform_real_distribution<float> uniform(0.0f, 1.0f);
    const auto random = [&] { return uniform(rng); };
    graph::ExciterInputs in;
    in.dunvexEnabled = true;
    in.dunvexTune = 0.5f; // low zone x < 10 + 0.2 W
    in.dunvexDrive = 1.0f;
    in.lumexaEnabled = true;
    in.lumexaTune = 0.5f; // high zone x > W - 10 - 0.2 W
    in.lumexaHarmonics = 1.0f;
    in.levelDb = 6.0f;
    std::vector<float> bars;
    const int w = 200, h = 90;
    auto points = graph::exciterTrace(in, {}, bars, w, h, random);
    ASSERT_EQ(points.size(), 21u);
    ASSERT_EQ(bars.size(), 21u);
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        const float x = (float) (i * 10);
        const bool zone = x < 50.0f || x > 150.0f;
        EXPECT_EQ(bars[i] != 0.0f, zone) << x;
        EXPECT_NEAR(points[i].y, 45.0f - 30.0f * bars[i], 1e-4f) << x;
    }
    // Drive halved, frozen: the same spikes, half as tall in the low zone.
    const auto kept = bars;
    in.dunvexDrive = 0.5f;
    points = graph::exciterTrace(in, { true, false, false }, bars, w, h, random);
    EXPECT_EQ(bars, kept);
    EXPECT_NEAR(points[1].y, 45.0f - 15.0f * bars[1], 1e-4f);
    // A new low tune rolls the low zone only.
    points = graph::exciterTrace(in, { false, true, false }, bars, w, h, random);
    EXPECT_NE(bars[1], kept[1]);
    EXPECT_EQ(bars[20], kept[20]);
    // Quietest level: a quarter of the height.
    in.levelDb = -100.0f;
    in.dunvexDrive = 1.0f;
    points = graph::exciterTrace(in, { true, false, false }, bars, w, h, random);
    EXPECT_NEAR(points[1].y, 45.0f - 0.25f * 30.0f * bars[1], 1e-4f);
    // Both zones off: a straight line at mid height.
    in.dunvexEnabled = in.lumexaEnabled = false;
    for (auto p : graph::exciterTrace(in, {}, bars, w, h, random))
        EXPECT_EQ(p.y, 45.0f);
}

TEST(ExciterTrace, TheStoreGrowsWithAWideGraph)
{
    std::vector<float> bars(100, 0.0f);
    graph::ExciterInputs in;
    in.lumexaEnabled = true;
    in.lumexaTune = 1.0f;
    in.lumexaHarmonics = 1.0f;
    const auto points = graph::exciterTrace(in, {}, bars, 2000, 90, [] { return 0.5f; });
    EXPECT_EQ(points.size(), 201u);
    EXPECT_EQ(bars.size(), 201u);
    EXPECT_EQ(bars[200], 0.5f);
}

TEST(ExciterTrace, TheGraphRollsBothZonesWhenTheLevelMovesATenthOfADecibel)
{
    SorvikExciterGraph g(lime);
    g.setSize(196, 205);
    int rolls = 0;
    g.random = [&] {
        ++rolls;
        return 0.5f;
    };
    g.dunvexTune.set(0.5f);
    g.dunvexEnabled.set(true);
    g.lumexaTune.set(0.5f);
    g.lumexaEnabled.set(true);
    rolls = 0;
    const float base = std::pow(10.0f, -20.0f / 20.0f);
    g.level.set(base);
    EXPECT_GT(rolls, 0) << "-60 to -20 dB rolls";
    EXPECT_NEAR(g.levelDb(), -20.0f, 1e-4f);
    rolls = 0;
    g.level.set(base * std::pow(10.0f, 0.05f / 20.0f));
    EXPECT_EQ(rolls, 0) << "0.05 dB keeps the spikes";
    EXPECT_NEAR(g.levelDb(), -19.95f, 1e-3f);
    g.level.set(base * std::pow(10.0f, 0.151f / 20.0f));
    EXPECT_GT(rolls, 0) << "0.1 dB more rolls again";
    rolls = 0;
    g.dunvexDrive.set(0.3f);
    g.lumexaHarmonics.set(0.3f);
    EXPECT_EQ(rolls, 0) << "drive and harmonics only rescale";
}

TEST(GateGraph, LinesSamplesAndTheGateDecisionShareOneScale)
{
    // Threshold -45 dB, hysteresis 0.2: opens above -45 dB and shuts below -51 dB.
    const auto lines = graph::gateLines(-45.0f, 0.2f, 66.0f);
    EXPECT_FLOAT_EQ(lines.open, 51.0f);
    EXPECT_FLOAT_EQ(lines.close, 57.0f);
    const auto yOf = [](float db) { return graph::gateSampleY(std::pow(10.0f, db / 20.0f), 66.0f); };
    EXPECT_NEAR(yOf(-45.0f), lines.open, 1e-3f);
    EXPECT_EQ(graph::gateSampleY(0.0f, 66.0f), 66.0f) << "no signal: the bottom edge";
    const struct
    {
        float db;
        bool wasOpen, open;
    } cases[] = { { -40.0f, false, true }, { -48.0f, true, true }, { -48.0f, false, false },
                  { -55.0f, true, false }, { -45.5f, false, false } };
    for (const auto& c : cases)
        EXPECT_EQ(graph::gateOpen(lines, yOf(c.db), c.wasOpen), c.open) << c.db << " dB, was open " << c.wasOpen;
    const auto same = graph::gateLines(-30.0f, 0.0f, 66.0f);
    EXPECT_EQ(same.open, same.close) << "hysteresis 0";
}

TEST(GateGraph, SamplesEveryThreePixelsSpanFiveSecondsAndANarrowGraphHasNone)
{
    const struct
    {
        int width, samples, periodMs;
    } cases[] = { { 300, 100, 50 }, { 299, 99, 50 }, { 196, 65, 76 }, { 3, 1, 5000 } };
    for (const auto& c : cases)
    {
        const auto t = graph::gateTiming(c.width);
        ASSERT_TRUE(t.has_value()) << c.width;
        EXPECT_EQ(t->samples, c.samples);
        EXPECT_EQ(t->periodMs, c.periodMs);
    }
    EXPECT_FALSE(graph::gateTiming(2).has_value());
    EXPECT_FALSE(graph::gateTiming(0).has_value());
}

TEST(GateGraph, ShowingStartsATraceAlongTheBottomAndTicksColourItByTheGate)
{
    NoiseGateGraph g(lime);
    g.setSize(300, 66);
    g.threshold.set(-45.0f);
    g.hysteresis.set(0.2f);
    g.shown.set(true);
    ASSERT_TRUE(g.isTimerRunning());
    EXPECT_EQ(g.getTimerInterval(), 50);
    ASSERT_EQ(g.samples().size(), 100u);
    for (const auto& s : g.samples())
        EXPECT_TRUE(s.y == 66.0f && ! s.open);

    g.level.set(std::pow(10.0f, -30.0f / 20.0f));
    for (int i = 0; i < 100; ++i)
        g.timerCallback();
    for (const auto& s : g.samples())
        EXPECT_TRUE(s.open) << "a steady level above the opening line colours the whole trace";

    // Between the lines the gate stays open; under the closing line it shuts.
    g.level.set(std::pow(10.0f, -48.0f / 20.0f));
    g.timerCallback();
    EXPECT_TRUE(g.samples().back().open);
    g.level.set(std::pow(10.0f, -55.0f / 20.0f));
    g.timerCallback();
    EXPECT_FALSE(g.samples().back().open);

    g.shown.set(false);
    EXPECT_FALSE(g.isTimerRunning());
    g.threshold.set(-20.0f);
    EXPECT_FLOAT_EQ(g.lineHeights().open, 51.0f) << "hidden, the lines wait";
    EXPECT_EQ(g.samples().size(), 100u);
}

TEST(GateGraph, ANarrowGraphShownDoesNotAnimate)
{
    NoiseGateGraph g(lime);
    g.setSize(2, 66);
    g.shown.set(true);
    EXPECT_FALSE(g.isTimerRunning());
    EXPECT_TRUE(g.samples().empty());
    g.timerCallback();
    EXPECT_TRUE(g.samples().empty());
}

TEST(PanningBars, PositionsAndBarsGrowFromTheCentreLine)
{
    const struct
    {
        float share;
        int position;
    } positions[] = { { 0.5f, 0 }, { 0.51f, 2 }, { 0.25f, -50 }, { 1.0f, 100 }, { 0.0f, -100 } };
    for (const auto& c : positions)
        EXPECT_EQ(graph::panPosition(c.share), c.position) << c.share;

    // 230 wide: 200 to draw in, halves of 100 either side of the 2 px centre line.
    const int w = 230, h = 100;
    const struct
    {
        int position;
        juce::Rectangle<int> bar;
    } bars[] = { { 0, {} },
                 { 2, { 116, 10, 1, 35 } },
                 { -50, { 65, 10, 49, 35 } },
                 { 100, { 116, 10, 99, 35 } },
                 { -100, { 15, 10, 99, 35 } } };
    for (const auto& c : bars)
        EXPECT_EQ(graph::panBar(c.position, 10, w, h, 35), c.bar) << c.position;
    EXPECT_EQ(graph::panCentreLine(w, h), juce::Rectangle<int>(114, 15, 2, 70));
    EXPECT_EQ(graph::panCentreLine(20, h).getX(), 14) << "narrower than 30 px";
    EXPECT_TRUE(graph::panBar(100, 10, 20, h, 35).isEmpty());

    PanningGraph g(lime);
    EXPECT_EQ(g.monoPosition, -100) << "the stored shares are sent once at construction";
    g.pan.set(0.25f);
    EXPECT_EQ(g.monoPosition, -50);
}

TEST(DeesserCurve, TheCurveFollowsOnlyWhileTheBlockIsOn)
{
    DeesserGraph g(lime);
    g.setSize(196, 150);
    g.ratio.set(3.0f);
    g.frequency.set(5000.0f);
    EXPECT_TRUE(g.curve().isEmpty()) << "off: nothing is built";
    g.enabled.set(true);
    ASSERT_FALSE(g.curve().isEmpty());
    // The flat part moves from about 40 px below the top at -60 dB to about 70 px at 0 dB.
    g.threshold.set(-60.0f);
    const float flatAtMinus60 = g.curve().getBounds().getY();
    EXPECT_NEAR(flatAtMinus60, 150.0f / 3.0f - 10.0f, 1.0f);
    g.threshold.set(0.0f);
    EXPECT_NEAR(g.curve().getBounds().getY(), 150.0f - 75.0f - 5.0f, 1.0f);
    // The dot at the bottom of a 3 dB dip.
    EXPECT_NEAR(g.dipDot().x, graph::columnOfFrequency(5000.0f, 196.0f), 1e-3f);
    EXPECT_NEAR(graph::levelToDb(graph::magnitudeAt(g.dip(), 5000.0f)), -3.0f, 0.01f);

    const auto kept = g.curve().getBounds();
    g.enabled.set(false);
    g.ratio.set(10.0f);
    EXPECT_EQ(g.curve().getBounds(), kept) << "off: the stored curve stays";
}

} // namespace graph_test
