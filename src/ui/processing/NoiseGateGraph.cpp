/*
 * Scrolls a trace of the signal's level and colours it by whether the gate is open. Turning
 * `shown` on sizes the history from the width, links the two parameters to the dashed lines and
 * starts the timer. Each tick then drops the oldest sample and adds a new one, so the length stays
 * as showing set it, and paint only reads the history and the lines.
 */
#include "ui/processing/NoiseGateGraph.h"

NoiseGateGraph::NoiseGateGraph(juce::Colour c) : colour(c)
{
    setInterceptsMouseClicks(false, false);
    shownLink = shown.changed.connect([this](bool on) { OnShownChanged(on); });
}

NoiseGateGraph::~NoiseGateGraph()
{
    stopTimer();
}

void NoiseGateGraph::OnShownChanged(bool on)
{
    if (! on)
    {
        thresholdLink.disconnect();
        hysteresisLink.disconnect();
        stopTimer();
        return;
    }
    // Width and height are read at the moment of showing, so the bounds must be set before `shown`
    // turns on.
    const auto timing = graph::gateTiming(getWidth());
    history.assign(timing ? (std::size_t) timing->samples : 0, Sample { (float) getHeight(), false });
    const auto redraw = [this](float) {
        updateThresholdLines();
        repaint();
    };
    thresholdLink = threshold.changed.connect(redraw);
    hysteresisLink = hysteresis.changed.connect(redraw);
    updateThresholdLines();
    repaint();
    if (timing)
        startTimer(timing->periodMs);
    else
        stopTimer();
}

void NoiseGateGraph::updateThresholdLines()
{
    lines = graph::gateLines(threshold.get(), hysteresis.get(), (float) getHeight());
}

void NoiseGateGraph::timerCallback()
{
    if (history.empty())
        return;
    history.pop_front();
    const float y = graph::gateSampleY(level.get(), (float) getHeight());
    // The last state goes in as well, because a level between the two lines leaves the gate as it
    // was.
    const bool open = graph::gateOpen(lines, y, wasOpen);
    history.push_back({ y, open });
    wasOpen = open;
    repaint();
}

void NoiseGateGraph::paint(juce::Graphics& g)
{
    juce::Path openPath, shutPath;
    bool openDrawing = false, shutDrawing = false;
    float x = 0.0f;
    for (const auto& s : history)
    {
        auto& mine = s.open ? openPath : shutPath;
        auto& mineDrawing = s.open ? openDrawing : shutDrawing;
        auto& other = s.open ? shutPath : openPath;
        auto& otherDrawing = s.open ? shutDrawing : openDrawing;
        if (mineDrawing)
            mine.lineTo(x, s.y);
        else
        {
            mine.startNewSubPath(x, s.y);
            mineDrawing = true;
        }
        // A change of state ends the other path at this same point, so the colours meet without a
        // gap: samples shut at x = 0 and 3 and open at 6 draw white from 0 to 6 and start the
        // graph's colour at 6.
        if (otherDrawing)
        {
            other.lineTo(x, s.y);
            otherDrawing = false;
        }
        x += 3.0f;
    }
    const juce::PathStrokeType stroke(4.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    g.setColour(colour);
    g.strokePath(openPath, stroke);
    g.setColour(juce::Colours::white);
    g.strokePath(shutPath, stroke);

    const float w = (float) getWidth();
    const float openDashes[] = { 8.0f, 8.0f }, closeDashes[] = { 2.0f, 2.0f };
    g.setColour(juce::Colour(0xffeaeaeau));
    g.drawDashedLine({ 0.0f, lines.open, w, lines.open }, openDashes, 2, 4.0f);
    g.drawDashedLine({ 0.0f, lines.close, w, lines.close }, closeDashes, 2, 4.0f);
}
