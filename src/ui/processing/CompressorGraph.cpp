/*
 * Rebuilds a stored path and dot whenever an input property or the size changes, and paints only
 * from what is stored. The shape itself comes from graph::compressorCurve.
 */
#include "ui/processing/CompressorGraph.h"

#include "ui/processing/GraphMath.h"

CompressorGraph::CompressorGraph(juce::Colour c) : colour(c)
{
    setInterceptsMouseClicks(false, false);
    int i = 0;
    // The four slots of `links` match these four properties; another property needs a larger
    // array.
    for (auto* p : { &threshold, &ratio, &makeupGain, &level })
        links[i++] = p->changed.connect([this](float) { rebuildCurve(); });
}

CompressorGraph::~CompressorGraph() = default;

void CompressorGraph::rebuildCurve()
{
    if (ratio.get() == 0.0f)
    {
        path.clear();
        return;
    }
    auto c = graph::compressorCurve(threshold.get(), ratio.get(), makeupGain.get(), graph::levelToDb(level.get()),
                                    getWidth(), getHeight(), showLevelDot);
    path = std::move(c.path);
    if (showLevelDot)
        dot = c.dot;
    repaint();
}

void CompressorGraph::resized()
{
    rebuildCurve();
}

void CompressorGraph::paint(juce::Graphics& g)
{
    g.setColour(colour);
    g.strokePath(path, juce::PathStrokeType(4.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    // The dot keeps its last position when a ratio of 0 clears the path, so the path is tested as
    // well.
    if (showLevelDot && ! path.isEmpty())
        g.fillEllipse(dot.x - 10.0f, dot.y - 10.0f, 20.0f, 20.0f);
}
