/*
 * Shows and hides itself with `isOpen`, the same property the page binds and unbinds by, and keeps
 * the page centred at its fixed size.
 */
#include "ui/microphone/AudioSetupOverlay.h"

AudioSetupOverlay::AudioSetupOverlay(Session& session, Property_Base<BaseSessionInfo::UID>& currentSettingsDevice)
    : page(std::make_unique<AudioSetupComponent>(session, isOpen, currentSettingsDevice))
{
    addAndMakeVisible(*page);
    visibility = isOpen.changed.connect([this](bool open) { setVisible(open); });
}

AudioSetupOverlay::~AudioSetupOverlay()
{
    visibility.disconnect();
    // The page unbinds from the device before it goes.
    if (isOpen.get())
        page->OnOpenChanged(false);
}

void AudioSetupOverlay::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0x99000000u));
}

void AudioSetupOverlay::resized()
{
    // In a smaller window the offsets go negative, so the page is cut evenly: 700 wide puts it at
    // -40.
    page->setBounds((getWidth() - AudioSetupComponent::width) / 2, (getHeight() - AudioSetupComponent::height) / 2,
                    AudioSetupComponent::width, AudioSetupComponent::height);
}
