// The small number field of the video console's editors: a caption on the left that the user
// drags sideways to step the value, and a value field on the right that shows one observable
// value and takes typed digits.
//
// Dragging the caption by `pixelsPerStep` pixels calls ChangeBy with the whole number of steps
// (truncated toward zero) and measures the next step from the pointer's new place; what is left
// of the distance is dropped. Vertical movement never steps. A single click on the value opens
// its editor: at most `maxTextLength` characters, each from `allowedCharacters`. Return applies
// the typed text, Escape or leaving the field keeps the shown one; either way the value is
// written once more from the text the field then shows (SetValue), and the field rewritten.
//
// Each concrete spinner says how a value is clamped and written (SetValue), what one step is
// worth (ChangeBy), how the value is shown (UpdateText, which must not notify) and the range
// a screen reader is told (ValueRange). A screen reader reads the spinner as one value, named by
// its caption, and sets it as a typed value is set. The spinner only writes properties; it lives
// on the message thread.
#pragma once

#include "core/Property_Base.h"
#include "ui/kit/AccessibleControl.h"

#include <juce_gui_basics/juce_gui_basics.h>

template <typename T>
class Spinner : public juce::Component, public juce::Label::Listener
{
public:
    Spinner(Property_Base<T>& property, const juce::String& captionText, int pixelsPerStep);
    ~Spinner() override;

    void mouseEnter(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;
    void mouseDown(const juce::MouseEvent&) override;
    void mouseDrag(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    void paintOverChildren(juce::Graphics&) override;
    void resized() override;

    virtual void SetValue(T value) = 0;
    virtual void ChangeBy(int steps) = 0;
    virtual void UpdateText() = 0;
    virtual AccessibleControl::Range ValueRange() const = 0;

    void labelTextChanged(juce::Label*) override {}
    void editorShown(juce::Label*, juce::TextEditor&) override;
    void editorHidden(juce::Label*, juce::TextEditor&) override;

    // The number that a typed text stands for, as SetValue receives it: for int spinners the
    // number in single precision truncated toward zero (held within the range of int; text that
    // is no number, or not a finite one, gives 0).
    static T ValueOfText(const juce::String& text);

    // True from a press on the caption until the next release.
    Property_Base<bool> dragging { false };
    Property_Base<T>& property;
    juce::Label caption;
    juce::Label valueLabel;
    // Where (in caption coordinates) the pointer was pressed or the last step was applied.
    juce::Point<float> dragAnchor;
    int pixelsPerStep;
    int maxTextLength = 4;
    juce::String allowedCharacters { "0123456789" };
    int editorTopIndent = 0;

protected:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    sigslot::scoped_connection propertyLink;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Spinner)
};

extern template class Spinner<int>;
extern template class Spinner<float>;
