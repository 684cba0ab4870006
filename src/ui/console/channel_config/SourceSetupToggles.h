// The on/off rows of the source setup tab: a caption area on the left and an ON/OFF switch on
// the right. The switch's ON face takes every colour the dialog announces on `colourPicked`, so a
// row matches the channel it configures. The owner links `toggleState` to the console.
#pragma once

#include "core/Property_Base.h"
#include "ui/kit/OnOffButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ConfigToggleBase : public juce::Component
{
public:
    explicit ConfigToggleBase(sigslot::signal_st<juce::Colour>& colourPicked);
    ~ConfigToggleBase() override;

    void resized() override;

    Property_Base<bool> toggleState { false };
    std::unique_ptr<OnOffButton> onOffButton;
    juce::Rectangle<int> labelArea;

private:
    sigslot::scoped_connection colourConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ConfigToggleBase)
};

class MicConfigToggle : public ConfigToggleBase
{
public:
    MicConfigToggle(sigslot::signal_st<juce::Colour>& colourPicked, const juce::String& caption);

    void resized() override;

    juce::Label caption;
};

// The streaming console's instrument switch: an instrument glyph for a caption. On channel 0 its
// ON colour is the instrument blue while the source is an instrument, the channel colour otherwise.
class InstToggle : public ConfigToggleBase
{
public:
    InstToggle(sigslot::signal_st<juce::Colour>& colourPicked, Property_Base<int>& channel,
               Property_Base<int>& microphoneType, Property_Base<juce::Colour>& channelColour);

    void paint(juce::Graphics&) override;
    void ApplyOnColour();

    Property_Base<int>& channel;
    Property_Base<int>& microphoneType;
    Property_Base<juce::Colour>& channelColour;
    std::unique_ptr<juce::Drawable> icon;

private:
    sigslot::scoped_connection channelConnection, typeConnection;
};
