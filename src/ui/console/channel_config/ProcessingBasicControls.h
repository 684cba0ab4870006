// The basic form of a channel's processing: the "Depth", "Sparkle" and "Punch" knobs, linked both
// ways to depth, sparkle and punch of the selected processing record (the hosted device's while
// `hostedDeviceSupported` and `channelOnHostedInput` both hold, else the channel's). The links are
// made again whenever either flag changes; the knob takes the record's value when linked. A press
// anywhere on the form emits `interaction`. Message thread only.
#pragma once

#include "session/ProcessingProperties.h"
#include "ui/console/channel_config/ConfigRotarySlider.h"
#include "ui/kit/ASLookAndFeel.h"
#include "videoconsole/model/PropertyLinks.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class ProcessingBasicControls : public juce::Component
{
public:
    ProcessingBasicControls(sigslot::signal_st<>& interaction, ProcessingProperties& channelSet,
                            ProcessingProperties& hostedSet, Property_Base<bool>& hostedDeviceSupported,
                            Property_Base<bool>& channelOnHostedInput);
    ~ProcessingBasicControls() override;

    void mouseDown(const juce::MouseEvent&) override;
    void resized() override;

    // The record the knobs edit now.
    ProcessingProperties& SelectedSet() const;
    void LinkKnobs();
    void UnlinkKnobs();

    sigslot::signal_st<>& interaction;
    ProcessingProperties& channelSet;
    ProcessingProperties& hostedSet;
    Property_Base<bool>& hostedDeviceSupported;
    Property_Base<bool>& channelOnHostedInput;
    // Depth, sparkle, punch.
    std::array<std::unique_ptr<ConfigRotarySlider>, 3> knobs;
    std::array<juce::Label, 3> labels;
    std::unique_ptr<ASLookAndFeel> knobLook;

private:
    ConnectionList knobLinks;
    std::vector<sigslot::scoped_connection> flagConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ProcessingBasicControls)
};
