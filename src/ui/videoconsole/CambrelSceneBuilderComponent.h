// The scene builder: the content of the scene builder window, for the console its target
// property names (the window's windowDevice).
//
// It shows the console's live picture with the editing displays over it (VideoPanel), the pad
// grid with three of the console's buttons beside it, the editing column, the transitions, the
// record and stream state, the media library and the show button, at 1323 x 720. It keeps one
// working copy each of the scene, media button, overlay and video input being edited and links
// it, property by property, to the console's record that the console state's shared selection
// names; it derives the UI video mode (what the editing column and the displays show) from the
// console's state and the pad grid's modes; and it turns the pads' clicks, hovering and dropped
// files into selections, moves and file requests. It is the OpenGL renderer of its window.
//
// While the console reports itself locked a text-only "Loading" covers the whole component;
// while a show window is open a dimmer does. Everything but the three OpenGL callbacks runs on
// the message thread; nothing of the console is bound until the target names one.
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "ui/console/config/FillComponent.h"
#include "ui/kit/ColouredDrawableButton.h"
#include "ui/videoconsole/CambrelDialogues.h"
#include "ui/videoconsole/CambrelShowButton.h"
#include "ui/videoconsole/MediaLibraryPanel.h"
#include "ui/videoconsole/SceneBuilderTypes.h"
#include "ui/videoconsole/VideoPanel.h"
#include "ui/videoconsole/ZBLProgressOverlay.h"
#include "ui/videoconsole/sceneeditor/CambrelPadButton.h"
#include "ui/videoconsole/sceneeditor/ControlPanel.h"
#include "ui/videoconsole/sceneeditor/PadsPanel.h"
#include "ui/videoconsole/sceneeditor/RecStreamViewPanel.h"
#include "ui/videoconsole/sceneeditor/TransitionsPanel.h"
#include "videoconsole/model/PropertyLinks.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ApplicationSettings;
class Session;
namespace juce {
class OpenGLContext;
}

// Whether every one of the scene's ten layer slots is empty (index -1).
bool SceneIsEmpty(const CambrelInfo::Scene& scene);

class CambrelSceneBuilderComponent : public juce::Component
{
public:
    static constexpr int width = 1323;
    static constexpr int height = 720;

    CambrelSceneBuilderComponent(Session& session, Property_Base<BaseSessionInfo::UID>& targetDevice,
                                 ApplicationSettings& settings, Property_Base<bool>& showWindowOpen,
                                 CambrelShowWindow* sharedShowWindow = nullptr);
    ~CambrelSceneBuilderComponent() override;

    void paint(juce::Graphics&) override;
    void resized() override;
    void mouseEnter(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;

    // The OpenGL callbacks of the window's context (its render thread).
    void newOpenGLContextCreated();
    void renderOpenGL();
    void openGLContextClosing();

    // ---- What the user works on --------------------------------------------------------------

    // The rule of the UI video mode, from the bound console's state and the pad grid's modes.
    struct ModeInputs
    {
        int selection = -1;
        int buttonMode = 0;
        juce::String menu;
        bool unsavedScene = false;
        bool mediaPads = false;
        bool overlayPads = false;
        // Whether scene `selection` (0-6) is empty.
        bool selectedSceneEmpty = false;
        int mediaIndex = -1;
    };
    static UIVideoModeType DeriveUIVideoMode(const ModeInputs& in);

    void UpdateUIVideoMode();
    void OnUIVideoModeChanged(UIVideoModeType mode);
    void OnUIVideoModeChanging(UIVideoModeType newMode);
    void OnInspectChanged(bool on);

    // ---- Binding and selection ---------------------------------------------------------------

    void OnTargetChanging(BaseSessionInfo::UID uid);
    void OnTargetChanged(BaseSessionInfo::UID uid);
    void OnLockChanged(CambrelInfo::LockType lock);
    void OnButtonModeChanged(eButtonMode mode);
    void OnSelectionChanged(int value);
    void OnSwitchingModeChanged(CambrelInfo::SwitchingModeType mode);
    void OnProgramOverlayChanged(int overlay);
    void OnPreviewSceneChanged(int scene);
    void ClearSelection();
    void ApplySelection(int value);
    void ApplyLayoutToWorkingScene();
    void ApplyPipElements();

    // What a selection value names: its kind, the item's number and the pad it lights.
    enum class SelectionKind { none, scene, videoInput, media, overlay };
    struct SelectionTarget
    {
        SelectionKind kind = SelectionKind::none;
        int index = -1;
        int pad = -1;
        bool operator==(const SelectionTarget&) const = default;
    };
    static SelectionTarget DecodeSelection(int value, bool mediaPads, bool overlayPads);

    // ---- Pads --------------------------------------------------------------------------------

    void OnScenePress(unsigned long index);
    void OnInputPress(unsigned long index);
    void OnFadeToBlackPress();
    void OnFileDropped(std::pair<int, juce::String> drop);
    void OnMediaModeChanged(bool on);
    void OnOverlayModeChanged(bool on);
    void UpdatePadSettingsButton();
    void UpdatePadColours();
    void OnPadSettingsClick();

    // The gear button's top left corner over pad `padId` of a grid at `grid`, for a button of
    // size w x h; nothing for an id without a place.
    static std::optional<juce::Point<int>> GearPosition(int padId, juce::Point<int> grid, int w, int h);

    // Move mode ends 100 ms after a press that moved (or tried to): one move per press.
    struct MoveModeReset : juce::Timer
    {
        explicit MoveModeReset(Property_Base<bool>& m) : moveMode(m) {}
        void timerCallback() override;
        Property_Base<bool>& moveMode;
    };

    // ---- Members -----------------------------------------------------------------------------

    SceneWithLayer workingScene;
    MediaSceneWithIndex workingMedia;
    OverlaySceneWithIndex workingOverlay;
    CambrelInfo::VideoSource workingVideoInput;
    Property_Base<UIVideoModeType> uiVideoMode { UIVideoModeType::Idle };
    Property_Base<bool> inspect { false };
    Session& registry;
    Property_Base<BaseSessionInfo::UID>& targetDevice;
    Property_Base<bool>& showWindowOpen;
    std::unique_ptr<CambrelDialogues> dialogues;
    std::unique_ptr<CambrelShowButton> showButton;
    std::unique_ptr<MediaLibraryPanel> mediaLibrary;
    std::unique_ptr<RecStreamViewPanel> recStreamView;
    std::unique_ptr<VideoPanel> preview;
    std::unique_ptr<PadsPanel> pads;
    std::unique_ptr<FillComponent> padDivider;
    std::unique_ptr<CambrelPadButton> button108, button105, button106;
    std::unique_ptr<ControlPanel> controlPanel;
    std::unique_ptr<TransitionsPanel> transitions;
    std::unique_ptr<ColouredDrawableButton> padSettingsButton;
    std::unique_ptr<juce::Drawable> inspectIcon;
    std::unique_ptr<FillComponent> dimmer;
    std::unique_ptr<ZBLProgressOverlay> progress;
    juce::TooltipWindow tooltips { nullptr };
    int hoveredPad = -1;
    int savedSelection = -1;
    bool overlayModeWasOn = false;
    int switchingMode = 0;
    ConnectionList selectionLinks;
    ConnectionList mediaPadLinks;
    std::unique_ptr<MoveModeReset> moveModeReset;
    // Whether the context can draw the picture; a test may answer for the context.
    std::function<bool()> shaderSupport;
    std::atomic<bool> glReady { true };
    // Frames the OpenGL context has drawn since the component was made.
    std::atomic<int> framesDrawn { 0 };
    std::array<sigslot::scoped_connection, 10> deviceConnections;

private:
    struct Renderer;
    // The console the component is bound to, or nothing (no write ever goes to the default
    // record of an absent console).
    CambrelInfo* Bound();
    void PressConsoleButton(int id);
    // The OpenGL surface is attached while the builder is bound to a console (and OpenGL can
    // draw the picture), and let go when it is unbound.
    void AttachGL();
    void DetachGL();
    void ShowSetupNotice(UIVideoModeType mode);

    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<juce::OpenGLContext> glContext;
    std::vector<sigslot::scoped_connection> connections;
    sigslot::scoped_connection mediaLibraryLink;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CambrelSceneBuilderComponent)
};
