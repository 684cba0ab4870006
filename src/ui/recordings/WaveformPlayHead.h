// The fixed line in the middle of the waveform that marks the play position: 2 pixels wide,
// fading in from the top.
#pragma once

#include "ui/recordings/WaveformPanel.h"

class WaveformPanel::PlayHead : public juce::Component
{
public:
    PlayHead() = default;

    void paint(juce::Graphics&) override;
    void resized() override;

    juce::ColourGradient gradient;

private:
    // The line as the gradient fills it, for the current height (invalid: not drawn yet).
    juce::Image line;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PlayHead)
};
