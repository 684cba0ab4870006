/*
 * Turns audio parameters into pixel positions for the graph components. Frequency graphs go from
 * column to frequency, through a section's magnitude to decibels, and then through a LevelScale to
 * a height; y grows downwards, so louder means a smaller y. The compressor, exciter, gate and
 * panning functions compute their own geometry. Results depend on the arguments alone, except for
 * the spike heights, which the caller stores in `bars` and which come from a random source.
 */
#include "ui/processing/GraphMath.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>

namespace graph {

namespace {

constexpr float twoPi = 2.0f * juce::MathConstants<float>::pi;
constexpr float sampleRate = 48000.0f;

} // namespace

float levelToDb(float level)
{
    // The floor joins the formula without a step, as 1e-5 is exactly -100 dB.
    return level < 1e-5f ? -100.0f : 20.0f * std::log10(level);
}

LevelScale::LevelScale(std::initializer_list<std::pair<float, float>> p) : points(p) {}

float LevelScale::shareOf(float db) const
{
    if (points.empty() || db < points.front().first)
        return 0.0f;
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
    {
        const auto [d0, s0] = points[i];
        const auto [d1, s1] = points[i + 1];
        // The half-open interval gives a shared breakpoint to the segment above it and skips a
        // segment of no width, so d1 - d0 is never 0 in the division. On the gate scale -27 dB
        // gives 33 / 66 = 0.5.
        if (db >= d0 && db < d1)
            return s0 + (s1 - s0) * (db - d0) / (d1 - d0);
    }
    return 1.0f;
}

const LevelScale& bellScale()
{
    static const LevelScale scale { { -12.0f, 0.0f }, { 12.0f, 1.0f } };
    return scale;
}

const LevelScale& highPassScale()
{
    static const LevelScale scale { { -60.0f, 0.0f }, { 60.0f, 1.0f } };
    return scale;
}

const LevelScale& gateScale()
{
    static const LevelScale scale { { -60.0f, 0.0f }, { 6.0f, 1.0f } };
    return scale;
}

float frequencyAtColumn(float x, float width)
{
    // `width` must not be 0. The middle column stands for 20 * sqrt(1100), about 663 Hz.
    return 20.0f * std::pow(1100.0f, x / width);
}

float columnOfFrequency(float hz, float width)
{
    // The inverse of frequencyAtColumn; `hz` must be above 0 for the logarithm.
    return std::log(hz / 20.0f) * width / lnOf1100;
}

float magnitudeAt(const Section& s, float hz)
{
    const float w = twoPi * hz / sampleRate;
    // The transfer function is evaluated on the unit circle, with numerator and denominator both
    // multiplied by z squared to avoid negative powers. A default Section gives z2 / z2, a
    // magnitude of 1 throughout.
    const std::complex<float> z(std::cos(w), std::sin(w));
    const auto z2 = z * z;
    const auto numerator = s.b0 * z2 + s.b1 * z + s.b2;
    const auto denominator = z2 + s.a1 * z + s.a2;
    const auto h = numerator / denominator;
    return (float) std::abs(std::complex<double>(h.real(), h.imag()));
}

namespace {

// `a` is the square root of the linear gain, hence the division by 40 in the callers: the
// magnitude at the centre is a squared. For 12 dB `a` is about 1.995 and the peak about 3.98. With
// a = 1 both polynomials are equal and the response is flat.
Section peaking(float hz, float a, float alpha)
{
    const float w0 = twoPi * hz / sampleRate;
    const float c = std::cos(w0);
    const float a0 = 1.0f + alpha / a;
    return { (1.0f + alpha * a) / a0, -2.0f * c / a0, (1.0f - alpha * a) / a0, -2.0f * c / a0,
             (1.0f - alpha / a) / a0 };
}

} // namespace

Section peakingSection(float hz, float gainDb, float q)
{
    const float w0 = twoPi * hz / sampleRate;
    return peaking(hz, std::pow(10.0f, gainDb / 40.0f), std::sin(w0) / (2.0f * q));
}

Section deesserSection(float hz, float ratio)
{
    const float w0 = twoPi * hz / sampleRate;
    return peaking(hz, std::pow(10.0f, -ratio / 40.0f), std::sin(w0) / 3.4f);
}

Section highPassSection(float hz)
{
    const float w0 = twoPi * hz / sampleRate;
    const float c = std::cos(w0);
    const float alpha = std::sin(w0) / 1.4142f;
    const float a0 = 1.0f + alpha;
    const float b0 = (1.0f + c) / 2.0f / a0;
    // The middle coefficient is -2 * b0, which makes the numerator vanish at 0 Hz.
    return { b0, -(1.0f + c) / a0, b0, -2.0f * c / a0, (1.0f - alpha) / a0 };
}

CompressorCurve compressorCurve(float threshold, float ratio, float makeupGain, float levelDb, int width, int height,
                                bool withDot)
{
    CompressorCurve curve;
    if (ratio == 0.0f)
        return curve;
    const float w = (float) width, h = (float) height;
    // The threshold's column, on the same axis as the points below, with a 10 pixel margin at both
    // ends. At a width of 680 one dB takes 10 pixels, so -20 dB lies at 410.
    const float tx = (threshold + 60.0f) * (w - 20.0f) / 66.0f + 10.0f;
    float knee = 0.0f;
    bool curved = false, dotFound = false;
    float firstOutput = 0.0f;
    for (int d = -60; d <= 6; ++d)
    {
        const float input = (float) d;
        // With threshold -20 and ratio 3, an input of -10 gives -16.67 before the make-up gain.
        float output = input < threshold ? input : (input - threshold) / ratio + threshold;
        output += makeupGain;
        const float x = (w - 20.0f) / 66.0f * (input + 60.0f) + 10.0f;
        const float y = (h - 10.0f) - (h - 20.0f) / 66.0f * (output + 60.0f);
        const float offset = std::abs(x - tx);
        if (offset <= 2.0f)
            knee = y;
        if (curve.points.empty())
        {
            curve.path.startNewSubPath(x, y);
            firstOutput = output;
        }
        else if (offset >= 40.0f)
        {
            if (x > tx && ! curved)
            {
                curve.path.quadraticTo(tx, knee, x, y);
                curved = true;
            }
            else
                curve.path.lineTo(x, y);
        }
        curve.points.push_back({ x, y });
        // The level is compared with the output, not the input, and a later match replaces an
        // earlier one.
        if (withDot && std::abs(output - levelDb) <= 2.0f)
        {
            curve.dot = { x, y };
            dotFound = true;
        }
    }
    // Reached when the threshold is so near the right end that no point lies 40 pixels beyond it;
    // the bend then ends at the last point.
    if (! curved)
        curve.path.quadraticTo(tx, knee, curve.points.back().x, curve.points.back().y);
    if (withDot)
    {
        if (! dotFound)
            curve.dot = levelDb > firstOutput ? curve.points.back() : curve.points.front();
        juce::Point<float> nearest;
        // The bend leaves the computed points, so the dot is moved onto the drawn path.
        curve.path.getNearestPoint(curve.dot, nearest, {}, 0.6f);
        curve.dot = nearest;
    }
    return curve;
}

int exciterPointCount(int width)
{
    // A width of 95 gives 10 points, at 0 to 90. Negative widths need their own case because -5 /
    // 10 truncates to 0 and would give one point.
    return width < 0 ? 0 : width / 10 + 1;
}

std::vector<juce::Point<float>> exciterTrace(const ExciterInputs& in, ExciterRoll roll, std::vector<float>& bars,
                                             int width, int height, const std::function<float()>& random)
{
    const float w = (float) width, cy = 0.5f * (float) height, h3 = (float) height / 3.0f;
    // At a width of 500 with both tunes at 0.5 the low zone ends at 110 and the high one starts at
    // 390. Raising a tune moves its edge to the right, widening the low zone but narrowing the
    // high one.
    const float lowEdge = 10.0f + in.dunvexTune * 0.4f * w;
    const float highEdge = (w - 10.0f) - (1.0f - in.lumexaTune) * 0.4f * w;
    const float levelFactor = std::clamp((in.levelDb + 60.0f) / 66.0f, 0.25f, 1.0f);
    const auto count = (std::size_t) exciterPointCount(width);
    // Only ever grown, so heights past the current width survive a temporary shrink.
    if (bars.size() < count)
        bars.resize(count, 0.0f);

    std::vector<juce::Point<float>> points;
    points.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        const float x = (float) (i * 10);
        const bool inLow = x < lowEdge && in.dunvexEnabled;
        const bool inHigh = x > highEdge && in.lumexaEnabled;
        // A point outside the enabled zones has its stored height erased; if a zone later covers
        // it, it stays flat until new heights are rolled.
        float v = inLow || inHigh ? bars[i] : 0.0f;
        if (! roll.frozen && ((inLow && ! roll.keepLow) || (inHigh && ! roll.keepHigh)))
            v = random();
        bars[i] = v;
        const float k = inLow ? in.dunvexDrive : inHigh ? in.lumexaHarmonics : 1.0f;
        points.push_back({ x, cy - k * h3 * v * levelFactor });
    }
    return points;
}

float libraryRandom()
{
    return (float) std::rand() * (1.0f / 2147483648.0f);
}

GateLines gateLines(float threshold, float hysteresis, float height)
{
    // With threshold -30, hysteresis 0.2 and height 330, the gate opens at y = 180 and closes at
    // -36 dB, y = 210.
    return { gateScale().yOf(threshold, height), gateScale().yOf(threshold - 30.0f * hysteresis, height) };
}

float gateSampleY(float level, float height)
{
    return gateScale().yOf(levelToDb(level), height);
}

bool gateOpen(const GateLines& lines, float y, bool wasOpen)
{
    // Between the two lines the previous state decides: with lines at 180 and 210, y = 200 keeps
    // an open gate open and a closed one closed.
    return lines.open > y || (wasOpen && lines.close > y);
}

std::optional<GateTiming> gateTiming(int width)
{
    const int n = width / 3;
    if (n <= 0)
        return std::nullopt;
    // A width of 300 gives 100 samples, 50 ms apart. The period is truncated, so other widths can
    // span slightly less than five seconds.
    return GateTiming { n, 5000 / n };
}

int panPosition(float share)
{
    const float n = share * 100.0f;
    // Rounds to a whole percent, halves away from zero, before doubling, so positions are always
    // even: 0.25 gives -50 and 0.5 gives 0.
    return 2 * (int) (n < 0.0f ? n - 0.5f : n + 0.5f) - 100;
}

juce::Rectangle<int> panBar(int p, int top, int width, int, int barHeight)
{
    // Both bars grow outwards from the centre line, inside 15 pixel margins. At a width of 231,
    // position 50 covers 116 to 166 and -50 covers 65 to 114, on either side of the line at 114 to
    // 116.
    const int aw = std::max(width - 30, 0);
    const int left = aw / 2;
    const int gapR = std::min(1, aw - left);
    const int right = aw - left - gapR;
    const int gapL = std::min(1, left);
    if (p > 0)
    {
        const int w = std::min(right, (int) ((float) right * ((float) p / 100.0f)));
        return { left + gapR + 15, top, w, barHeight };
    }
    if (p < 0)
    {
        const int half = left - gapL;
        const int w = std::min(half, (int) ((float) half * ((float) -p / 100.0f)));
        return { half - w + 15, top, w, barHeight };
    }
    return {};
}

juce::Rectangle<int> panCentreLine(int width, int height)
{
    const int aw = std::max(width - 30, 0), ah = std::max(height - 30, 0);
    return { (aw - 2) / 2 + 15, 15, 2, ah };
}

} // namespace graph
