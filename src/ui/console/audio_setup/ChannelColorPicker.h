// The colour picker over the channel strips: a slider of swatches (ColorsSliderLookAndFeel)
// bound to the source of the channel whose picker is open. Moving the slider writes the chosen
// colour into that source's INPUTSOURCE / inputColour; opening it only shows the source's
// colour (a colour the list lacks leaves the slider at the start and writes nothing).
// ChannelColorPopup is the window over the strip band that holds it.
#pragma once

#include "console/SyncProperty.h"
#include "core/Property_Base.h"
#include "ui/kit/ColorsSliderLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ChannelColorPicker : public juce::Component, public juce::Slider::Listener
{
public:
    ChannelColorPicker(Property_Base<int>& colourPickChannel, SyncMultiClient& client);
    ~ChannelColorPicker() override;

    void OnPickerChannelChanged();
    void sliderValueChanged(juce::Slider*) override;
    void paint(juce::Graphics&) override;
    void resized() override;

    Property_Base<int>& colourPickChannel;
    SyncMultiClient& client;
    // INPUTSOURCE [c] / inputColour of the picked channel's source c; empty while closed.
    std::unique_ptr<SyncProperty<juce::Colour>> sourceColour;
    ColorsSliderLookAndFeel sliderLook;
    juce::Slider slider;

private:
    sigslot::scoped_connection channelConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ChannelColorPicker)
};

class ChannelColorPopup : public juce::DialogWindow
{
public:
    ChannelColorPopup(Property_Base<int>& colourPickChannel, SyncMultiClient& client);
    ~ChannelColorPopup() override;

    sigslot::signal_st<> hideSignal;
    void Hide() { setVisible(false); }

    void mouseDown(const juce::MouseEvent&) override;
    // Draws nothing: the strips show through around the picker. (The window's own background
    // would be opaque white where the desktop has no compositing manager, as JUCE then makes
    // every window background opaque.)
    void paint(juce::Graphics&) override;
    void resized() override;
    void closeButtonPressed() override;

    Property_Base<int>& colourPickChannel;
    ChannelColorPicker picker;

protected:
    bool escapeKeyPressed() override { return false; }

private:
    sigslot::scoped_connection hideConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ChannelColorPopup)
};
