// The compressor's transfer curve (input -60 to +6 dB across, output up), bent into a knee at
// the threshold, lifted by the make-up gain, with a dot where the signal's level meets it. The
// compressor-limiter panel holds its ratio at 3; the console's channel editor shows no dot.
// The owner keeps the four properties equal to its own; every change rebuilds the curve, as
// does a resize. Message thread only.
#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

class CompressorGraph : public juce::Component
{
public:
    explicit CompressorGraph(juce::Colour colour);
    ~CompressorGraph() override;

    Property_Base<float> threshold { 0.0f };  // dB
    Property_Base<float> ratio { 0.0f };      // x of x:1; 0 draws nothing
    Property_Base<float> makeupGain { 0.0f }; // dB
    Property_Base<float> level { 0.0f };      // linear gain
    bool showLevelDot = true;

    void rebuildCurve();
    const juce::Path& curve() const { return path; }
    juce::Point<float> levelDot() const { return dot; }

    void paint(juce::Graphics&) override;
    void resized() override;

private:
    const juce::Colour colour;
    juce::Path path;
    juce::Point<float> dot;
    sigslot::scoped_connection links[4];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CompressorGraph)
};
