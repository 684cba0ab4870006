/*
 * Turns sideways drags on a caption, typed digits and screen-reader input into writes of one
 * property, and shows that property again whenever it changes. Drags go to ChangeBy(); typed text
 * and screen-reader values share one path, ValueOfText() and then SetValue(), so both are read and
 * limited alike. The labels keep their own mouse handling and the spinner listens in on them.
 */
#include "ui/videoconsole/widgets/Spinner.h"

#include "ui/videoconsole/CambrelFont.h"
#include "videoconsole/mixer/ParseIntFromCursor.h"

#include <cmath>
#include <limits>

namespace {

const juce::Colour spinnerGrey { 0xff6c6c6c };

} // namespace

// A step width below 1 is raised to 1, because mouseDrag() divides by pixelsPerStep.
template <typename T>
Spinner<T>::Spinner(Property_Base<T>& p, const juce::String& captionText, int steps)
    : property(p), pixelsPerStep(std::max(1, steps))
{
    auto setUp = [](juce::Label& label, juce::Colour colour) {
        label.setColour(juce::Label::textColourId, colour);
        label.setJustificationType(juce::Justification::centred);
        label.setFont(makeCambrelFont(16.0f));
        label.setBorderSize({});
    };
    caption.setText(captionText, juce::dontSendNotification);
    setUp(caption, spinnerGrey);
    caption.setMouseCursor(juce::MouseCursor::LeftRightResizeCursor);
    caption.setEditable(false, false, false);
    setUp(valueLabel, juce::Colours::white);
    valueLabel.setMouseCursor(juce::MouseCursor::IBeamCursor);
    valueLabel.setEditable(true, false, true);
    addAndMakeVisible(caption);
    addAndMakeVisible(valueLabel);
    // The labels cover the spinner and receive the presses themselves; as a listener it gets the
    // same events, with e.eventComponent telling the caption from the value field.
    caption.addMouseListener(this, false);
    valueLabel.addMouseListener(this, false);
    valueLabel.addListener(this);
    // The spinner is one value to a screen reader.
    caption.setAccessible(false);
    valueLabel.setAccessible(false);
    // Covers changes from anywhere, the spinner's own writes included.
    propertyLink = property.changed.connect([this](const T&) {
        UpdateText();
        AccessibleControl::changed(*this);
    });
}

template <typename T>
std::unique_ptr<juce::AccessibilityHandler> Spinner<T>::createAccessibilityHandler()
{
    return AccessibleControl { .role = juce::AccessibilityRole::slider,
                               .title = [this] { return caption.getText(); },
                               .range = [this] { return ValueRange(); },
                               .value = [this] { return (double) property.get(); },
                               .valueText = [this] { return valueLabel.getText(); },
                               // As a typed value is taken.
                               .setValue = [this](double v) {
                                   if (! isEnabled())
                                       return;
                                   SetValue(ValueOfText(juce::String(v)));
                                   UpdateText();
                               } }
        .handlerFor(*this);
}

template <typename T>
Spinner<T>::~Spinner()
{
    // The subclass part is already destroyed here, so a change still arriving through the link
    // would call the pure virtual UpdateText().
    propertyLink.disconnect();
    valueLabel.removeListener(this);
    caption.removeMouseListener(this);
    valueLabel.removeMouseListener(this);
}

template <typename T>
void Spinner<T>::mouseEnter(const juce::MouseEvent&)
{
    repaint();
}

template <typename T>
void Spinner<T>::mouseExit(const juce::MouseEvent&)
{
    repaint();
}

template <typename T>
void Spinner<T>::mouseDown(const juce::MouseEvent& e)
{
    if (! isEnabled() || e.eventComponent != &caption)
        return;
    dragging.set(true);
    dragAnchor = e.position;
}

template <typename T>
void Spinner<T>::mouseDrag(const juce::MouseEvent& e)
{
    if (! isEnabled() || e.eventComponent != &caption)
        return;
    const float dx = e.position.x - dragAnchor.x;
    const float s = (float) pixelsPerStep;
    if (std::abs(dx) >= s)
    {
        // With 4 pixels per step, a move of 11 pixels gives (int) 2.75 = 2 steps and a move of -11
        // gives -2; the anchor then moves the full 11, not 8.
        ChangeBy((int) (dx / s));
        dragAnchor = e.position;
    }
}

template <typename T>
void Spinner<T>::mouseUp(const juce::MouseEvent&)
{
    // Not guarded by isEnabled(), so a spinner disabled in mid-drag still leaves the dragging
    // state.
    dragging.set(false);
}

template <typename T>
void Spinner<T>::paintOverChildren(juce::Graphics& g)
{
    if (! isEnabled())
        return;
    // The second test keeps the frame while the user types with the pointer elsewhere.
    const bool over = valueLabel.isMouseOver(true) || valueLabel.isBeingEdited();
    if (! over)
        return;
    // Half a pixel in, so the one-pixel outline falls on whole pixels instead of being smeared
    // over two.
    auto r = valueLabel.getBounds().toFloat().translated(0.5f, 0.5f);
    r.setSize(std::max(r.getWidth() - 1.0f, 0.0f), std::max(r.getHeight() - 1.0f, 0.0f));
    g.setColour(spinnerGrey);
    g.drawRoundedRectangle(r, 1.0f, 1.0f);
}

template <typename T>
void Spinner<T>::resized()
{
    const int W = getWidth(), H = getHeight();
    const int textWidth = (int) std::ceil(makeCambrelFont(16.0f).getStringWidthFloat(caption.getText()));
    // For W = 100 and a text 40 wide, the caption takes 50 and the field runs from 47 to 97.
    const int cw = std::min(W, std::max(textWidth, 5) + 10);
    caption.setBounds(0, 0, cw, H);
    valueLabel.setBounds(cw - 3, 2, std::max(W - cw, 0), std::max(H - 4, 0));
}

template <typename T>
void Spinner<T>::editorShown(juce::Label*, juce::TextEditor& editor)
{
    editor.setMultiLine(false, false);
    editor.setScrollbarsShown(false);
    editor.setJustification(juce::Justification::centredTop);
    // The final true hands the filter to the editor, which deletes it.
    editor.setInputFilter(new juce::TextEditor::LengthAndCharacterRestriction(maxTextLength, allowedCharacters), true);
    const auto font = makeCambrelFont(16.0f);
    editor.setFont(font);
    const int textWidth = (int) std::ceil(font.getStringWidthFloat(valueLabel.getText()));
    // Centres the text as it stood on opening: 20 wide in an editor of 50 gives a left indent of
    // 15.
    editor.setIndents((editor.getWidth() - textWidth) / 2, editorTopIndent);
    repaint();
}

template <typename T>
void Spinner<T>::editorHidden(juce::Label*, juce::TextEditor&)
{
    // This reads the label's own text, not the editor's. On Return the label has already taken the
    // typed text over.
    SetValue(ValueOfText(valueLabel.getText()));
    UpdateText();
    repaint();
}

template <typename T>
T Spinner<T>::ValueOfText(const juce::String& text)
{
    auto cursor = text.toUTF8();
    const float v = (float) parseDoubleFromCursor(cursor);
    if constexpr (std::is_same_v<T, int>)
    {
        // A cast of a float beyond int's range is undefined: such texts stop at the range.
        if (! std::isfinite(v))
            return 0;
        // 2147483520 is the largest float below 2^31, so whatever passes both limits can be cast.
        if (v >= 2147483520.0f)
            return std::numeric_limits<int>::max();
        if (v <= -2147483648.0f)
            return std::numeric_limits<int>::min();
        return (int) v;
    }
    else
        return v;
}

// Other files see only the extern declarations, so a spinner of another type needs a line here and
// in the header to link.
template class Spinner<int>;
template class Spinner<float>;
