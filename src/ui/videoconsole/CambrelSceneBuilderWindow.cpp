/*
 * Hosts the scene builder as window content and fixes the order in which it is taken down.
 */
#include "ui/videoconsole/CambrelSceneBuilderWindow.h"

CambrelSceneBuilderWindow::CambrelSceneBuilderWindow(Session& s, ApplicationSettings& settings,
                                                     Property_Base<bool>& showWindowOpen,
                                                     CambrelShowWindow* sharedShowWindow)
    : CambrelWindow(s, { CambrelSceneBuilderComponent::width, CambrelSceneBuilderComponent::height }),
      content(std::make_unique<CambrelSceneBuilderComponent>(s, windowDevice, settings, showWindowOpen,
                                                             sharedShowWindow))
{
    // Non-owned because `content` already owns the component; the window must not delete it too.
    setContentNonOwned(content.get(), true);
}

CambrelSceneBuilderWindow::~CambrelSceneBuilderWindow()
{
    // Unbind while the component still exists, then detach it, then delete it.
    windowDevice.set(BaseSessionInfo::noDevice);
    clearContentComponent();
    content.reset();
}
