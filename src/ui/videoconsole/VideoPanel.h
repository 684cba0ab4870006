// The scene builder's picture area: the live picture at the back and, over it, the editing
// displays of the console's 1920 x 1080 frame, each shown in its UI video mode only (the
// composition in mode 3, the media button in 6, the overlay in 7), fitted into the area with
// bars on the free sides. `shown` starts the live picture and the following of the mode.
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "ui/videoconsole/RTSPComponent.h"
#include "ui/videoconsole/SceneBuilderTypes.h"
#include "ui/videoconsole/sceneeditor/CompositionDisplay.h"
#include "ui/videoconsole/sceneeditor/OverlayDisplay.h"
#include "ui/videoconsole/widgets/MediaDisplay.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class Session;

class VideoPanel : public juce::Component
{
public:
    VideoPanel(Session& session, Property_Base<BaseSessionInfo::UID>& targetDevice, SceneWithLayer& scene,
               OverlaySceneWithIndex& overlay, MediaSceneWithIndex& media, Property_Base<UIVideoModeType>& uiVideoMode);
    ~VideoPanel() override;

    void OnShownChanged(bool shown);
    void OnUIVideoModeChanged(UIVideoModeType mode);
    void resized() override;

    // OpenGL thread: one frame of the live picture.
    void RenderPreview();

    Property_Base<bool> shown { false };
    Property_Base<bool> openGLSupported { true };
    Property_Base<UIVideoModeType>& uiVideoMode;
    std::unique_ptr<RTSPComponent> liveView;
    std::unique_ptr<CompositionDisplay> compositionDisplay;
    std::unique_ptr<OverlayDisplay> overlayDisplay;
    std::unique_ptr<MediaDisplay> mediaDisplay;

private:
    sigslot::scoped_connection modeConnection;
    sigslot::scoped_connection shownConnection;
    sigslot::scoped_connection targetLink;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VideoPanel)
};
