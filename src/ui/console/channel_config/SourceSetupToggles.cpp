/*
 * Lays out the on/off rows and keeps their switch in step with a bool. A click only flips
 * toggleState, to which the switch is bound, so whatever the owner links to that property follows.
 * The base computes labelArea in resized, and the derived rows fill it with a text label or a
 * painted glyph.
 */
#include "ui/console/channel_config/SourceSetupToggles.h"

#include "ui/console/audio_setup/SourceIcons.h"
#include "ui/kit/Fonts.h"

ConfigToggleBase::ConfigToggleBase(sigslot::signal_st<juce::Colour>& colourPicked)
{
    onOffButton = std::make_unique<OnOffButton>(toggleState);
    onOffButton->labelFontSize = 16.0f;
    onOffButton->onClick = [this] { toggleState.set(! toggleState.get()); };
    onOffButton->setWantsKeyboardFocus(false);
    colourConnection = colourPicked.connect([this](juce::Colour c) { onOffButton->SetOnColour(c); });
    addAndMakeVisible(*onOffButton);
    setWantsKeyboardFocus(false);
}

ConfigToggleBase::~ConfigToggleBase()
{
    // The slot reaches into onOffButton, so it is cut off before the members are destroyed.
    colourConnection.disconnect();
}

void ConfigToggleBase::resized()
{
    const int w = getWidth(), h = getHeight();
    // The switch takes at most 78 pixels at the right: a row 200 wide gives it x 122 and leaves a
    // label area of 122. At 78 or less the label area is empty.
    const int b = juce::jmin(w, 78);
    onOffButton->setBounds(w - b, 0, b, h);
    labelArea = { 0, 0, w - b, h };
}

MicConfigToggle::MicConfigToggle(sigslot::signal_st<juce::Colour>& colourPicked, const juce::String& text)
    : ConfigToggleBase(colourPicked)
{
    caption.setText(text, juce::dontSendNotification);
    caption.setFont(makeAppFont(0, 18.5f));
    caption.setColour(juce::Label::textColourId, juce::Colours::white);
    caption.setJustificationType(juce::Justification::centred);
    caption.setEditable(false);
    caption.setInterceptsMouseClicks(false, false);
    caption.setAccessible(false);
    addAndMakeVisible(caption);
}

void MicConfigToggle::resized()
{
    // The base must run first, since it sets the labelArea used here.
    ConfigToggleBase::resized();
    caption.setBounds(labelArea);
}

InstToggle::InstToggle(sigslot::signal_st<juce::Colour>& colourPicked, Property_Base<int>& c, Property_Base<int>& type,
                       Property_Base<juce::Colour>& colour)
    : ConfigToggleBase(colourPicked), channel(c), microphoneType(type), channelColour(colour)
{
    // The row keeps its own copy of the glyph. Without one, icon stays null and paint draws
    // nothing.
    if (auto glyph = audiosetup::inputTypeIcon(1))
        icon = glyph->createCopy();
    channelConnection = channel.changed.connect([this](int) { ApplyOnColour(); });
    typeConnection = microphoneType.changed.connect([this](int) { ApplyOnColour(); });
}

void InstToggle::ApplyOnColour()
{
    // On other channels the switch keeps the colour last announced by colourPicked.
    if (channel.get() != 0)
        return;
    onOffButton->SetOnColour(microphoneType.get() == 1 ? juce::Colour(0xff00cbf8) : channelColour.get());
}

void InstToggle::paint(juce::Graphics& g)
{
    if (icon != nullptr && ! labelArea.isEmpty())
        icon->drawWithin(g, labelArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}
