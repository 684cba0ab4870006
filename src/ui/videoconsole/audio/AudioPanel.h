// The frame of the audio mixer window's mixer page: a black rounded panel that holds the page
// and switches it on and off with its own `shown`.
#pragma once

#include "ui/videoconsole/audio/MixerPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class AudioPanel : public juce::Component
{
public:
    AudioPanel(Session& session, Property_Base<BaseSessionInfo::UID>& currentDevice, CambrelDialogues& dialogues);
    ~AudioPanel() override;

    void OnShownChanged(bool value);
    void paint(juce::Graphics&) override;
    void resized() override;

    Property_Base<bool> shown { false };
    std::unique_ptr<MixerPanel> mixer;

private:
    sigslot::scoped_connection shownLink;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AudioPanel)
};
