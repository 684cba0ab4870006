// The back-channel page of a Mixer pad: which console channel the pad sends back to.
// (Placeholder until the mixer pads land: its channel buttons.)
#pragma once

#include "console/SoundPads.h"
#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

class BackChannelPage : public juce::Component, public juce::Button::Listener
{
public:
    class BackChanButton : public juce::Button
    {
    public:
        explicit BackChanButton(int channelIndex) : juce::Button({}), channel(channelIndex) {}

        // Switches the button on or off; its title says which.
        void SetOn(bool on)
        {
            setToggleState(on, juce::dontSendNotification);
            setTitle("Channel " + juce::String(channel + 1) + (on ? " on" : " off"));
        }
        void paintButton(juce::Graphics&, bool, bool) override {}

        const int channel;
    };

    BackChannelPage(SvSyncTypes::SoundPads&, Property_Base<int>& /*selectedPad*/) { setOpaque(false); }

    void buttonClicked(juce::Button*) override {}

    juce::OwnedArray<BackChanButton> buttons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BackChannelPage)
};

class BackChannelPageBravix : public BackChannelPage
{
public:
    using BackChannelPage::BackChannelPage;
};
class BackChannelPageTamlo : public BackChannelPage
{
public:
    using BackChannelPage::BackChannelPage;
};
