// The window of the video console's audio mixer, a video console window whose windowDevice is
// the mixer's console. The settings entry page builds one and keeps it for its whole life.
#pragma once

#include "ui/videoconsole/CambrelAudioMixerComponent.h"
#include "ui/videoconsole/CambrelWindow.h"

#include <memory>

class CambrelAudioMixerWindow : public CambrelWindow
{
public:
    explicit CambrelAudioMixerWindow(Session& session);
    // Unbinds the mixer before it is deleted.
    ~CambrelAudioMixerWindow() override;

    std::unique_ptr<CambrelAudioMixerComponent> content;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CambrelAudioMixerWindow)
};
