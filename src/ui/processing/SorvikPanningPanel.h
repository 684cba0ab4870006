// The panning block's editor: one PAN knob for a mono input, LEFT and RIGHT for a stereo one
// (the owner sets `stereo` from the input), with the pan bars (SorvikBasePanel).
#pragma once

#include "ui/processing/PanningGraph.h"
#include "ui/processing/SorvikBasePanel.h"

#include <memory>

class SorvikPanningPanel : public SorvikBasePanel
{
public:
    explicit SorvikPanningPanel(juce::Font font);
    ~SorvikPanningPanel() override;

    Property_Base<bool> stereo { false };
    Property_Base<bool> enable { false };
    Property_Base<float> pan { 50.0f };
    Property_Base<float> leftPan { 0.0f };
    Property_Base<float> rightPan { 100.0f };

    std::unique_ptr<PanRotary> panKnob;
    std::unique_ptr<PanRotary> leftKnob;
    std::unique_ptr<PanRotary> rightKnob;
    std::unique_ptr<PanningGraph> graph;

    void ApplyKnobValues() override;
    void LayoutGraph(juce::Rectangle<int> area) override;
    void LayoutControls(juce::Rectangle<int> area) override;
    void OnActiveChanged(bool shown) override;
    void OnEnableChanged(bool enabled) override;

private:
    void ShowKnobsForInput();
};
