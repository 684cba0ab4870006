// The noise gate's five-second level trace, scrolling from right to left: drawn in the graph's
// colour where the gate is open and in white where it is shut, under two dashed lines, the
// level that opens the gate and the lower one (threshold less hysteresis, 1 = 30 dB) below
// which it shuts again. Lines and trace share one scale, -60 dB at the bottom edge to +6 dB at
// the top, so the colour changes where the trace crosses a line.
//
// It animates only while `shown` (the block is on): showing takes one sample every 3 px of the
// width, all at the bottom edge, and a period that makes them span five seconds; hiding stops
// the timer and keeps the trace. A graph narrower than 3 px has no sample and does not animate.
// Message thread only.
#pragma once

#include "core/Property_Base.h"
#include "ui/processing/GraphMath.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <deque>

class NoiseGateGraph : public juce::Component, public juce::Timer
{
public:
    explicit NoiseGateGraph(juce::Colour colour);
    ~NoiseGateGraph() override;

    struct Sample
    {
        float y;
        bool open;
    };

    Property_Base<bool> shown { false };
    Property_Base<float> threshold { 0.0f };  // dB
    Property_Base<float> hysteresis { 0.0f }; // 0 to 1
    // The signal's level (linear gain), read at each tick.
    Property_Base<float> level { 0.0f };

    void OnShownChanged(bool on);
    void updateThresholdLines();
    const std::deque<Sample>& samples() const { return history; }
    graph::GateLines lineHeights() const { return lines; }

    void timerCallback() override;
    void paint(juce::Graphics&) override;

private:
    const juce::Colour colour;
    graph::GateLines lines;
    bool wasOpen = false;
    std::deque<Sample> history;
    sigslot::scoped_connection shownLink, thresholdLink, hysteresisLink;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(NoiseGateGraph)
};
