// The window of the scene builder. Its windowDevice is the scene builder's target: giving it a
// console binds the scene builder, the empty UID unbinds it. The settings entry page builds one
// and keeps it for its whole life; closing only takes it off the desktop. It is the container of
// the drags inside it: media library rows dropped on the editors.
#pragma once

#include "ui/videoconsole/CambrelSceneBuilderComponent.h"
#include "ui/videoconsole/CambrelWindow.h"

#include <memory>

class ApplicationSettings;

class CambrelSceneBuilderWindow : public CambrelWindow, public juce::DragAndDropContainer
{
public:
    // The show window and its open flag are the entry page's (`sharedShowWindow`, when given).
    CambrelSceneBuilderWindow(Session& session, ApplicationSettings& settings, Property_Base<bool>& showWindowOpen,
                              CambrelShowWindow* sharedShowWindow = nullptr);
    // Unbinds the scene builder before it is deleted.
    ~CambrelSceneBuilderWindow() override;

    std::unique_ptr<CambrelSceneBuilderComponent> content;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CambrelSceneBuilderWindow)
};
