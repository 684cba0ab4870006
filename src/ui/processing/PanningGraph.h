// The panning block's bars: one bar (two in stereo, the left channel above the right) growing
// from a centre line towards the side it pans to, a full pan filling that whole half. Pans are
// shares from 0 (full left) to 1 (full right). Message thread only.
#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

class PanningGraph : public juce::Component
{
public:
    explicit PanningGraph(juce::Colour colour);
    ~PanningGraph() override;

    Property_Base<bool> stereo { false };
    Property_Base<float> pan { 0.0f };
    Property_Base<float> leftPan { 0.0f };
    Property_Base<float> rightPan { 0.0f };
    // 35 unless the owner sets another height and repaints.
    int barHeight = 35;

    // -100 (full left) to 100 (full right).
    int monoPosition = 0, leftPosition = 0, rightPosition = 0;

    void paint(juce::Graphics&) override;

private:
    const juce::Colour colour;
    sigslot::scoped_connection links[4];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PanningGraph)
};
