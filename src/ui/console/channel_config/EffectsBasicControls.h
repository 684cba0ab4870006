// The effects page of the larger consoles' processing tab: two round buttons, "Echo" and
// "Reverb". Each shows whether its effect is on for the dialog's channel, read straight from the
// console's EFFECTS_PARAMETERS [channel] echoOn / reverbOn; a click only opens that effect's
// editor (sets `openEffect` to echo or reverb) and never writes a switch. The page holds views of
// channels 0 to 8, the dialog's channels; a channel index outside them leaves the buttons as they
// were. Message thread only.
#pragma once

#include "console/EffectsParameters.h"
#include "core/Property_Base.h"
#include "ui/console/processing/ChannelFXTypes.h"
#include "ui/kit/DeviceConfigButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class EffectsBasicControls : public juce::Component, public SyncPropertyBase<bool>::Listener
{
public:
    static constexpr int channels = 9;

    EffectsBasicControls(SyncMultiClient& client, Property_Base<int>& channelIndex,
                         Property_Base<ChannelFXTypes>& openEffect, sigslot::signal_st<>& interaction);
    ~EffectsBasicControls() override;

    void mouseDown(const juce::MouseEvent&) override;
    void resized() override;
    void valueChanged(SyncPropertyBase<bool>& property) override;

    // Shows the switches of the dialog's channel.
    void UpdateEffectButtons();

    Property_Base<int>& channelIndex;
    sigslot::signal_st<>& interaction;
    std::vector<std::unique_ptr<SvSyncEffects::Echo<false>>> echoSets;
    std::vector<std::unique_ptr<SvSyncEffects::Reverb<false>>> reverbSets;
    std::unique_ptr<DeviceConfigButton> echoButton, reverbButton;
    juce::Label echoLabel, reverbLabel;

private:
    sigslot::scoped_connection channelConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(EffectsBasicControls)
};
