// The audio processing page that the mixer page opens over itself: a header with a close button
// and the panel of the overlay's mode below it.
// (Until the processing pages land: the header and the close button, with what it is built
// with.)
#pragma once

#include "ui/videoconsole/ZBLCloseButton.h"
#include "ui/videoconsole/audio/CambrelAudioProcessingOverlay.h"

#include <juce_gui_basics/juce_gui_basics.h>

class CambrelAudioProcessingComponent : public juce::Component, public juce::Button::Listener
{
public:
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

    Session& session;
    Property_Base<BaseSessionInfo::UID>& currentDevice;
    Property_Base<CambrelInfo::AudioSourceType>& selectedSource;
    Property_Base<CambrelInfo::MixType>& currentMix;
    Property_Base<CambrelAudioProcessingOverlay::ModeType>& mode;
    Property_Base<bool>& holdOpen;
    sigslot::signal_st<>& closeRequested;
    CambrelDialogues& dialogues;
    ZBLCloseButton closeButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CambrelAudioProcessingComponent)
};
