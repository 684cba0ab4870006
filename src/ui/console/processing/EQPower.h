// The power column of the channel processing editor while the equaliser is on show: four round
// buttons, from the top the whole equaliser's and its high, mid and low bands', each lit while
// its switch is on in the record in use (ChannelRotaryStyle.h). A click switches it over.
// Nothing happens while another processor is on show.
#pragma once

#include "core/Property_Base.h"
#include "session/ProcessingProperties.h"
#include "ui/console/processing/ChannelProcessorType.h"
#include "ui/kit/DeviceConfigButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class EQPower : public juce::Component, private juce::Button::Listener
{
public:
    EQPower(Property_Base<ChannelProcessorType>& selectedProcessor, ProcessingProperties& channelProcessing,
            ProcessingProperties& hostedProcessing, Property_Base<bool>& hostedProcessingAvailable,
            Property_Base<bool>& hostedChannelSelected);
    ~EQPower() override;

    void Refresh();
    void resized() override;

    Property_Base<ChannelProcessorType>& selectedProcessor;
    ProcessingProperties& channelProcessing;
    ProcessingProperties& hostedProcessing;
    Property_Base<bool>& hostedProcessingAvailable;
    Property_Base<bool>& hostedChannelSelected;
    std::unique_ptr<DeviceConfigButton> eqButton, highButton, midButton, lowButton;

private:
    void buttonClicked(juce::Button*) override;
    // The switch of `button` in `r`, or null for another button.
    Property_Base<bool>* FlagOf(juce::Button* button, ProcessingProperties& r) const;

    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(EQPower)
};
