// The scene builder's editing column. It follows what is selected on the console (a scene, a
// media button, an overlay or a camera input), as the scene builder sums it up in the UI video
// mode, and shows for it:
// - a header: a title ("NEW SCENE", "MOVE", "SELECT TYPE", "FADE TO BLACK") or the name editor of
//   the selected item with its caption ("SCENE A", "MEDIA B", "OVERLAY C", "CAM-4");
// - the section toggles "INPUT SOURCE", "MULTISOURCE", "KEY", "MEDIA", "OVERLAY" and "SCENE
//   AUDIO", a radio group that may be empty (`toggleGroup`), each opening its section editor
//   below it in one scrolling area;
// - depending on the mode, the empty-scene chooser, the move hint and the new-scene message, and
//   for 1500 ms after a save or a delete "SAVED" or "DELETED";
// - at the bottom "DELETE", "CANCEL" and "REASSIGN".
// It only writes properties and raises requests of the console's record and of the scene
// builder's working copies; the remote control takes them to the console. While the console's
// menu is on its fade-to-black page the fade-to-black panel covers the middle. "KEY" opens the
// keying panel on the edited input and "MEDIA" the media panel on the selected media button.
#pragma once

#include "core/Property_Base.h"
#include "platform/Clock.h"
#include "session/BaseSessionInfo.h"
#include "ui/console/config/FillComponent.h"
#include "ui/videoconsole/CambrelLookAndFeel.h"
#include "ui/videoconsole/NameEditor.h"
#include "ui/videoconsole/SceneBuilderTypes.h"
#include "ui/videoconsole/TextToggle.h"
#include "ui/videoconsole/sceneeditor/ClockedCall.h"
#include "ui/videoconsole/sceneeditor/KeyingPanel.h"
#include "videoconsole/model/PropertyLinks.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

class CambrelDialogues;
class CompositionPanel;
class FadeToBlackPanel;
class MediaPanel;
class OverlayPanel;
class SceneAudioPanel;
class Session;

// Which section editor of the editing column is open.
enum class ToggleGroup : int
{
    InputSource = 0,
    SceneAudio = 1,
    Multisource = 2,
    Key = 3,
    Media = 4,
    Overlay = 5,
    None = 6
};

// The look of the input selector's list: black, outlined in light grey, square under the
// selector and rounded at the bottom; the current input green.
class OutlinedPopupMenuLookAndFeel : public CambrelLookAndFeel
{
public:
    OutlinedPopupMenuLookAndFeel();
    ~OutlinedPopupMenuLookAndFeel() override;

    void drawPopupMenuBackground(juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem(juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                           bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                           const juce::String& shortcutKeyText, const juce::Drawable* icon,
                           const juce::Colour* textColour) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(OutlinedPopupMenuLookAndFeel)
};

class ControlPanel : public juce::Component, public juce::Button::Listener
{
public:
    ControlPanel(Session& session, Property_Base<BaseSessionInfo::UID>& target, SceneWithLayer& scene,
                 CambrelInfo::VideoSource& videoSource, MediaSceneWithIndex& media, OverlaySceneWithIndex& overlay,
                 Property_Base<UIVideoModeType>& uiVideoMode, Property_Base<bool>& reassignMode,
                 Property_Base<bool>& inspect, sigslot::signal_st<std::pair<int, juce::String>>& dropSignal,
                 CambrelDialogues& dialogues);
    ~ControlPanel() override;

    // ---- The small panels -------------------------------------------------------------------

    // Assigns a physical input to the selected camera input, asking before it takes one away
    // from another camera input. Disabled while the console records or streams.
    class InputSourcePanel : public juce::Component, public juce::ComboBox::Listener
    {
    public:
        InputSourcePanel(Session& session, Property_Base<BaseSessionInfo::UID>& target,
                         CambrelInfo::VideoSource& videoSource, CambrelDialogues& dialogues);
        ~InputSourcePanel() override;

        void OnTargetChanged(BaseSessionInfo::UID uid);
        void comboBoxChanged(juce::ComboBox*) override;
        void paint(juce::Graphics&) override;
        void resized() override;

        // The name of a video source type as the question names it ("HDMI 2", "NONE").
        static juce::String SourceName(CambrelInfo::VideoSourceType type);

        Session& session;
        Property_Base<BaseSessionInfo::UID>& target;
        CambrelInfo::VideoSource& videoSource;
        CambrelDialogues& dialogues;
        juce::Label captionLabel;
        FillComponent separator;
        juce::ComboBox selector;
        juce::AttributedString standardText;
        OutlinedPopupMenuLookAndFeel popupLook;

    private:
        void UpdateEnablement();
        void SelectCurrentSource();

        sigslot::scoped_connection recordLink, liveLink, sourceLink, standardLink, targetLink;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(InputSourcePanel)
    };

    // "TEMPLATE" or "CUSTOM" for an empty scene.
    class EmptyScenePanel : public juce::Component, public juce::Button::Listener
    {
    public:
        EmptyScenePanel(Session& session, Property_Base<BaseSessionInfo::UID>& target, SceneWithLayer& scene);
        ~EmptyScenePanel() override;

        void buttonClicked(juce::Button*) override;
        void resized() override;

        Session& session;
        Property_Base<BaseSessionInfo::UID>& target;
        SceneWithLayer& scene;
        juce::TextButton templateButton;
        juce::TextButton customButton;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(EmptyScenePanel)
    };

    // The hint while the user picks the pad to move the selected item to.
    class MovePanel : public juce::Component
    {
    public:
        MovePanel();
        ~MovePanel() override;
        void paint(juce::Graphics&) override;

        Property_Base<juce::String> hint;
        std::unique_ptr<juce::Drawable> icon;

    private:
        sigslot::scoped_connection hintLink;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MovePanel)
    };

    // "SAVED" in a green ring with a tick.
    class SavedPanel : public juce::Component
    {
    public:
        SavedPanel();
        ~SavedPanel() override;
        void paint(juce::Graphics&) override;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SavedPanel)
    };

    // "DELETED" in a red ring with a waste bin.
    class DeletedPanel : public juce::Component
    {
    public:
        DeletedPanel();
        ~DeletedPanel() override;
        void paint(juce::Graphics&) override;

        std::unique_ptr<juce::Drawable> icon;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DeletedPanel)
    };

    // The note under a new scene that waits to be saved to a scene button.
    class NewSceneMessage : public juce::Component
    {
    public:
        NewSceneMessage();
        ~NewSceneMessage() override;
        void paint(juce::Graphics&) override;

        juce::AttributedString text;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(NewSceneMessage)
    };

    // ---- The column ----------------------------------------------------------------------------

    void OnTargetChanged(BaseSessionInfo::UID uid);
    void OnUIVideoModeChanged(UIVideoModeType mode);
    void ShowEditor(ToggleGroup group);
    void UpdateTitle();
    void OnMenuSelected(const juce::String& menu);
    void buttonClicked(juce::Button*) override;
    void paint(juce::Graphics&) override;
    void resized() override;

    // The question before a delete, for the item of `mode`.
    static juce::String DeleteMessage(UIVideoModeType mode, const juce::String& name);

    static constexpr int confirmationMs = 1500;

    Property_Base<ToggleGroup> toggleGroup { ToggleGroup::None };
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

    juce::Label titleLabel;
    NameEditor nameEditor;
    // The caption over the name: "SCENE A", "CAM-2".
    juce::Label nameCaption;
    // In the order "INPUT SOURCE", "MULTISOURCE", "KEY", "MEDIA", "OVERLAY", "SCENE AUDIO".
    std::array<std::unique_ptr<TextToggle>, 6> toggles;
    std::unique_ptr<InputSourcePanel> inputSourcePanel;
    std::unique_ptr<EmptyScenePanel> emptyScenePanel;
    std::unique_ptr<CompositionPanel> compositionPanel;
    std::unique_ptr<KeyingPanel> keyingPanel;
    std::unique_ptr<OverlayPanel> overlayPanel;
    std::unique_ptr<MediaPanel> mediaPanel;
    std::unique_ptr<SceneAudioPanel> sceneAudioPanel;
    std::unique_ptr<FadeToBlackPanel> fadeToBlackPanel;
    juce::Viewport viewport;
    juce::Component viewedContent;
    juce::TextButton deleteButton;
    juce::TextButton cancelButton;
    juce::TextButton reassignButton;
    NewSceneMessage newSceneMessage;
    DeletedPanel deletedPanel;
    SavedPanel savedPanel;
    MovePanel movePanel;
    int previousSelection = -1;

    // The toggle of a group, and the group of a toggle.
    TextToggle* ToggleOf(ToggleGroup group) const;
    static ToggleGroup GroupOfToggle(size_t k);

private:
    CambrelInfo* Bound();
    void ShowConfirmation(juce::Component& panel, ClockedCall& hide);

    ConnectionList nameLinks;
    ConnectionList consoleLinks;
    std::vector<sigslot::scoped_connection> connections;
    platform::Clock& clock;
    ClockedCall hideSaved;
    ClockedCall hideDeleted;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ControlPanel)
};
