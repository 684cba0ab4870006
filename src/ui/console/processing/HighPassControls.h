// The high-pass filter's panel of the channel processing editor: FREQUENCY (20 to 200 Hz) and
// SLOPE (6, 12, 18 or 24 dB/Oct) for a console channel. For a hosted device whose processing is
// edited they give way to its fixed choices: "60Hz" alone, or "75Hz" and "150Hz", of which
// choosing one clears the other. The filter is switched with the power button; switched off,
// the knobs and the two choices are dimmed and disabled.
#pragma once

#include "core/Property_Base.h"
#include "session/ProcessingProperties.h"
#include "ui/console/processing/ChannelRotaryStyle.h"
#include "ui/kit/DeviceConfigPropertyButton.h"
#include "ui/processing/ParameterRotary.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class HighPassControls : public juce::Component
{
public:
    HighPassControls(Property_Base<int>& channelIndex, Property_Base<bool>& hostedChannelSelected,
                     ProcessingProperties& channelProcessing, ProcessingProperties& hostedProcessing,
                     Property_Base<bool>& hostedProcessingAvailable, Property_Base<bool>& hostedHpf60);
    ~HighPassControls() override;

    void Update();
    void UpdateVisibility();
    void OnEnabledChanged(bool on);
    void resized() override;

    Property_Base<bool>& hostedChannelSelected;
    ProcessingProperties& channelProcessing;
    ProcessingProperties& hostedProcessing;
    Property_Base<bool>& hostedProcessingAvailable;
    Property_Base<bool>& hostedHpf60;
    std::unique_ptr<FrequencyRotary> frequency;
    std::unique_ptr<SlopeRotary> slope;
    std::unique_ptr<DeviceConfigPropertyButton> hpf60Button, hpf75Button, hpf150Button;
    juce::Label hpf60Label, hpf75Label, hpf150Label;

private:
    // The user chose one of the hosted device's two presets: the other is cleared first.
    void ChoosePreset(bool lower);

    WidgetLinks links;
    sigslot::scoped_connection channelConnection, hostedConnection, availableConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(HighPassControls)
};
