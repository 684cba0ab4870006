// The high-pass filter's response on a +-60 dB scale over a grey 0 dB bar: one second-order
// section at the cut-off, raised to the power slope / 6 (6 dB/Oct draws the section itself,
// 24 its fourth power). Drawn from the stored section at every paint. Message thread only.
#pragma once

#include "core/Property_Base.h"
#include "ui/processing/GraphMath.h"

#include <juce_gui_basics/juce_gui_basics.h>

class HighPassGraph : public juce::Component
{
public:
    explicit HighPassGraph(juce::Colour colour);
    ~HighPassGraph() override;

    Property_Base<float> frequency { 0.0f }; // Hz
    Property_Base<float> slope { 0.0f };     // dB per octave

    void updateCoefficients();
    // The drawn magnitude at `hz`: the section's, to the power slope / 6.
    float magnitudeAt(float hz) const;
    const graph::Section& filter() const { return section; }

    void paint(juce::Graphics&) override;

private:
    const juce::Colour colour;
    // Flat until the first frequency arrives.
    graph::Section section;
    sigslot::scoped_connection links[2];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(HighPassGraph)
};
