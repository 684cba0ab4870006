// A pad of the top row: a console pad that also belongs to the editor. Its click (on release)
// selects the scene, media clip or overlay of its slot; in reassign mode it only clicks, and
// presses nothing on the console. An empty media or overlay slot takes a file dragged from the
// media library, and a busy media clip shows its progress on the pad.
#pragma once

#include "ui/videoconsole/sceneeditor/CambrelPadButton.h"

#include <utility>

class ScenePadButton : public CambrelPadButton, public juce::DragAndDropTarget, public juce::ComponentListener
{
public:
    // What a media library drag describes: this, then the file's path.
    static inline const juce::String mediaDragPrefix { "ZBLMEDIA#" };
    static inline const juce::Colour busyColour { 0xffb946ff };

    ScenePadButton(Session& session, Property_Base<BaseSessionInfo::UID>& target,
                   Property_Base<juce::Colour>& colourOverride, Property_Base<int>& selectedButton,
                   Property_Base<int>& hoveredButton, Property_Base<bool>& mediaMode, Property_Base<bool>& overlayMode,
                   Property_Base<bool>& reassignMode, Property_Base<bool>& busy, Property_Base<float>& progress,
                   sigslot::signal_st<std::pair<int, juce::String>>& dropSignal, int padIndex);
    ~ScenePadButton() override;

    void paintButton(juce::Graphics&, bool highlighted, bool down) override;
    void mouseDown(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    // In reassign mode only the click; else the console's button pressed around it.
    void Tap() override;
    // The scene, media clip or overlay of its slot, as the pads show them now.
    juce::String AccessibleName() const override;

    // Whether a drag described by `description` may be dropped here now.
    bool Accepts(const juce::var& description);
    bool isInterestedInDragSource(const SourceDetails&) override;
    void itemDragEnter(const SourceDetails&) override;
    void itemDragExit(const SourceDetails&) override;
    void itemDropped(const SourceDetails&) override;
    void componentBeingDeleted(juce::Component&) override;

    Property_Base<bool>& mediaMode;
    Property_Base<bool>& overlayMode;
    Property_Base<bool>& reassignMode;
    Property_Base<bool>& busy;
    Property_Base<float>& progress;
    sigslot::signal_st<std::pair<int, juce::String>>& dropSignal;
    juce::String hoverPath;
    std::unique_ptr<juce::Drawable> plusIcon;
    const int padIndex;

private:
    void EndHover();

    juce::Component::SafePointer<juce::Component> dragSource;
    std::vector<sigslot::scoped_connection> repaintLinks;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ScenePadButton)
};
