// The tool that places one layer (or overlay) of a scene on the console's 1920 x 1080 picture,
// laid directly over the scene builder's preview: the body with its crop strips, eight handles,
// distance rulers from the layer to the picture's edges while a gesture runs, and a floating bar
// under the layer with a mode button (normal or content) and the X, Y, W and H fields.
//
// The editor knows no scenes. Its owner links the edited transform to `transform`, feeds
// `snapTargets`, draws `guides` (over the editor's area, which the editor repaints when they
// change), watches `editing` and sets `shown`. The editor is 1920 x 1080 and the owner scales it
// onto the preview, so one unit in it is one output pixel. The handles and the bar are children
// of the enclosing scene builder while the editor is shown, unscaled, and follow the body on
// screen. Message thread only.
#pragma once

#include "core/Property_Base.h"
#include "ui/videoconsole/widgets/Spinner.h"
#include "ui/videoconsole/widgets/TransformPositioner.h"
#include "ui/videoconsole/widgets/TransformScaler.h"
#include "videoconsole/model/CambrelInfo.h"
#include "videoconsole/model/PropertyLinks.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

// What the value field of X, Y, W or H shows: its number, made into text only when the text is
// read (when the field is drawn, or opened for typing), since a gesture writes a new number at
// every pointer event; or the text typed into the field, as the field stored it, until the next
// number. `show` writes the number; the field is then repainted by its owner.
class NumberFieldText : public juce::Value::ValueSource
{
public:
    juce::var getValue() const override;
    void setValue(const juce::var& text) override;

    // The field shows `number` (the owner repaints it), closing its editor first as a new text
    // would, without taking the typed text.
    static void show(juce::Label& field, NumberFieldText& text, int number);
    // Makes `field` show what `text` holds.
    static void attach(juce::Label& field, NumberFieldText& text);

private:
    bool hasNumber = false;
    int number = 0;
    juce::var typed { juce::String() };
};

// X and Y move the layer, kept in the picture; the picture moves with it. The bar that holds
// them (TransformFloatingEditor) keeps their numbers on the layer's place.
class XSpinner : public Spinner<int>
{
public:
    XSpinner(Property_Base<CambrelInfo::TransformInfo>& transform, Property_Base<int>& x);
    void SetValue(int value) override;
    void ChangeBy(int steps) override;
    void UpdateText() override;
    AccessibleControl::Range ValueRange() const override;

    Property_Base<CambrelInfo::TransformInfo>& transform;
    juce::ComponentBoundsConstrainer constrainer;

private:
    juce::ReferenceCountedObjectPtr<NumberFieldText> text { new NumberFieldText };
};

class YSpinner : public Spinner<int>
{
public:
    YSpinner(Property_Base<CambrelInfo::TransformInfo>& transform, Property_Base<int>& y);
    void SetValue(int value) override;
    void ChangeBy(int steps) override;
    void UpdateText() override;
    AccessibleControl::Range ValueRange() const override;

    Property_Base<CambrelInfo::TransformInfo>& transform;
    juce::ComponentBoundsConstrainer constrainer;

private:
    juce::ReferenceCountedObjectPtr<NumberFieldText> text { new NumberFieldText };
};

// W and H resize about the layer's centre: with the aspect locked the picture scales with the
// layer; unlocked the layer is cropped symmetrically (never below 10 pixels, never past the
// source picture or the frame) and the picture stays in place. The bar that holds them
// (TransformFloatingEditor) keeps their numbers on the layer's size.
class WSpinner : public Spinner<int>
{
public:
    WSpinner(Property_Base<CambrelInfo::TransformInfo>& transform, Property_Base<bool>& aspectLocked,
             Property_Base<int>& width);
    void SetValue(int value) override;
    void ChangeBy(int steps) override;
    void UpdateText() override;
    AccessibleControl::Range ValueRange() const override;

    Property_Base<CambrelInfo::TransformInfo>& transform;
    Property_Base<bool>& aspectLocked;

private:
    juce::ReferenceCountedObjectPtr<NumberFieldText> text { new NumberFieldText };
};

class HSpinner : public Spinner<int>
{
public:
    HSpinner(Property_Base<CambrelInfo::TransformInfo>& transform, Property_Base<bool>& aspectLocked,
             Property_Base<int>& height);
    void SetValue(int value) override;
    void ChangeBy(int steps) override;
    void UpdateText() override;
    AccessibleControl::Range ValueRange() const override;

    Property_Base<CambrelInfo::TransformInfo>& transform;
    Property_Base<bool>& aspectLocked;

private:
    juce::ReferenceCountedObjectPtr<NumberFieldText> text { new NumberFieldText };
};

class XYSpinner : public juce::Component
{
public:
    explicit XYSpinner(Property_Base<CambrelInfo::TransformInfo>& transform);
    ~XYSpinner() override;
    void paint(juce::Graphics&) override;
    void resized() override;

    Property_Base<bool> editing { false };
    Property_Base<int> x { 0 };
    Property_Base<int> y { 0 };
    XSpinner xSpinner;
    YSpinner ySpinner;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(XYSpinner)
};

class WHSpinner : public juce::Component
{
public:
    explicit WHSpinner(Property_Base<CambrelInfo::TransformInfo>& transform);
    ~WHSpinner() override;
    void paint(juce::Graphics&) override;
    void resized() override;

    Property_Base<bool> editing { false };
    Property_Base<bool> aspectLocked { false };
    Property_Base<int> width { 0 };
    Property_Base<int> height { 0 };
    WSpinner wSpinner;
    HSpinner hSpinner;
    juce::DrawableButton linkButton { {}, juce::DrawableButton::ImageFitted };

private:
    sigslot::scoped_connection lockConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(WHSpinner)
};

class TransformFloatingEditor : public juce::Component
{
public:
    class Button : public juce::Button
    {
    public:
        Button();
        void paintButton(juce::Graphics&, bool highlighted, bool down) override;

        std::unique_ptr<juce::Drawable> offImage;
        std::unique_ptr<juce::Drawable> onImage;
    };

    TransformFloatingEditor(Property_Base<CambrelInfo::TransformInfo>& transform,
                            Property_Base<TransformEditModeType>& editMode, Property_Base<bool>& editing);
    ~TransformFloatingEditor() override;
    void resized() override;

    Button modeButton;
    std::unique_ptr<XYSpinner> xySpinner;
    std::unique_ptr<WHSpinner> whSpinner;

private:
    ConnectionList links;
    sigslot::scoped_connection transformConnection, modeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TransformFloatingEditor)
};

class TransformEditor : public juce::Component
{
public:
    TransformEditor();
    ~TransformEditor() override;

    void paint(juce::Graphics&) override;
    // The body moved or was resized: the handles and the bar follow it. (Its parent hears of
    // that before any listener, at no cost of its own.)
    void childBoundsChanged(juce::Component*) override;
    // Shown only while `shown` is true, also when an owner adds it with addAndMakeVisible: a
    // hidden editor must not take the clicks meant for the preview under it.
    void parentHierarchyChanged() override;

    // What a preview draws over its layers while this editor works on one: with `safeArea` the
    // safe area (5 % in from each side of `preview`, 6 px wide, a tick across the middle of each
    // side), and the snapping guides.
    void paintEditingAids(juce::Graphics&, juce::Rectangle<int> preview, bool safeArea) const;

    Property_Base<bool> shown { false };
    Property_Base<CambrelInfo::TransformInfo> transform;
    Property_Base<bool> editing { false };
    Property_Base<TransformEditModeType> editMode { TransformEditModeType::normal };
    Property_Base<std::vector<juce::Rectangle<int>>> snapTargets;
    Property_Base<SnapGuides> guides;
    Property_Base<bool> snapSuspended { false };
    Property_Base<juce::Justification> dragEdges { juce::Justification(0) };
    std::unique_ptr<TransformPositioner> positioner;
    // Top-left, top-right, top, bottom, left and right midpoints, bottom-left, bottom-right.
    std::array<std::unique_ptr<TransformScaler>, 8> scalers;
    std::unique_ptr<TransformFloatingEditor> floatingEditor;

private:
    void OnShownChanged(bool);
    void placeHandles();
    // Repaints the editor's whole area, where the preview under it draws the safe area and the
    // guides and the editor draws the rulers, once until it is painted: a pointer event changes
    // the guides and then moves the body, and many events may come between two paints.
    void repaintEditingAids();
    void visibilityChanged() override;

    bool aidsRepaintPending = false;

    // The scene builder that holds the handles and the bar (when there is one above the editor),
    // found again whenever the editor's ancestry changes: the handles follow every move.
    juce::Component::SafePointer<juce::Component> builder;

    sigslot::scoped_connection shownConnection, draggingConnection, edgesConnection, guidesConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TransformEditor)
};
