// A text row with a two-state control, in two forms: a disclosure row (a grey rounded row whose
// arrow points right while closed and down while open) and a label with a switch at its right
// (green while on). A click toggles `on` unless the toggle or a parent is disabled; a disabled
// toggle is drawn at half opacity. Owners set `on` and `text` and connect to `on`; the text
// colour is the component's Label::textColourId (white unless the owner sets another). A screen
// reader reads it by its text (or its description) as a switch that is checked while on, or as
// a row that is expanded while open, and presses it as a click does.
#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class TextToggle : public juce::Component
{
public:
    enum Style : int
    {
        Disclosure = 0,
        Switch = 1
    };

    explicit TextToggle(Style style);
    ~TextToggle() override;

    void mouseDown(const juce::MouseEvent&) override;
    // Toggles `on` unless disabled.
    void Flip();
    // What a click (or a screen reader's press) does: Flip, unless an owner checks it first.
    std::function<void()> press = [this] { Flip(); };
    void enablementChanged() override;
    void paint(juce::Graphics&) override;

    void OnStateChanged(bool value);

    Property_Base<bool> on { false };
    Property_Base<juce::String> text;
    // Disclosure form only; read at the next repaint.
    Property_Base<int> justification { juce::Justification::centred };
    Property_Base<int> indent { 0 };
    Property_Base<juce::Colour> colour { juce::Colour(0xFF575757) };
    // The disclosure arrow, white; empty in the switch form.
    std::unique_ptr<juce::Drawable> arrow;
    const Style style;

    // Switch form: the track's bounds in a toggle of `width` x `height`.
    static juce::Rectangle<int> switchTrack(int width, int height);

protected:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    std::unique_ptr<juce::Drawable> makeArrow() const;

    sigslot::scoped_connection textLink, onLink;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TextToggle)
};
