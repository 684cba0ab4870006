/*
 * Property changes recompute the filter section, then the path and dot derived from it; painting
 * only strokes the stored result. The section has to be set first because the curve and the dot
 * both read it through the same lambda.
 */
#include "ui/processing/DeesserGraph.h"

DeesserGraph::DeesserGraph(juce::Colour c) : colour(c)
{
    setInterceptsMouseClicks(false, false);
    links[0] = enabled.changed.connect([this](bool) { rebuildCurve(); });
    int i = 1;
    for (auto* p : { &threshold, &ratio, &frequency })
        links[i++] = p->changed.connect([this](float) { rebuildCurve(); });
}

DeesserGraph::~DeesserGraph() = default;

void DeesserGraph::rebuildCurve()
{
    const int width = getWidth(), height = getHeight();
    if (! enabled.get() || width == 0)
        return;
    section = graph::deesserSection(frequency.get(), ratio.get());

    const float w = (float) width, h = (float) height;
    const int hh = height / 2, ht = height / 3, hr = (height - ht) / 2;
    // Puts the 0 dB line at the threshold's height. With a height of 300, -60 dB gives a shift of
    // 60 and the line at y = 90; 0 dB gives -20 and y = 170.
    const float shift = (float) hh - ((threshold.get() + 60.0f) * (float) (ht - 20) / 60.0f + (float) hr - 10.0f);
    const auto yAt = [&](float hz) {
        return h - graph::bellScale().shareOf(graph::levelToDb(graph::magnitudeAt(section, hz))) * h - shift;
    };

    path.clear();
    for (int x = 0; x <= width; x += 3)
    {
        const float y = yAt(graph::frequencyAtColumn((float) x, w));
        if (x == 0)
            path.startNewSubPath(0.0f, y);
        else
            path.lineTo((float) x, y);
    }
    // At the centre the response is -ratio dB: a ratio of 6 in a height of 300 puts the dot 75
    // pixels below the 0 dB line.
    dot = { graph::columnOfFrequency(frequency.get(), w), yAt(frequency.get()) };
    repaint();
}

void DeesserGraph::paint(juce::Graphics& g)
{
    g.setColour(colour);
    g.strokePath(path, juce::PathStrokeType(4.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    g.fillEllipse(dot.x - 10.0f, dot.y - 10.0f, 20.0f, 20.0f);
}
