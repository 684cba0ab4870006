// The de-esser's response: a dip of `ratio` dB at its frequency, the whole curve shifted down as
// the threshold rises, with a dot at the bottom of the dip. Rebuilt only while the block is on
// (and the graph has a width); switched off, the stored curve stays. Message thread only.
#pragma once

#include "core/Property_Base.h"
#include "ui/processing/GraphMath.h"

#include <juce_gui_basics/juce_gui_basics.h>

class DeesserGraph : public juce::Component
{
public:
    explicit DeesserGraph(juce::Colour colour);
    ~DeesserGraph() override;

    Property_Base<bool> enabled { false };
    Property_Base<float> threshold { 0.0f }; // dB
    Property_Base<float> ratio { 0.0f };     // the dip in dB
    Property_Base<float> frequency { 0.0f }; // Hz

    void rebuildCurve();
    const juce::Path& curve() const { return path; }
    juce::Point<float> dipDot() const { return dot; }
    const graph::Section& dip() const { return section; }

    void paint(juce::Graphics&) override;

private:
    const juce::Colour colour;
    juce::Path path;
    juce::Point<float> dot;
    graph::Section section;
    sigslot::scoped_connection links[4];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DeesserGraph)
};
