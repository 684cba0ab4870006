// The three-band equaliser's response from 20 Hz to 22 kHz on a +-12 dB scale: a dashed 0 dB
// line, the combined curve of the switched-on bands (each a peaking section) and a dot on the
// curve at each switched-on band's centre. Drawn from the properties at every paint; a change
// of a band's frequency, gain or Q recomputes all three sections, a band switch only repaints.
// A quality factor of 0 has no section; the panels never offer it. Message thread only.
#pragma once

#include "core/Property_Base.h"
#include "ui/processing/GraphMath.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class EqGraph : public juce::Component
{
public:
    explicit EqGraph(juce::Colour colour);
    ~EqGraph() override;

    Property_Base<bool> lowEnabled { false };
    Property_Base<float> lowFrequency { 0.0f };
    Property_Base<float> lowQ { 0.0f };
    Property_Base<float> lowGain { 0.0f };
    Property_Base<bool> midEnabled { false };
    Property_Base<float> midFrequency { 0.0f };
    Property_Base<float> midQ { 0.0f };
    Property_Base<float> midGain { 0.0f };
    Property_Base<bool> highEnabled { false };
    Property_Base<float> highFrequency { 0.0f };
    Property_Base<float> highQ { 0.0f };
    Property_Base<float> highGain { 0.0f };

    void updateCoefficients();
    // The combined magnitude of the switched-on bands at `hz` (1 with none on).
    float magnitudeAt(float hz) const;
    const graph::Section& section(int band) const { return sections[band]; } // 0 low, 1 mid, 2 high

    void paint(juce::Graphics&) override;

private:
    const juce::Colour colour;
    graph::Section sections[3];
    std::vector<sigslot::scoped_connection> links;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(EqGraph)
};
