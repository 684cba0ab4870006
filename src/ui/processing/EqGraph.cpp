/*
 * Keeps one filter section per band and derives the whole picture from them while painting, so a
 * new size needs no recalculation. Frequency, gain and Q handlers refresh the sections before
 * asking for a repaint; the switches are read later, when the magnitudes are combined.
 */
#include "ui/processing/EqGraph.h"

EqGraph::EqGraph(juce::Colour c) : colour(c)
{
    setInterceptsMouseClicks(false, false);
    for (auto* p : { &lowEnabled, &midEnabled, &highEnabled })
        links.push_back(p->changed.connect([this](bool) { repaint(); }));
    for (auto* p : { &lowFrequency, &lowQ, &lowGain, &midFrequency, &midQ, &midGain, &highFrequency, &highQ, &highGain })
        links.push_back(p->changed.connect([this](float) {
            updateCoefficients();
            repaint();
        }));
}

EqGraph::~EqGraph() = default;

void EqGraph::updateCoefficients()
{
    // The order low, mid, high is relied on by magnitudeAt and by callers of section().
    sections[0] = graph::peakingSection(lowFrequency.get(), lowGain.get(), lowQ.get());
    sections[1] = graph::peakingSection(midFrequency.get(), midGain.get(), midQ.get());
    sections[2] = graph::peakingSection(highFrequency.get(), highGain.get(), highQ.get());
}

float EqGraph::magnitudeAt(float hz) const
{
    // Multiplying linear magnitudes adds the bands' decibels, so +6 dB and -6 dB at the same
    // frequency cancel. A switched-off band is skipped, but its section stays up to date, which is
    // why switching it on needs only a repaint.
    float m = 1.0f;
    if (highEnabled.get())
        m *= graph::magnitudeAt(sections[2], hz);
    if (midEnabled.get())
        m *= graph::magnitudeAt(sections[1], hz);
    if (lowEnabled.get())
        m *= graph::magnitudeAt(sections[0], hz);
    return m;
}

void EqGraph::paint(juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    const float dashes[] = { 8.0f, 8.0f };
    g.setColour(juce::Colour(0x805f5f5fu));
    g.drawDashedLine({ 0.0f, 0.5f * h, w, 0.5f * h }, dashes, 2, 4.0f);

    // On this scale +6 dB is a share of 0.75 and lies a quarter of the height from the top; 0 dB
    // falls on the dashed line.
    const auto yAt = [&](float hz) { return graph::bellScale().yOf(graph::levelToDb(magnitudeAt(hz)), h); };
    juce::Path curve;
    for (int x = 0; x <= getWidth(); ++x)
    {
        const float y = yAt(graph::frequencyAtColumn((float) x, w));
        if (x == 0)
            curve.startNewSubPath(0.0f, y);
        else
            curve.lineTo((float) x, y);
    }
    g.setColour(colour);
    g.strokePath(curve, juce::PathStrokeType(4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    const struct
    {
        const Property_Base<bool>& on;
        const Property_Base<float>& frequency;
    } bands[] = { { highEnabled, highFrequency }, { midEnabled, midFrequency }, { lowEnabled, lowFrequency } };
    for (const auto& band : bands)
        if (band.on.get())
        {
            const float f = band.frequency.get();
            // The height comes from the combined response, so a dot also moves when a neighbouring
            // band lifts or lowers the curve there.
            const float x = graph::columnOfFrequency(f, w), y = yAt(f);
            g.fillEllipse(x - 7.5f, y - 7.5f, 15.0f, 15.0f);
        }
}
