/*
 * Lays a label and a text editor over each other, shows one of them at a time as `editing`
 * changes, and keeps both filled with `name`. A click, the owner, Commit and Revert all act by
 * setting these two properties; OnEditingChanged and OnNameChanged then bring the two children
 * into line. Commit and Revert both end the editing first and settle the text afterwards.
 */
#include "ui/videoconsole/NameEditor.h"

#include "ui/kit/AccessibleControl.h"

#include <cmath>

NameEditor::NameEditor(int justification, int m, const juce::Font& font, float height)
    : underline(std::make_unique<FillComponent>(juce::Colour(0x00000000), FillComponent::rectangle, 3.0f)), mode(m)
{
    const auto sized = font.withHeight(height);

    label.setBorderSize(juce::BorderSize<int>(0));
    label.setFont(sized);
    label.setJustificationType(juce::Justification(justification));
    // At full horizontal scale a long name is cut off instead of squeezed; getTooltip can then
    // offer the whole of it.
    label.setMinimumHorizontalScale(1.0f);
    label.setInterceptsMouseClicks(false, false);
    // A field that starts editing on a click speaks its name as its own.
    label.setAccessible(m != 0);
    addAndMakeVisible(label);

    textEditor.setBorder(juce::BorderSize<int>(0));
    textEditor.setIndents(0, 3);
    textEditor.setFont(sized);
    textEditor.setJustification(juce::Justification(justification));
    textEditor.setMultiLine(false, false);
    textEditor.setScrollbarsShown(false);
    textEditor.setPopupMenuEnabled(false);
    textEditor.setColour(juce::TextEditor::backgroundColourId, juce::Colour(0x00000000));
    textEditor.setColour(juce::TextEditor::outlineColourId, juce::Colour(0x00000000));
    textEditor.setColour(juce::TextEditor::focusedOutlineColourId, juce::Colour(0x00000000));
    // paint takes read-only as the sign that no editing is under way.
    textEditor.setReadOnly(true);
    textEditor.setTitle(juce::translate("Name"));
    textEditor.addListener(this);
    addChildComponent(textEditor);

    addChildComponent(*underline);

    // Listening to the nested children as well brings in the mouse entering and leaving the text
    // editor, which lies over the whole field while editing.
    addMouseListener(this, true);

    editingLink = editing.changed.connect([this](bool v) { OnEditingChanged(v); });
    nameLink = name.changed.connect([this](const juce::String& v) { OnNameChanged(v); });

    // The connections above bring later changes; the name held now is put in by hand.
    label.setText(name.get(), juce::dontSendNotification);
    textEditor.setText(name.get(), false);
}

NameEditor::~NameEditor()
{
    textEditor.removeListener(this);
    removeMouseListener(this);
}

void NameEditor::mouseEnter(const juce::MouseEvent&)
{
    // The highlight is decided in paint, so a change of hover has to ask for a redraw.
    repaint();
}

void NameEditor::mouseExit(const juce::MouseEvent&)
{
    repaint();
}

void NameEditor::mouseDown(const juce::MouseEvent&)
{
    Press();
}

void NameEditor::Press()
{
    if (mode == 0)
        editing.set(true);
}

std::unique_ptr<juce::AccessibilityHandler> NameEditor::createAccessibilityHandler()
{
    if (mode != 0)
        return AccessibleControl::passThrough(*this);
    return AccessibleControl { .role = juce::AccessibilityRole::button,
                               // An empty name is read by what it falls back to, or as the
                               // field it is.
                               .title = [this] {
                                   if (const auto text = label.getText(); text.isNotEmpty())
                                       return text;
                                   return fallbackName.get().isNotEmpty() ? fallbackName.get() : juce::translate("Name");
                               },
                               .press = [this] { Press(); } }
        .handlerFor(*this);
}

void NameEditor::OnEditingChanged(bool value)
{
    if (value)
    {
        label.setVisible(false);
        textEditor.setVisible(true);
        textEditor.setReadOnly(false);
        // The text editor is made visible first, because JUCE gives no keyboard focus to a hidden
        // component.
        textEditor.grabKeyboardFocus();
        if (mode == 1)
        {
            textEditor.selectAll();
            underline->setVisible(true);
        }
    }
    else
    {
        label.setVisible(true);
        textEditor.setVisible(false);
        textEditor.setReadOnly(true);
        textEditor.setHighlightedRegion({ 0, 0 });
        underline->setVisible(false);
    }
}

void NameEditor::Commit()
{
    // Ending the editing hides the text editor but leaves its text in place, so it can still be
    // read below. An emptied field with the fallback "Input 1" stores "Input 1"; with an empty
    // fallback it stores an empty name.
    editing.set(false);
    auto t = textEditor.getText();
    if (t.isEmpty())
        t = fallbackName.get();
    name.set(t);
    repaint();
}

void NameEditor::Revert()
{
    editing.set(false);
    label.setText(name.get(), juce::dontSendNotification);
    // The text editor needs the stored name as much as the label does: a focus loss arriving after
    // this runs Commit, which would store the abandoned text if it were still there.
    textEditor.setText(name.get(), false);
    repaint();
}

void NameEditor::OnNameChanged(const juce::String& value)
{
    label.setText(value, juce::dontSendNotification);
    textEditor.setText(value, false);
}

void NameEditor::textEditorReturnKeyPressed(juce::TextEditor&)
{
    Commit();
}

void NameEditor::textEditorEscapeKeyPressed(juce::TextEditor&)
{
    Revert();
}

void NameEditor::textEditorFocusLost(juce::TextEditor&)
{
    Commit();
}

void NameEditor::paint(juce::Graphics& g)
{
    if (isMouseOverOrDragging(true) && (textEditor.isReadOnly() || ! textEditor.isEnabled()) && mode == 0)
    {
        g.setColour(juce::Colour(0xFF383838));
        g.fillRoundedRectangle(getLocalBounds().toFloat(), 3.0f);
    }
}

void NameEditor::resized()
{
    const int w = getWidth(), h = getHeight();
    label.setBounds(0, 0, w, h);
    textEditor.setBounds(0, 0, w, h);
    if (h > 0)
        underline->setBounds(0, h - 1, w, 1);
}

juce::String NameEditor::getTooltip()
{
    // The text width is rounded up before comparing: in a label 100 wide, a text of 99.6 gives 100
    // and no tooltip, one of 100.2 gives 101 and shows the name.
    if (showTooltip.get()
        && (float) label.getWidth() < std::ceil(label.getFont().getStringWidthFloat(label.getText())))
        return name.get();
    return {};
}
