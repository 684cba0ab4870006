/*
 * Builds the parts of the audio processing page once and switches them by a mode shared with the
 * owner: at most one of the three panels is active and visible, and the navigation appears with
 * the source panel. Mode, source, mix and hold are references, so their owner must outlive the
 * page. Closing goes the other way: the button fires the owner's `closeRequested`, and the page
 * itself changes nothing.
 */
#include "ui/videoconsole/audio/CambrelAudioProcessingComponent.h"

#include "ui/videoconsole/audio/DelayPanel.h"
#include "ui/videoconsole/audio/LevorixPanel.h"
#include "ui/videoconsole/audio/SourceNavigation.h"
#include "ui/videoconsole/audio/SourcePanel.h"

using ModeType = CambrelAudioProcessingOverlay::ModeType;

CambrelAudioProcessingComponent::CambrelAudioProcessingComponent(
    Session& s, Property_Base<BaseSessionInfo::UID>& device, Property_Base<CambrelInfo::AudioSourceType>& source,
    Property_Base<CambrelInfo::MixType>& mix, Property_Base<CambrelAudioProcessingOverlay::ModeType>& m,
    Property_Base<bool>& hold, sigslot::signal_st<>& close, CambrelDialogues& d)
    : session(s), currentDevice(device), selectedSource(source), currentMix(mix), mode(m), holdOpen(hold),
      closeRequested(close), dialogues(d),
      navigation(std::make_unique<SourceNavigation>(s, device, source, mix, hold)),
      levorixPanel(std::make_unique<LevorixPanel>(s, device)),
      delayPanel(std::make_unique<DelayPanel>(s, device, hold)),
      sourcePanel(std::make_unique<SourcePanel>(s, device, source, hold, d))
{
    addChildComponent(*sourcePanel);
    addChildComponent(*navigation);
    addChildComponent(*levorixPanel);
    addChildComponent(*delayPanel);
    addAndMakeVisible(closeButton);
    closeButton.addListener(this);
    modeLink = mode.changed.connect([this](ModeType value) { OnModeChanged(value); });
    // The parts were added hidden and the link reports later changes only, so the starting mode is
    // applied by hand.
    OnModeChanged(mode.get());
}

CambrelAudioProcessingComponent::~CambrelAudioProcessingComponent()
{
    // The mode belongs to the owner and may still change, so its handler must go before the panels
    // it uses.
    modeLink.disconnect();
    closeButton.removeListener(this);
}

void CambrelAudioProcessingComponent::OnModeChanged(ModeType value)
{
    // ModeType::None matches no comparison, which leaves every panel inactive and hidden.
    delayPanel->active.set(value == ModeType::Delay);
    delayPanel->setVisible(value == ModeType::Delay);
    navigation->setVisible(value == ModeType::Source);
    sourcePanel->active.set(value == ModeType::Source);
    sourcePanel->setVisible(value == ModeType::Source);
    levorixPanel->active.set(value == ModeType::Levorix);
    levorixPanel->setVisible(value == ModeType::Levorix);
}

void CambrelAudioProcessingComponent::paint(juce::Graphics& g)
{
    // Below a height of 89 the header takes all of it and the body's height is zero.
    const float header = (float) juce::jmin(getHeight(), 89);
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff2e2e2eu), 0.0f, 0.0f, juce::Colour(0xff101010u), 0.0f,
                                           header, false));
    g.fillRect(0.0f, 0.0f, (float) getWidth(), header);
    g.setColour(juce::Colour(0xff171717u));
    g.fillRect(0.0f, header, (float) getWidth(), (float) getHeight() - header);
}

void CambrelAudioProcessingComponent::resized()
{
    const int w = getWidth(), h = getHeight();
    closeButton.setBounds(12, 14, 16, 16);
    // The navigation sits in the header band from y 11 to y 89.
    const int bandTop = juce::jmin(h, 11), bandBottom = juce::jmin(h, 89);
    // The band offers 78 px but the navigation takes at most 69, ending at y 80. At height 50 it
    // gets 50 - 11 = 39, and at 11 or less it gets none.
    navigation->setBounds((w - 156) / 2, bandTop, 156, juce::jmin(69, juce::jmax(bandBottom - bandTop, 0)));
    const juce::Rectangle<int> body(0, 89, w, juce::jmax(h - 89, 0));
    levorixPanel->setBounds(body);
    delayPanel->setBounds(body);
    sourcePanel->setBounds(body);
}

void CambrelAudioProcessingComponent::buttonClicked(juce::Button* b)
{
    if (b == &closeButton)
        closeRequested();
}
