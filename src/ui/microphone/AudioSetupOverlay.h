// The veil over the whole main window that holds the audio setup page, centred; shown while
// `isOpen`. The USB microphone pages open it, the page's close button and the main window
// close it.
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "ui/microphone/AudioSetupComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class Session;

class AudioSetupOverlay : public juce::Component
{
public:
    AudioSetupOverlay(Session& session, Property_Base<BaseSessionInfo::UID>& currentSettingsDevice);
    ~AudioSetupOverlay() override;

    Property_Base<bool> isOpen { false };
    std::unique_ptr<AudioSetupComponent> page;

    void paint(juce::Graphics&) override;
    void resized() override;

private:
    sigslot::scoped_connection visibility;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AudioSetupOverlay)
};
