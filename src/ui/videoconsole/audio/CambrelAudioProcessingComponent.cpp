#include "ui/videoconsole/audio/CambrelAudioProcessingComponent.h"

CambrelAudioProcessingComponent::CambrelAudioProcessingComponent(
    Session& s, Property_Base<BaseSessionInfo::UID>& device, Property_Base<CambrelInfo::AudioSourceType>& source,
    Property_Base<CambrelInfo::MixType>& mix, Property_Base<CambrelAudioProcessingOverlay::ModeType>& m,
    Property_Base<bool>& hold, sigslot::signal_st<>& close, CambrelDialogues& d)
    : session(s), currentDevice(device), selectedSource(source), currentMix(mix), mode(m), holdOpen(hold),
      closeRequested(close), dialogues(d)
{
    addAndMakeVisible(closeButton);
    closeButton.addListener(this);
}

CambrelAudioProcessingComponent::~CambrelAudioProcessingComponent()
{
    closeButton.removeListener(this);
}

void CambrelAudioProcessingComponent::paint(juce::Graphics& g)
{
    const float header = (float) juce::jmin(getHeight(), 89);
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff2e2e2eu), 0.0f, 0.0f, juce::Colour(0xff101010u), 0.0f,
                                           header, false));
    g.fillRect(0.0f, 0.0f, (float) getWidth(), header);
    g.setColour(juce::Colour(0xff171717u));
    g.fillRect(0.0f, header, (float) getWidth(), (float) getHeight() - header);
}

void CambrelAudioProcessingComponent::resized()
{
    closeButton.setBounds(12, 14, 16, 16);
}

void CambrelAudioProcessingComponent::buttonClicked(juce::Button* b)
{
    if (b == &closeButton)
        closeRequested();
}
