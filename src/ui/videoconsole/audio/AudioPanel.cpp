/*
 * Frames the mixer page and passes `shown` on to it, so that the page is switched and made visible
 * together.
 */
#include "ui/videoconsole/audio/AudioPanel.h"

AudioPanel::AudioPanel(Session& session, Property_Base<BaseSessionInfo::UID>& currentDevice,
                       CambrelDialogues& dialogues)
    : mixer(std::make_unique<MixerPanel>(session, currentDevice, dialogues))
{
    addChildComponent(*mixer);
    shownLink = shown.changed.connect([this](bool v) { OnShownChanged(v); });
}

AudioPanel::~AudioPanel()
{
    // The page is told it is hidden while it still exists, even if the panel is destroyed while
    // showing.
    shownLink.disconnect();
    mixer->shown.set(false);
}

void AudioPanel::OnShownChanged(bool value)
{
    mixer->shown.set(value);
    mixer->setVisible(value);
}

void AudioPanel::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xff383838u));
    g.setColour(juce::Colour(0xff000000u));
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 3.0f);
}

void AudioPanel::resized()
{
    mixer->setBounds(getLocalBounds());
}
