// The audio processing page that the mixer page opens over itself: a header with a close button
// (and, for an input, the navigation between inputs) and the panel of the overlay's mode below
// it, which the page activates; the panels bind to the console themselves.
#pragma once

#include "ui/videoconsole/ZBLCloseButton.h"
#include "ui/videoconsole/audio/CambrelAudioProcessingOverlay.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class CambrelAudioProcessingComponent : public juce::Component, public juce::Button::Listener
{
public:
    class SourceNavigation;
    class LevorixPanel;
    class DelayPanel;
    class SourcePanel;

    CambrelAudioProcessingComponent(Session& session, Property_Base<BaseSessionInfo::UID>& currentDevice,
                                    Property_Base<CambrelInfo::AudioSourceType>& selectedSource,
                                    Property_Base<CambrelInfo::MixType>& currentMix,
                                    Property_Base<CambrelAudioProcessingOverlay::ModeType>& mode,
                                    Property_Base<bool>& holdOpen, sigslot::signal_st<>& closeRequested,
                                    CambrelDialogues& dialogues);
    ~CambrelAudioProcessingComponent() override;

    void paint(juce::Graphics&) override;
    void resized() override;
    void buttonClicked(juce::Button*) override;
    void OnModeChanged(CambrelAudioProcessingOverlay::ModeType mode);

    Session& session;
    Property_Base<BaseSessionInfo::UID>& currentDevice;
    Property_Base<CambrelInfo::AudioSourceType>& selectedSource;
    Property_Base<CambrelInfo::MixType>& currentMix;
    Property_Base<CambrelAudioProcessingOverlay::ModeType>& mode;
    Property_Base<bool>& holdOpen;
    sigslot::signal_st<>& closeRequested;
    CambrelDialogues& dialogues;
    std::unique_ptr<SourceNavigation> navigation;
    std::unique_ptr<LevorixPanel> levorixPanel;
    std::unique_ptr<DelayPanel> delayPanel;
    std::unique_ptr<SourcePanel> sourcePanel;
    ZBLCloseButton closeButton;

private:
    sigslot::scoped_connection modeLink;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CambrelAudioProcessingComponent)
};
