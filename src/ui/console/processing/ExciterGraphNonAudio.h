// The exciter's curve on the channel processing editor's display, drawn from the parameters
// alone: its left end raised by the bass enhancer's drive, its bass knee moving right as the
// bass tune rises; its right end raised by the harmonics, its rise starting later as the exciter
// tune rises. "Deactivated" takes its place while the exciter is off. Follows the record in use.
#pragma once

#include "core/Property_Base.h"
#include "session/ProcessingProperties.h"

#include <juce_gui_basics/juce_gui_basics.h>

class ExciterGraphNonAudio : public juce::Component
{
public:
    ExciterGraphNonAudio(ProcessingProperties& channelProcessing, ProcessingProperties& hostedProcessing,
                         Property_Base<bool>& hostedProcessingAvailable, Property_Base<bool>& hostedChannelSelected);
    ~ExciterGraphNonAudio() override;

    // The curve for a graph of `width` x `height` (integers) and the two structures.
    static juce::Path curveFor(int width, int height, const LumexaParams& lumexa, const DunvexParams& dunvex);

    void Update();
    void Unlink();
    void OnLumexaChanged(const LumexaParams& p);
    void OnDunvexChanged(const DunvexParams& p);
    void RebuildCurve();
    void paint(juce::Graphics&) override;
    void resized() override;

    ProcessingProperties& channelProcessing;
    ProcessingProperties& hostedProcessing;
    Property_Base<bool>& hostedProcessingAvailable;
    Property_Base<bool>& hostedChannelSelected;
    bool enabled = false;
    juce::Label deactivatedLabel;
    juce::Path curve;

private:
    sigslot::scoped_connection lumexaConnection, dunvexConnection, availableConnection, hostedConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ExciterGraphNonAudio)
};
