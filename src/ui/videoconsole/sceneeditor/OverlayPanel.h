// The editing column's "OVERLAY" editor: the overlay's image (dropped from the media library
// while none is assigned, its file name after), "ADJUST" to place it on the preview, and its
// transition: fade or cut, and the fade's time in seconds. It writes only the scene builder's
// working copy of the overlay, which the scene builder keeps linked to the console.
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "ui/console/config/FillComponent.h"
#include "ui/videoconsole/SceneBuilderTypes.h"
#include "ui/videoconsole/sceneeditor/IntSpinner.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <utility>

enum class ToggleGroup : int;

class OverlayPanel : public juce::Component, public juce::ComboBox::Listener
{
public:
    static constexpr int panelHeight = 220;

    // The area that takes an image from the media library while the overlay has none.
    class DropTarget : public juce::Component, public juce::DragAndDropTarget
    {
    public:
        DropTarget(sigslot::signal_st<std::pair<int, juce::String>>& dropSignal, Property_Base<int>& index);
        ~DropTarget() override;

        void paint(juce::Graphics&) override;
        bool isInterestedInDragSource(const SourceDetails&) override;
        void itemDragEnter(const SourceDetails&) override;
        void itemDragExit(const SourceDetails&) override;
        void itemDropped(const SourceDetails&) override;

        // Whether a drag described by `description` is an image from the media library.
        static bool Accepts(const juce::var& description);

        sigslot::signal_st<std::pair<int, juce::String>>& dropSignal;
        Property_Base<int>& index;
        juce::String hoverPath;
    };

    // The fade's time: milliseconds shown and typed as seconds, 0.1 s a step.
    class TransitionSpinner : public IntSpinner
    {
    public:
        explicit TransitionSpinner(Property_Base<int>& transitionTime);
        ~TransitionSpinner() override;

        void enablementChanged() override;
        void paintOverChildren(juce::Graphics&) override;
        void ChangeBy(int steps) override;
        void UpdateText() override;
        void editorHidden(juce::Label*, juce::TextEditor&) override;

        std::unique_ptr<juce::Drawable> icon;
    };

    OverlayPanel(OverlaySceneWithIndex& overlay, Property_Base<ToggleGroup>& toggleGroup,
                 sigslot::signal_st<std::pair<int, juce::String>>& dropSignal);
    ~OverlayPanel() override;

    void paint(juce::Graphics&) override;
    void resized() override;
    void comboBoxChanged(juce::ComboBox*) override;

    void OnShownChanged(bool shown);
    void OnTargetChanged(BaseSessionInfo::UID uid);
    void UpdateVisibility();

    Property_Base<bool> shown { false };
    Property_Base<BaseSessionInfo::UID> target { BaseSessionInfo::noDevice };
    Property_Base<int> height { 0 };
    OverlaySceneWithIndex& overlay;
    DropTarget dropTarget;
    std::unique_ptr<juce::Drawable> fileIcon;
    juce::Label fileLabel;
    juce::Label sizeLabel;
    FillComponent sizeDivider { juce::Colour(0xff6c6c6c), FillComponent::rectangle, 0.0f };
    juce::TextButton adjustButton;
    juce::Label transitionLabel;
    FillComponent transitionDivider { juce::Colour(0xff6c6c6c), FillComponent::rectangle, 0.0f };
    juce::ComboBox transitionBox;
    TransitionSpinner transitionSpinner;
    juce::Component content;

private:
    sigslot::scoped_connection deviceBinding;
    sigslot::scoped_connection indexConnection;
    sigslot::scoped_connection filePathConnection;
    sigslot::scoped_connection transitionConnection;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(OverlayPanel)
};
