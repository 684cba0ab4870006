// The video console's audio mixer: the content of the audio mixer window, for the console its
// target property names. (Until the audio mixer lands: its size and what it is built with.)
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

class Session;

class CambrelAudioMixerComponent : public juce::Component
{
public:
    static constexpr int width = 1197;
    static constexpr int height = 644;

    CambrelAudioMixerComponent(Session& session, Property_Base<BaseSessionInfo::UID>& currentDevice);
    ~CambrelAudioMixerComponent() override;

    void paint(juce::Graphics&) override;

    Session& session;
    Property_Base<BaseSessionInfo::UID>& currentDevice;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CambrelAudioMixerComponent)
};
