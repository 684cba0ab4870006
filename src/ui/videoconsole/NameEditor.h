// The in-place name field of the video console's pages (input, scene and show names). It shows
// the name in a label; while editing, a one-line text editor takes the label's place. Return or
// leaving the field stores the typed text as `name` (`fallbackName` when the field is empty),
// Escape puts the stored name back. Mode 0: a click starts editing and the field is highlighted
// under the mouse. Mode 1: only the owner starts editing (by setting `editing`); the whole text
// is then selected and the underline shown. The owner reads and sets `name` and connects to it
// for committed names; it may set an input filter on `textEditor` to restrict what is typed.
// A screen reader reads a mode-0 field as a button named by the name, whose press starts
// editing; a mode-1 field is read through its name and, while editing, its text field.
#pragma once

#include "core/Property_Base.h"
#include "ui/console/config/FillComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class NameEditor : public juce::Component, public juce::TooltipClient, public juce::TextEditor::Listener
{
public:
    // `justification`: juce::Justification flags; `mode`: 0 or 1 as above.
    NameEditor(int justification, int mode, const juce::Font& font, float height);
    ~NameEditor() override;

    void mouseEnter(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;
    void mouseDown(const juce::MouseEvent&) override;
    // A click: editing starts (mode 0).
    void Press();
    void paint(juce::Graphics&) override;
    void resized() override;

    juce::String getTooltip() override;

    void textEditorReturnKeyPressed(juce::TextEditor&) override;
    void textEditorEscapeKeyPressed(juce::TextEditor&) override;
    void textEditorFocusLost(juce::TextEditor&) override;

    void OnEditingChanged(bool value);
    void OnNameChanged(const juce::String& value);
    void Commit();
    void Revert();

    Property_Base<bool> editing { false };
    Property_Base<bool> showTooltip { false };
    Property_Base<juce::String> name;
    Property_Base<juce::String> fallbackName;
    juce::Label label;
    juce::TextEditor textEditor;
    std::unique_ptr<FillComponent> underline;
    const int mode;

protected:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    sigslot::scoped_connection editingLink, nameLink;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(NameEditor)
};
