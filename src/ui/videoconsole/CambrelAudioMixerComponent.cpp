#include "ui/videoconsole/CambrelAudioMixerComponent.h"

CambrelAudioMixerComponent::CambrelAudioMixerComponent(Session& s, Property_Base<BaseSessionInfo::UID>& device)
    : session(s), currentDevice(device)
{
    setOpaque(true);
    setSize(width, height);
}

CambrelAudioMixerComponent::~CambrelAudioMixerComponent() = default;

void CambrelAudioMixerComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xFF000000));
}
