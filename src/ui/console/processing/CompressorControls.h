// The compressor's panel of the channel processing editor: THRESHOLD, RATIO, ATTACK, RELEASE
// and GAIN over the compressor's structure in the record in use (the members of its second
// kind). A knob the user turns copies the structure, replaces its member and writes the whole
// back; a structure from the console moves every knob and writes nothing. A structure of
// another kind takes no edits (the copy compares equal).
#pragma once

#include "core/Property_Base.h"
#include "session/ProcessingProperties.h"
#include "ui/console/processing/ChannelRotaryStyle.h"
#include "ui/processing/ParameterRotary.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class CompressorControls : public juce::Component
{
public:
    CompressorControls(ProcessingProperties& channelProcessing, ProcessingProperties& hostedProcessing,
                       Property_Base<bool>& hostedProcessingAvailable, Property_Base<bool>& hostedChannelSelected);
    ~CompressorControls() override;

    void Update();
    void OnParamsChanged(const CompressorParams& p);
    void resized() override;

    ProcessingProperties& channelProcessing;
    ProcessingProperties& hostedProcessing;
    Property_Base<bool>& hostedProcessingAvailable;
    Property_Base<bool>& hostedChannelSelected;
    std::unique_ptr<ParameterRotary> threshold;
    std::unique_ptr<RatioRotary> ratio;
    std::unique_ptr<AttackRotary> attack, release;
    std::unique_ptr<ParameterRotary> gain;

private:
    void Write(float CompressorParams::*member, float v);

    bool following = false;
    sigslot::scoped_connection paramsConnection, availableConnection, hostedConnection;
    std::vector<sigslot::scoped_connection> knobConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CompressorControls)
};
