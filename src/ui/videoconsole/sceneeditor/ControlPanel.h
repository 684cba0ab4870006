// The scene builder's editing column: the editor that matches what the user is working on
// (scene, input keying, media button, overlay, fade to black), editing the working copies.
// (Until the editing column lands: what it is built with, and the name of the mode it shows.)
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "ui/videoconsole/SceneBuilderTypes.h"

#include <juce_gui_basics/juce_gui_basics.h>

class CambrelDialogues;
class Session;

class ControlPanel : public juce::Component
{
public:
    ControlPanel(Session& session, Property_Base<BaseSessionInfo::UID>& target, SceneWithLayer& scene,
                 CambrelInfo::VideoSource& videoSource, MediaSceneWithIndex& media, OverlaySceneWithIndex& overlay,
                 Property_Base<UIVideoModeType>& uiVideoMode, Property_Base<bool>& reassignMode,
                 Property_Base<bool>& inspect, sigslot::signal_st<std::pair<int, juce::String>>& dropSignal,
                 CambrelDialogues& dialogues);
    ~ControlPanel() override;

    void paint(juce::Graphics&) override;

    Session& session;
    Property_Base<BaseSessionInfo::UID>& target;
    SceneWithLayer& scene;
    CambrelInfo::VideoSource& videoSource;
    MediaSceneWithIndex& media;
    OverlaySceneWithIndex& overlay;
    Property_Base<UIVideoModeType>& uiVideoMode;
    Property_Base<bool>& reassignMode;
    Property_Base<bool>& inspect;
    sigslot::signal_st<std::pair<int, juce::String>>& dropSignal;
    CambrelDialogues& dialogues;

private:
    sigslot::scoped_connection modeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ControlPanel)
};
