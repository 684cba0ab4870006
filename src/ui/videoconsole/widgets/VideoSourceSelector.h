// The pop-up menus from which the user picks what a part of the video console shows: a scene
// layer (LayerSourceSelector), what follows a media clip, what shows behind a keyed input.
//
// A picker is no component: the widget that opens it owns it. Every showing fills the menu
// afresh from the console's state (BuildMenu) and shows it under its anchor, asynchronously;
// the chosen id arrives in OnItemChosen (a dismissed menu chooses nothing). While the menu is
// open `shown` is true and a change of `target` closes it without a choice.
//
// Result ids: 1-6 the video inputs of the "INPUTS" sub-menu, 14-20 the media clips of the
// "MEDIA" sub-menu (a clip is offered only when its button holds a file that is not audio), 22
// the hint that media can be dragged in from the media library (which chooses nothing).
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "ui/videoconsole/CambrelLookAndFeel.h"
#include "videoconsole/model/CambrelInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class Session;

// What every item of the video console's source and template menus draws first: a separator as
// a plain grey band (then true: there is nothing more to draw), else the look's highlight under
// an active, highlighted item.
bool drawPopupItemBackground(juce::LookAndFeel& look, juce::Graphics& g, const juce::Rectangle<int>& area,
                             bool isSeparator, bool isActive, bool isHighlighted);
// The text colour of such an item: `tickedColour` while ticked, else the menu's text colour; at
// half alpha while inactive.
juce::Colour popupItemTextColour(juce::LookAndFeel& look, bool isTicked, juce::Colour tickedColour, bool isActive);

class VideoSourceSelector
{
public:
    static constexpr int firstInputId = 1;
    static constexpr int firstMediaId = 14;
    static constexpr int lastMediaId = 20;
    static constexpr int dragAndDropHintId = 22;

    class LookAndFeel : public CambrelLookAndFeel
    {
    public:
        LookAndFeel();
        ~LookAndFeel() override;

        void drawPopupMenuItem(juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                               bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                               const juce::String& shortcutKeyText, const juce::Drawable* icon,
                               const juce::Colour* textColour) override;
        void getIdealPopupMenuItemSize(const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                       int& idealWidth, int& idealHeight) override;

        // The sub-menu arrow: a white triangle pointing right, 7 x 9.
        std::unique_ptr<juce::Drawable> subMenuArrow;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LookAndFeel)
    };

    VideoSourceSelector(Session& registry, Property_Base<BaseSessionInfo::UID>& target);
    virtual ~VideoSourceSelector();

    // Fills `menu`.
    virtual void BuildMenu() = 0;
    // Applies the entry `result` (1 or more).
    virtual void OnItemChosen(int result) = 0;

    // Fills the menu and opens it under `anchor`, at least as wide; returns at once.
    void ShowAt(juce::Component* anchor);
    void OnShownChanged(bool value);

    // The video inputs, one entry each (its name, else "CAM-" and its number), id = input + 1;
    // `disabledInput` (0-5, -1 none) is listed but cannot be chosen.
    static void AddInputsSubMenu(juce::PopupMenu& menu, CambrelInfo& info, LookAndFeel& look, int disabledInput);
    // The media clips whose button holds a file that is not audio, id = 14 + button.
    static void AddMediaSubMenu(juce::PopupMenu& menu, CambrelInfo& info, LookAndFeel& look);

    Property_Base<bool> shown { false };
    Session& registry;
    Property_Base<BaseSessionInfo::UID>& target;
    // Shared with the open menu, which draws with it until it has closed.
    std::shared_ptr<LookAndFeel> look;
    juce::PopupMenu menu;

private:
    sigslot::scoped_connection targetConnection;
    sigslot::scoped_connection shownConnection;
    // The open menu's answer reaches the picker only while this lives.
    std::shared_ptr<VideoSourceSelector*> self;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VideoSourceSelector)
};

// The menu's hint that media can also be dragged in from the media library.
class MediaDragAndDropItem : public juce::PopupMenu::CustomComponent
{
public:
    MediaDragAndDropItem();
    ~MediaDragAndDropItem() override;

    void paint(juce::Graphics&) override;
    void getIdealSize(int& idealWidth, int& idealHeight) override;

    juce::AttributedString text;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MediaDragAndDropItem)
};

// The source of one layer of a console scene (sceneIndex 0-6) or of one element of the console's
// picture-in-picture layout (sceneIndex -1). A composition shows at most one video clip: a choice
// that would make a second one is refused with a text on `noticeSignal`, and nothing is written.
class LayerSourceSelector : public VideoSourceSelector
{
public:
    LayerSourceSelector(Session& registry, Property_Base<BaseSessionInfo::UID>& target,
                        sigslot::signal_st<juce::String>& noticeSignal);
    ~LayerSourceSelector() override;

    void BuildMenu() override;
    void OnItemChosen(int result) override;

    // Empty when a source of `type` and `text` may be given to layer `layerIndex` of scene
    // `sceneIndex` (-1: the picture-in-picture layout); else the refusal.
    static juce::String ResolveSourceName(CambrelInfo& info, MultiLayerSource::Type type, const juce::String& text,
                                          int sceneIndex, int layerIndex);

    // Set by the owner right before ShowAt; both back to -1 after every accepted choice.
    int sceneIndex = -1;
    int layerIndex = -1;
    sigslot::signal_st<juce::String>& noticeSignal;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LayerSourceSelector)
};
