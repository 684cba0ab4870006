// The arithmetic of the processing editors' response graphs, as pure functions: levels in
// decibels, the graphs' level scales and logarithmic frequency axis, the second-order sections
// whose magnitude the frequency graphs draw, the compressor's transfer curve, the exciter's
// sketch, the noise gate's lines and samples and the panning bars. The graph components only
// call these and draw what they return.
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

namespace graph {

// A linear level in decibels; anything below 1e-5 (zero and negative levels too) is -100 dB.
float levelToDb(float level);

// Decibels to a share of a graph's height through breakpoints (dB, share) in ascending order:
// 0 below the first, 1 at or above the last, linear between two.
class LevelScale
{
public:
    LevelScale(std::initializer_list<std::pair<float, float>> points);
    float shareOf(float db) const;
    // y of `db` in a graph `height` pixels high: height - share * height.
    float yOf(float db, float height) const { return height - shareOf(db) * height; }

private:
    std::vector<std::pair<float, float>> points;
};

// The scales the graphs draw on.
const LevelScale& bellScale();     // de-esser and equaliser: -12 dB to +12 dB
const LevelScale& highPassScale(); // -60 dB to +60 dB
const LevelScale& gateScale();     // -60 dB to +6 dB

// The frequency axis, 20 Hz to 22 kHz on a logarithmic scale: column x of `width` stands for
// 20 * 1100^(x / width) Hz.
constexpr float lnOf1100 = 7.0030656f;
float frequencyAtColumn(float x, float width);
float columnOfFrequency(float hz, float width);

// A second-order section normalised to a0 = 1, in single precision.
struct Section
{
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
};

// Its magnitude at `hz` for a sample rate of 48000 (complex single-precision arithmetic).
float magnitudeAt(const Section&, float hz);
// A peaking section at `hz` with `gainDb` and quality `q`.
Section peakingSection(float hz, float gainDb, float q);
// The de-esser's dip: a peaking section of -ratio dB with quality 1.7.
Section deesserSection(float hz, float ratio);
// A high-pass section at `hz` with quality 0.7071.
Section highPassSection(float hz);

// The compressor's transfer curve from -60 dB to +6 dB in 1 dB steps over a graph of
// width x height, bent into a knee at the threshold, and the dot of the signal's level on it.
struct CompressorCurve
{
    juce::Path path;
    juce::Point<float> dot;
    // x and y of the 67 computed points, -60 dB first.
    std::vector<juce::Point<float>> points;
};
// `ratio` 0 gives an empty curve. The dot is placed only when `withDot`.
CompressorCurve compressorCurve(float threshold, float ratio, float makeupGain, float levelDb, int width, int height,
                                bool withDot);

// The exciter's sketch: a line across the middle with spikes in the bass enhancer's zone (left)
// and the harmonic exciter's zone (right).
struct ExciterInputs
{
    bool dunvexEnabled = false;
    float dunvexDrive = 0.0f, dunvexTune = 0.0f;
    bool lumexaEnabled = false;
    float lumexaHarmonics = 0.0f, lumexaTune = 0.0f;
    float levelDb = -60.0f;
};
struct ExciterRoll
{
    // Keep every spike's height (a rescale only).
    bool frozen = false;
    // Keep the high zone's, or the low zone's, heights.
    bool keepHigh = false, keepLow = false;
};
// The number of points (one every 10 px, 0 to width) and so of spike heights a width needs.
int exciterPointCount(int width);
// The trace's points; `bars` holds one height per point (grown to the count when shorter), new
// heights come from `random` (0 to 1).
std::vector<juce::Point<float>> exciterTrace(const ExciterInputs&, ExciterRoll, std::vector<float>& bars, int width,
                                             int height, const std::function<float()>& random);
// The C library's rand() times 2^-31.
float libraryRandom();

// The noise gate: where its opening and closing levels are drawn, on the trace's own scale.
struct GateLines
{
    float open = 0.0f, close = 0.0f;
};
// Hysteresis 1 stands for 30 dB below the threshold.
GateLines gateLines(float threshold, float hysteresis, float height);
// y of a level (linear gain) in the trace.
float gateSampleY(float level, float height);
// Whether the gate is open at y given the newest sample's state.
bool gateOpen(const GateLines&, float y, bool wasOpen);
// The number of samples of a graph `width` wide (one every 3 px) and their period in ms, so
// that they span five seconds; nothing for a graph with no sample.
struct GateTiming
{
    int samples;
    int periodMs;
};
std::optional<GateTiming> gateTiming(int width);

// The panning bars: position -100 (full left) to 100 (full right) from a pan share 0 to 1.
int panPosition(float share);
// The bar of position `p` at `top` in a graph of width x height, `barHeight` high; empty for
// the centre.
juce::Rectangle<int> panBar(int p, int top, int width, int height, int barHeight);
// The 2 px centre line.
juce::Rectangle<int> panCentreLine(int width, int height);

} // namespace graph
