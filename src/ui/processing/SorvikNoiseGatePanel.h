// The noise gate block's editor: threshold, attack, hold, release, range and hysteresis, with
// the animated level trace of NoiseGateGraph, which runs while the block is on
// (SorvikBasePanel).
#pragma once

#include "ui/processing/NoiseGateGraph.h"
#include "ui/processing/SorvikBasePanel.h"

#include <memory>

class SorvikNoiseGatePanel : public SorvikBasePanel
{
public:
    explicit SorvikNoiseGatePanel(juce::Font font);
    ~SorvikNoiseGatePanel() override;

    Property_Base<bool> enable { false };
    Property_Base<float> threshold { -45.0f };
    Property_Base<float> attack { 30.0f };
    Property_Base<float> hold { 50.0f };
    Property_Base<float> release { 200.0f };
    Property_Base<float> range { 9.0f };
    Property_Base<float> hysteresis { 0.2f };
    Property_Base<float> level { 0.0f };

    std::unique_ptr<ParameterRotary> thresholdKnob;
    std::unique_ptr<AttackRotary> attackKnob;
    std::unique_ptr<AttackRotary> holdKnob;
    std::unique_ptr<AttackRotary> releaseKnob;
    std::unique_ptr<GateRangeRotary> rangeKnob;
    std::unique_ptr<HysteresisRotary> hysteresisKnob;
    std::unique_ptr<NoiseGateGraph> graph;

    void ApplyKnobValues() override;
    void LayoutGraph(juce::Rectangle<int> area) override;
    void LayoutControls(juce::Rectangle<int> area) override;
    void OnActiveChanged(bool shown) override;
    void OnEnableChanged(bool enabled) override;
};
