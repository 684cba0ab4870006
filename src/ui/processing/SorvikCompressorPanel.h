// The compressor block's editor: threshold, ratio, attack, release and make-up gain, with the
// transfer curve (SorvikBasePanel).
#pragma once

#include "ui/processing/CompressorGraph.h"
#include "ui/processing/SorvikBasePanel.h"

#include <memory>

class SorvikCompressorPanel : public SorvikBasePanel
{
public:
    explicit SorvikCompressorPanel(juce::Font font);
    ~SorvikCompressorPanel() override;

    Property_Base<bool> enable { false };
    Property_Base<float> threshold { -20.0f };
    Property_Base<float> ratio { 2.0f };
    Property_Base<float> attack { 1.0f };
    Property_Base<float> release { 20.0f };
    Property_Base<float> gain { 2.0f };
    // The signal's level (linear gain), set by the owner for the graph.
    Property_Base<float> level { 0.0f };

    std::unique_ptr<ParameterRotary> thresholdKnob;
    std::unique_ptr<RatioRotary> ratioKnob;
    std::unique_ptr<AttackRotary> attackKnob;
    std::unique_ptr<AttackRotary> releaseKnob;
    std::unique_ptr<ParameterRotary> gainKnob;
    std::unique_ptr<CompressorGraph> graph;

    void ApplyKnobValues() override;
    void LayoutGraph(juce::Rectangle<int> area) override;
    void LayoutControls(juce::Rectangle<int> area) override;
    void OnActiveChanged(bool shown) override;
    void OnEnableChanged(bool enabled) override;
};

// The master bus's compressor-limiter: threshold, attack, release and gain; its graph always
// shows a 3:1 ratio, whatever `ratio` holds.
class SorvikLevorixPanel : public SorvikBasePanel
{
public:
    explicit SorvikLevorixPanel(juce::Font font);
    ~SorvikLevorixPanel() override;

    Property_Base<bool> enable { false };
    Property_Base<float> threshold { -20.0f };
    Property_Base<float> ratio { 2.0f };
    Property_Base<float> attack { 1.0f };
    Property_Base<float> release { 20.0f };
    Property_Base<float> gain { 2.0f };
    Property_Base<float> level { 0.0f };

    std::unique_ptr<ParameterRotary> thresholdKnob;
    std::unique_ptr<AttackRotary> attackKnob;
    std::unique_ptr<AttackRotary> releaseKnob;
    std::unique_ptr<ParameterRotary> gainKnob;
    std::unique_ptr<CompressorGraph> graph;

    void ApplyKnobValues() override;
    void LayoutGraph(juce::Rectangle<int> area) override;
    void LayoutControls(juce::Rectangle<int> area) override;
    void OnActiveChanged(bool shown) override;
    void OnEnableChanged(bool enabled) override;
};
