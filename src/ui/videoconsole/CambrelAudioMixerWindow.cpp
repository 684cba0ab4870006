/*
 * Hosts the mixer as content the window does not own, so destruction unbinds the device, detaches
 * the content and then deletes it.
 */
#include "ui/videoconsole/CambrelAudioMixerWindow.h"

CambrelAudioMixerWindow::CambrelAudioMixerWindow(Session& s)
    : CambrelWindow(s, { CambrelAudioMixerComponent::width, CambrelAudioMixerComponent::height }),
      content(std::make_unique<CambrelAudioMixerComponent>(s, windowDevice))
{
    setContentNonOwned(content.get(), true);
}

CambrelAudioMixerWindow::~CambrelAudioMixerWindow()
{
    windowDevice.set(BaseSessionInfo::noDevice);
    clearContentComponent();
    content.reset();
}
