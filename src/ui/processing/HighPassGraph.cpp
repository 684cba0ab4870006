/*
 * Stores one filter section and applies the slope only when a magnitude is read. A frequency
 * change therefore has to refresh the section before repainting, while a slope change just
 * repaints. The path is built anew at each paint from the current size.
 */
#include "ui/processing/HighPassGraph.h"

#include <cmath>

HighPassGraph::HighPassGraph(juce::Colour c) : colour(c)
{
    setInterceptsMouseClicks(false, false);
    links[0] = frequency.changed.connect([this](float) {
        updateCoefficients();
        repaint();
    });
    links[1] = slope.changed.connect([this](float) { repaint(); });
}

HighPassGraph::~HighPassGraph() = default;

void HighPassGraph::updateCoefficients()
{
    section = graph::highPassSection(frequency.get());
}

float HighPassGraph::magnitudeAt(float hz) const
{
    // Raising to a power multiplies the decibels: the section's -3 dB at the cut-off becomes -12
    // dB for a slope of 24. A slope of 0 gives 1, a flat line.
    return std::pow(graph::magnitudeAt(section, hz), slope.get() / 6.0f);
}

void HighPassGraph::paint(juce::Graphics& g)
{
    const int width = getWidth(), height = getHeight();
    const float w = (float) width, h = (float) height;
    g.setColour(juce::Colour(0x805f5f5fu));
    g.fillRect(1, (height - 4) / 2, width - 2, 4);

    juce::Path curve;
    for (int x = 0; x <= width; x += 3)
    {
        const float y = graph::highPassScale().yOf(graph::levelToDb(magnitudeAt(graph::frequencyAtColumn((float) x, w))), h);
        if (x == 0)
            curve.startNewSubPath(0.0f, y);
        else
            curve.lineTo((float) x, y);
    }
    g.setColour(colour);
    g.strokePath(curve, juce::PathStrokeType(4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
