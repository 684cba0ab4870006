/*
 * Draws a curve computed from two parameter structures of the record in use, not from any sound. A
 * change of either structure, of the record or of the size leads to RebuildCurve, which stores a
 * new path and asks for a repaint; paint only strokes the stored path. The exciter's enabled flag
 * alone decides between the curve and the label.
 */
#include "ui/console/processing/ExciterGraphNonAudio.h"

#include "ui/console/processing/ChannelRotaryStyle.h"

ExciterGraphNonAudio::ExciterGraphNonAudio(ProcessingProperties& channel, ProcessingProperties& hosted,
                                           Property_Base<bool>& available, Property_Base<bool>& channelSelected)
    : channelProcessing(channel), hostedProcessing(hosted), hostedProcessingAvailable(available),
      hostedChannelSelected(channelSelected)
{
    setOpaque(false);
    styleDeactivatedLabel(deactivatedLabel);
    addChildComponent(deactivatedLabel);
    curve.setUsingNonZeroWinding(true);
    availableConnection = hostedProcessingAvailable.changed.connect([this](bool) { Update(); });
    hostedConnection = hostedChannelSelected.changed.connect([this](bool) { Update(); });
    Update();
}

ExciterGraphNonAudio::~ExciterGraphNonAudio()
{
    Unlink();
}

void ExciterGraphNonAudio::Unlink()
{
    lumexaConnection.disconnect();
    dunvexConnection.disconnect();
}

void ExciterGraphNonAudio::Update()
{
    Unlink();
    auto& r = processingInUse(channelProcessing, hostedProcessing, hostedProcessingAvailable, hostedChannelSelected);
    lumexaConnection = r.fx.exciter.changed.connect([this](const LumexaParams& p) { OnLumexaChanged(p); });
    dunvexConnection = r.fx.bassEnhancer.changed.connect([this](const DunvexParams& p) { OnDunvexChanged(p); });
    // The state is read here directly because the new connections report later changes only.
    enabled = r.fx.exciter.get().enabled;
    deactivatedLabel.setVisible(! enabled);
    RebuildCurve();
}

void ExciterGraphNonAudio::OnLumexaChanged(const LumexaParams& p)
{
    enabled = p.enabled;
    deactivatedLabel.setVisible(! enabled);
    RebuildCurve();
}

// The bass structure only reshapes the curve; its own enabled flag has no say in what is shown.
void ExciterGraphNonAudio::OnDunvexChanged(const DunvexParams&)
{
    RebuildCurve();
}

juce::Path ExciterGraphNonAudio::curveFor(int W, int H, const LumexaParams& lumexa, const DunvexParams& dunvex)
{
    // The knees may move over 40% of the width and the ends may rise by a quarter of the height.
    // For 400 x 200 that is L = 160, Q = 50 and a middle line at y0 = 100.
    const int L = (int) (0.4 * W);
    const int Q = (int) (0.25 * H);
    const int y0 = H / 2;
    const float m = lumexa.harmonics / 100.0f;
    // Maps 600 to 5000 Hz onto 0 to 1, as b does for 60 to 312 Hz.
    const float t = (lumexa.tune - 600.0f) / 4400.0f;
    const float d = dunvex.drive / 100.0f;
    const float b = (dunvex.tune - 60.0f) / 252.0f;
    // In the 400 x 200 graph, a bass tune of 186 gives b = 0.5 and x1 = 90, and an exciter tune of
    // 2800 gives t = 0.5 and x2 = 310. Full drive lifts the left end to y = 50, since smaller y is
    // higher.
    const float x1 = b * (float) L + 10.0f;
    const float x2 = (float) (W - 10) - (1.0f - t) * (float) L;
    const float yLow = (float) y0 - d * (float) Q;
    const float yHigh = (float) y0 - m * (float) Q;

    juce::Path p;
    p.setUsingNonZeroWinding(true);
    // Numbers from the console that are not numbers draw nothing.
    for (float v : { x1, x2, yLow, yHigh })
        if (! std::isfinite(v))
            return p;
    p.startNewSubPath(0.0f, yLow);
    // The control point has the height of the end point, so the curve leaves the edge level before
    // bending to the middle line.
    p.quadraticTo(x1 / 2.0f, yLow, x1, (float) y0);
    p.lineTo(x2, (float) y0);
    p.quadraticTo(x2 + ((float) W - x2) / 2.0f, yHigh, (float) W, yHigh);
    return p;
}

void ExciterGraphNonAudio::RebuildCurve()
{
    // Both structures are read again, because a signal brings only one of them and the curve needs
    // both.
    auto& r = processingInUse(channelProcessing, hostedProcessing, hostedProcessingAvailable, hostedChannelSelected);
    curve = curveFor(getWidth(), getHeight(), r.fx.exciter.get(), r.fx.bassEnhancer.get());
    repaint();
}

void ExciterGraphNonAudio::paint(juce::Graphics& g)
{
    if (! enabled)
        return;
    g.setColour(juce::Colour(0xffbdff00u));
    g.strokePath(curve, juce::PathStrokeType(4.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void ExciterGraphNonAudio::resized()
{
    deactivatedLabel.setBounds(getLocalBounds());
    // The curve follows the size too: the editor gives the graph its place after building it.
    RebuildCurve();
}
