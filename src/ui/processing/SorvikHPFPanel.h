// The high-pass filter's editor: cut-off frequency and slope (6 to 24 dB/Oct in four steps) on
// the second knob row, with the filter's response (SorvikBasePanel).
#pragma once

#include "ui/processing/HighPassGraph.h"
#include "ui/processing/SorvikBasePanel.h"

#include <memory>

class SorvikHPFPanel : public SorvikBasePanel
{
public:
    explicit SorvikHPFPanel(juce::Font font);
    ~SorvikHPFPanel() override;

    Property_Base<bool> enable { false };
    Property_Base<float> frequency { 70.0f };
    Property_Base<float> slope { 12.0f };

    std::unique_ptr<FrequencyRotary> frequencyKnob;
    std::unique_ptr<SlopeRotary> slopeKnob;
    std::unique_ptr<HighPassGraph> graph;

    void ApplyKnobValues() override;
    void LayoutGraph(juce::Rectangle<int> area) override;
    void LayoutControls(juce::Rectangle<int> area) override;
    void OnActiveChanged(bool shown) override;
    void OnEnableChanged(bool enabled) override;
};
