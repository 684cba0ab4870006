// The de-esser's panel of the channel processing editor: THRESHOLD, RATIO, ATTACK, RELEASE,
// GAIN and FREQUENCY, each linked to its field of the record in use. Switched off, the whole
// panel is dimmed and its knobs disabled.
#pragma once

#include "core/Property_Base.h"
#include "session/ProcessingProperties.h"
#include "ui/console/processing/ChannelRotaryStyle.h"
#include "ui/processing/ParameterRotary.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class DeEssControls : public juce::Component
{
public:
    DeEssControls(ProcessingProperties& channelProcessing, ProcessingProperties& hostedProcessing,
                  Property_Base<bool>& hostedProcessingAvailable, Property_Base<bool>& hostedChannelSelected);
    ~DeEssControls() override;

    void Update();
    void OnEnabledChanged(bool on);
    void resized() override;

    ProcessingProperties& channelProcessing;
    ProcessingProperties& hostedProcessing;
    Property_Base<bool>& hostedProcessingAvailable;
    Property_Base<bool>& hostedChannelSelected;
    std::unique_ptr<ParameterRotary> threshold;
    std::unique_ptr<RatioRotary> ratio;
    std::unique_ptr<AttackRotary> attack, release;
    std::unique_ptr<ParameterRotary> gain;
    std::unique_ptr<AttackRotary> frequency;

private:
    WidgetLinks links;
    sigslot::scoped_connection availableConnection, hostedConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DeEssControls)
};
