// The editing column's "MEDIA" editor of one media button: the clip's file (dropped from the
// media library while none is assigned, its name after) and, by the file's kind, the audio
// clip's start, end and fade points with its press mode, loop and replay, or the video clip's
// playback mode. It writes only the scene builder's working copy of the media button, which the
// scene builder keeps linked to the console; the envelope points go through the remote control's
// fade-keeping setters so the four stay in order.
#pragma once

#include "core/Property_Base.h"
#include "core/ValueDomain.h"
#include "session/BaseSessionInfo.h"
#include "ui/console/config/FillComponent.h"
#include "ui/videoconsole/SceneBuilderTypes.h"
#include "ui/videoconsole/widgets/Spinner.h"
#include "ui/videoconsole/widgets/SwitchToButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <utility>

enum class ToggleGroup : int;

// A rounded tile with its text on the bottom line: dark blue when off, white when on.
class ToggleWithLabel : public juce::DrawableButton
{
public:
    ToggleWithLabel(const juce::String& name, int iconInset, int textOffset);

    void paintButton(juce::Graphics&, bool highlighted, bool down) override;
    juce::Rectangle<float> getImageBounds() const override;

    int iconInset;
    int textOffset;
};

// A fraction of the clip shown and typed as a whole percentage; every value goes to the setter,
// and while the caption is dragged the media button's envelope is held.
class EnvelopeSpinner : public Spinner<float>
{
public:
    // `domain` is the point's (the clip from 0 to 1): a point the console sent outside it is shown
    // at the clip's end, and a drag steps from there.
    EnvelopeSpinner(Property_Base<float>& property, const Domain<float>& domain, Property_Base<bool>& envelopeHold,
                    std::function<void(float)> setter);
    ~EnvelopeSpinner() override;

    void SetValue(float value) override;
    void ChangeBy(int steps) override;
    void UpdateText() override;
    AccessibleControl::Range ValueRange() const override { return { 0.0, 1.0, 0.0 }; }
    void editorHidden(juce::Label*, juce::TextEditor&) override;
    void paint(juce::Graphics&) override;

    const Domain<float>& domain;
    Property_Base<bool>& envelopeHold;
    std::function<void(float)> setter;

private:
    sigslot::scoped_connection holdLink;
};

class MediaPanel : public juce::Component
{
public:
    static constexpr int idleHeight = 134;
    static constexpr int nameHeight = 46;
    static constexpr int audioHeight = 268;
    static constexpr int videoHeight = 114;
    static constexpr int videoSwitchToHeight = 143;

    class DropTarget : public juce::Component, public juce::DragAndDropTarget
    {
    public:
        DropTarget(sigslot::signal_st<std::pair<int, juce::String>>& dropSignal, Property_Base<int>& index);

        void paint(juce::Graphics&) override;
        bool isInterestedInDragSource(const SourceDetails&) override;
        void itemDragEnter(const SourceDetails&) override;
        void itemDragExit(const SourceDetails&) override;
        void itemDropped(const SourceDetails&) override;

        sigslot::signal_st<std::pair<int, juce::String>>& dropSignal;
        Property_Base<int>& index;
        juce::String hovered;
    };

    class AudioPanel : public juce::Component, public juce::Button::Listener
    {
    public:
        explicit AudioPanel(MediaSceneWithIndex& media);
        ~AudioPanel() override;

        void buttonClicked(juce::Button*) override;
        void resized() override;

        void OnPressModeChanged(ZoppaPad::PressModeType mode);
        void OnPlayModeChanged(MediaPlayMode mode);
        void OnReplayChanged(bool replay);

        // The fade points: clamped to [start, end], the other fade pushed to keep the order.
        void SetFadeIn(float v);
        void SetFadeOut(float v);

        Property_Base<bool> shown { false };
        MediaSceneWithIndex& media;
        juce::Label startEndLabel, fadeLabel, playbackLabel;
        FillComponent startEndSeparator { juce::Colour(0xff6c6c6c), FillComponent::rectangle, 3.0f };
        FillComponent fadeSeparator { juce::Colour(0xff6c6c6c), FillComponent::rectangle, 3.0f };
        FillComponent playbackSeparator { juce::Colour(0xff6c6c6c), FillComponent::rectangle, 3.0f };
        EnvelopeSpinner startSpinner, endSpinner, fadeInSpinner, fadeOutSpinner;
        ToggleWithLabel pressToggle { "press", 20, 3 };
        ToggleWithLabel loopToggle { "loop", 15, 3 };
        ToggleWithLabel replayToggle { "replay", 23, 3 };

    private:
        sigslot::scoped_connection pressLink, playLink, replayLink, shownLink;
    };

    class VideoPanel : public juce::Component, public juce::Button::Listener
    {
    public:
        VideoPanel(Session& session, Property_Base<BaseSessionInfo::UID>& target, MediaSceneWithIndex& media);
        ~VideoPanel() override;

        void buttonClicked(juce::Button*) override;
        void resized() override;
        void OnPlayModeChanged(MediaPlayMode mode);

        Property_Base<bool> shown { false };
        Property_Base<bool> switchToShown { false };
        MediaSceneWithIndex& media;
        juce::Label playbackLabel;
        FillComponent separator { juce::Colour(0xff6c6c6c), FillComponent::rectangle, 3.0f };
        ToggleWithLabel onceToggle { "once", 26, 0 };
        ToggleWithLabel loopToggle { "loop", 30, 0 };
        ToggleWithLabel switchToToggle { "switchTo", 30, 0 };
        // Where the console goes when the clip ends; shown while SWITCH TO is chosen.
        SwitchToButton switchToButton;

    private:
        sigslot::scoped_connection playLink, shownLink, switchToTargetLink, switchToShownLink;
    };

    MediaPanel(Session& session, Property_Base<BaseSessionInfo::UID>& currentDevice, MediaSceneWithIndex& media,
               Property_Base<ToggleGroup>& toggleGroup, sigslot::signal_st<std::pair<int, juce::String>>& dropSignal);
    ~MediaPanel() override;

    void OnTargetChanged(BaseSessionInfo::UID uid);
    void Update();
    void paint(juce::Graphics&) override;
    void resized() override;

    // The clip kinds by the file's extension, whatever its case.
    static bool IsAudioClip(const juce::String& path);
    static bool IsVideoClip(const juce::String& path);

    Property_Base<bool> shown { false };
    Property_Base<BaseSessionInfo::UID> target { BaseSessionInfo::noDevice };
    Property_Base<int> height { 0 };
    MediaSceneWithIndex& media;
    DropTarget dropTarget;
    std::unique_ptr<juce::Drawable> mediaIcon;
    juce::Label fileLabel;
    AudioPanel audioPanel;
    VideoPanel videoPanel;
    juce::Component content;

private:
    sigslot::scoped_connection targetLink, indexLink, filePathLink, switchToLink;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MediaPanel)
};
