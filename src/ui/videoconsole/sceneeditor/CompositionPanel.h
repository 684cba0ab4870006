// The composition editor of the editing column ("MULTISOURCE"): how a scene of the console is
// composed. A layout template (chosen from the console's templates in CompositionSelector)
// places the layers, or in a custom layout the user adds layers and orders them by dragging.
// Each used layer has one LayerButton that names its place in the template and its source,
// selects it, opens the source picker for it, takes a media file dropped from the media library
// and deletes it. At the bottom, for console scenes, the borders section.
//
// It works on the scene builder's working scene, linked to the console's scene being edited
// (sceneIndex 0-6) or to its picture-in-picture layout (-1). Structural edits (add, delete and
// move a layer) are requests to the console: the editor changes nothing itself, refuses further
// structural edits for 500 ms, and rebuilds its buttons when the console reports the change.
// The rebuild is posted to the message loop, never run inside the handler of a button it
// deletes. It binds to the console only while `shown`.
#pragma once

#include "core/Property_Base.h"
#include "platform/Clock.h"
#include "session/BaseSessionInfo.h"
#include "ui/console/config/FillComponent.h"
#include "ui/kit/ColouredDrawableButton.h"
#include "ui/videoconsole/CambrelLookAndFeel.h"
#include "ui/videoconsole/SceneBuilderTypes.h"
#include "ui/videoconsole/TextToggle.h"
#include "ui/videoconsole/sceneeditor/ClockedCall.h"
#include "ui/videoconsole/sceneeditor/IntSpinner.h"
#include "ui/videoconsole/widgets/VideoSourceSelector.h"
#include "videoconsole/CambrelLayouts.h"
#include "videoconsole/model/PropertyLinks.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class CambrelDialogues;
class Session;

class CompositionLookAndFeel : public CambrelLookAndFeel
{
public:
    CompositionLookAndFeel();
    ~CompositionLookAndFeel() override;

    void drawPopupMenuItem(juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                           bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                           const juce::String& shortcutKeyText, const juce::Drawable* icon,
                           const juce::Colour* textColour) override;
    void getIdealPopupMenuItemSize(const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                   int& idealWidth, int& idealHeight) override;
    void drawLinearSliderBackground(juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                    float minSliderPos, float maxSliderPos, const juce::Slider::SliderStyle,
                                    juce::Slider&) override;
    void drawLinearSliderThumb(juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                               float minSliderPos, float maxSliderPos, const juce::Slider::SliderStyle,
                               juce::Slider&) override;
    int getSliderThumbRadius(juce::Slider&) override;

    std::unique_ptr<juce::Drawable> subMenuArrow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CompositionLookAndFeel)
};

class CompositionPanel : public juce::Component, public juce::Button::Listener, public juce::ComponentListener
{
public:
    static constexpr int customResult = 2147483647;
    static constexpr int structuralGuardMs = 500;
    static constexpr int maxUserLayers = 5;

    CompositionPanel(Session& session, SceneWithLayer& scene, CambrelDialogues& dialogues);
    ~CompositionPanel() override;

    // ---- The template chooser ----------------------------------------------------------------

    class CompositionSelector : public juce::Component
    {
    public:
        CompositionSelector(Session& session, Property_Base<BaseSessionInfo::UID>& target, SceneWithLayer& scene);
        ~CompositionSelector() override;

        void OnTargetChanged(BaseSessionInfo::UID uid);
        void ShowLayout(int layout);
        void OnMenuOpenChanged(bool open);
        void mouseDown(const juce::MouseEvent&) override;
        // What a press below the heading opens: the menu.
        void ShowMenu();
        void paint(juce::Graphics&) override;
        std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

        // The menu as it would open now: one sub-menu per template group, and "CUSTOM" while a
        // console scene is selected.
        juce::PopupMenu BuildMenu();
        // Applies the menu's answer (0: dismissed).
        void OnResult(int result);

        Property_Base<bool> menuOpen { false };
        Session& session;
        Property_Base<BaseSessionInfo::UID>& target;
        SceneWithLayer& scene;
        std::unique_ptr<juce::Drawable> layoutIcon;
        std::unique_ptr<juce::Drawable> arrowIcon;

    private:
        sigslot::scoped_connection layoutLink, layoutsLink, targetLink, menuOpenLink;
        std::shared_ptr<CompositionSelector*> self;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CompositionSelector)
    };

    // ---- One layer -------------------------------------------------------------------------

    class LayerButton : public juce::TextButton, public juce::DragAndDropTarget
    {
    public:
        LayerButton(juce::String label, juce::Colour colour, Property_Base<bool>& allowChanges,
                    Property_Base<int>& layout, juce::ComponentDragger& dragger,
                    juce::ComponentBoundsConstrainer& constrainer, unsigned long layerCount, int layerIndex);
        ~LayerButton() override;

        void UpdateForLayout(int layout);
        void OnSelectedChanged(bool selected);
        void OnSourceNameChanged(const juce::String& name);
        void OnAllowChangesChanged(bool allow);

        void mouseEnter(const juce::MouseEvent&) override;
        void mouseExit(const juce::MouseEvent&) override;
        void mouseDown(const juce::MouseEvent&) override;
        void mouseDrag(const juce::MouseEvent&) override;
        void mouseUp(const juce::MouseEvent&) override;
        void resized() override;
        void paintButton(juce::Graphics&, bool highlighted, bool down) override;

        bool isInterestedInDragSource(const SourceDetails&) override;
        void itemDragEnter(const SourceDetails&) override;
        void itemDragExit(const SourceDetails&) override;
        void itemDropped(const SourceDetails&) override;

        // Whether a drag description is a media-library item that a layer can show.
        static bool AcceptsDescription(const juce::var& description);

        Property_Base<bool> selected { false };
        Property_Base<bool> dragging { false };
        Property_Base<juce::String> sourceName;
        Property_Base<int> place { -1 };
        sigslot::signal_st<> deleteClicked;
        sigslot::signal_st<> editClicked;
        // A screen reader's move of the layer one place up (-1) or down (+1).
        sigslot::signal_st<int> moveClicked;
        sigslot::signal_st<juce::String> fileDropped;
        sigslot::signal_st<> hoverStarted;
        sigslot::signal_st<> hoverEnded;
        Property_Base<int>& layout;
        juce::ComponentDragger& dragger;
        juce::ComponentBoundsConstrainer& constrainer;
        juce::String label;
        juce::Colour colour;
        juce::DrawableButton dragHandle { "drag", juce::DrawableButton::ImageStretched };
        juce::DrawableButton editButton { "edit", juce::DrawableButton::ImageStretched };
        juce::DrawableButton deleteButton { "delete", juce::DrawableButton::ImageStretched };
        unsigned long layerCount;
        int layerIndex;
        juce::String dropPath;

        // What a screen reader does with a layer, having no pointer to show the edit and delete
        // actions under nor to drag the handle with: a menu (the button's show-menu action) that
        // edits, deletes or moves the layer a place up or down, each as that action's click or
        // the drag's end does, and only while the action could be clicked. From the keyboard,
        // Shift+F10 opens it.
        void ShowActionsMenu();
        bool keyPressed(const juce::KeyPress&) override;

    protected:
        std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    private:
        void UpdateActionButtons();
        bool handlePressed = false;
        sigslot::scoped_connection allowLink, selectedLink, sourceNameLink;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LayerButton)
    };

    // ---- Borders -----------------------------------------------------------------------------

    class SwatchButton : public juce::Button
    {
    public:
        explicit SwatchButton(juce::Colour colour);
        ~SwatchButton() override;
        void paintButton(juce::Graphics&, bool highlighted, bool down) override;

        Property_Base<bool> selected { false };
        juce::Colour colour;

    private:
        sigslot::scoped_connection selectedLink;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SwatchButton)
    };

    class ColourPicker : public juce::Component
    {
    public:
        static constexpr int width = 244;
        static constexpr int height = 206;
        static const juce::Colour palette[20];

        explicit ColourPicker(Property_Base<juce::Colour>& colour);
        ~ColourPicker() override;

        void OnColourChanged(juce::Colour colour);
        void paint(juce::Graphics&) override;
        void resized() override;

        Property_Base<juce::Colour>& colour;
        std::vector<std::unique_ptr<SwatchButton>> swatches;
        CambrelLookAndFeel look;

    private:
        sigslot::scoped_connection colourLink;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ColourPicker)
    };

    class BordersPanel : public juce::Component
    {
    public:
        BordersPanel(CambrelInfo::Scene& scene, Property_Base<bool>& shown);
        ~BordersPanel() override;

        void OnShownChanged(bool shown);
        void OnBorderEnableChanged(bool enabled);
        void OnBorderColourChanged(juce::Colour colour);
        void OpenPicker();
        void resized() override;

        CambrelInfo::Scene& scene;
        juce::Label title;
        FillComponent separator;
        TextToggle applyToggle { TextToggle::Switch };
        juce::Label colourLabel;
        ColouredDrawableButton colourButton { ColouredDrawableButton::roundedRectangle };
        ColourPicker picker;
        IntSpinner sizeSpinner;
        // The open call-out box, while there is one.
        juce::Component::SafePointer<juce::CallOutBox> openBox;

    private:
        ConnectionList toggleLinks;
        sigslot::scoped_connection enableLink, colourLink, heldLink, shownLink;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BordersPanel)
    };

    // ---- The panel ---------------------------------------------------------------------------

    void OnShownChanged(bool shown);
    void OnTargetChanged(BaseSessionInfo::UID uid);
    void Unbind();
    void OnSceneIndexChanged();
    void OnLayoutChanged(int layout);
    void OnAllowChangesChanged(bool allow);
    // Rebuilds the layer buttons now; RequestLayersUpdate posts it to the message loop.
    void UpdateLayers();
    void RequestLayersUpdate();
    void UpdateLayerNames();
    void OnCurrentLayerChanged(int layer);
    void OnSourcePickerShownChanged(bool shown);
    void OpenSourcePicker(int layer);
    void SetLayerFile(int layer, const juce::String& path);
    void FinishLayerDrag(int layer);
    // Asks the console to move `layer` `step` places from where its button stands (a screen
    // reader's move, which ends as a drag does).
    void MoveLayer(int layer, int step);
    void ShowNotice(const juce::String& text);

    void resized() override;
    void buttonClicked(juce::Button*) override;
    void componentMovedOrResized(juce::Component&, bool wasMoved, bool wasResized) override;

    // The height the panel needs for what it shows now.
    int ComputeHeight() const;
    // The names of a template's rectangles for the layer buttons, top to bottom as the panel
    // lists them (reversed for a console scene); empty for a custom layout or a missing template.
    static juce::StringArray TemplateNames(const CambrelLayouts& layouts, int layout, int sceneIndex);
    // The template with flattened index `layout`, if any.
    static const CambrelLayout* FindLayout(const CambrelLayouts& layouts, int layout);
    LayerButton* ButtonOfLayer(int layer) const;

    Property_Base<bool> shown { false };
    Property_Base<int> height { 0 };
    Property_Base<BaseSessionInfo::UID> target { BaseSessionInfo::noDevice };
    Property_Base<bool> allowChanges { true };
    sigslot::signal_st<juce::String> noticeSignal;
    Session& session;
    SceneWithLayer& scene;
    CambrelDialogues& dialogues;
    juce::Label layoutLabel;
    FillComponent layoutSeparator;
    std::unique_ptr<CompositionSelector> selector;
    juce::TextButton addButton;
    std::vector<std::unique_ptr<LayerButton>> layerButtons;
    juce::Component layerArea;
    std::unique_ptr<LayerSourceSelector> sourcePicker;
    std::unique_ptr<BordersPanel> bordersPanel;
    CompositionLookAndFeel look;
    juce::ComponentDragger dragger;
    juce::ComponentBoundsConstrainer constrainer;
    int lastDragY = -1;

private:
    CambrelInfo* Bound();
    void UpdateAddButton();

    sigslot::scoped_connection targetChangedLink, targetChangingLink, layoutLink, currentLayerLink, sceneIndexLink;
    ConnectionList layerLinks, inputNameLinks;
    std::vector<sigslot::scoped_connection> connections;
    platform::Clock& clock;
    ClockedCall allowAgain;
    // The posted rebuild reaches the panel only while it lives.
    std::shared_ptr<CompositionPanel*> self;
    bool rebuildPosted = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CompositionPanel)
};
