/*
 * Converts each pan to a position when it changes, asks for a repaint, and draws one or two bars
 * from the stored positions.
 */
#include "ui/processing/PanningGraph.h"

#include "ui/processing/GraphMath.h"

#include <algorithm>

PanningGraph::PanningGraph(juce::Colour c) : colour(c)
{
    setInterceptsMouseClicks(false, false);
    links[0] = stereo.changed.connect([this](bool) { repaint(); });
    const auto follow = [this](int& position) {
        return [this, &position](float share) {
            position = graph::panPosition(share);
            repaint();
        };
    };
    links[1] = pan.changed.connect(follow(monoPosition));
    links[2] = leftPan.changed.connect(follow(leftPosition));
    links[3] = rightPan.changed.connect(follow(rightPosition));
    // The positions start at 0, the centre, but a pan of 0 is full left; this first round brings
    // them into step.
    for (auto* p : { &pan, &leftPan, &rightPan })
        p->notify();
}

PanningGraph::~PanningGraph() = default;

void PanningGraph::paint(juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    const int ah = std::max(h - 30, 0);
    g.setColour(colour);
    if (! stereo.get())
        g.fillRect(graph::panBar(monoPosition, (ah - barHeight) / 2 + 15, w, h, barHeight));
    else
    {
        // The pair stays centred even when it is taller than the space: at a height of 80 with
        // bars of 35, top is -10 and the bars start at 5 and 40.
        const int top = (ah - 2 * barHeight) / 2;
        g.fillRect(graph::panBar(leftPosition, top + 15, w, h, barHeight));
        g.fillRect(graph::panBar(rightPosition, top + barHeight + 15, w, h, barHeight));
    }
    g.setColour(juce::Colour(0xff414141u));
    g.fillRect(graph::panCentreLine(w, h));
}
