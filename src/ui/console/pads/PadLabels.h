// The set-ups that the pad pages' labels and buttons share, so that one look stays one look.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A page's own heading or number: not opaque, not editable, centred, the application font at
// `pointHeight`, white, showing `text`.
void setUpPadTitle(juce::Label& label, const juce::String& text, float pointHeight);

// A page's help text: a title that takes neither the keyboard focus nor a click.
void setUpPadHelp(juce::Label& label, const juce::String& text, float pointHeight);

// The text inside a pad page's button: a title that takes neither the focus nor a click (every
// click reaches the button) and is hidden from accessibility (the button describes itself), in
// the bold weight when `bold`; no text yet.
void setUpPadButtonLabel(juce::Label& label, float pointHeight, bool bold = false);

// A pad page button's body: a rounded rectangle over `bounds` with a vertical gradient from
// `top` down to `top` brightened by 0.4 (each of red, green and blue 0.4 of the way to white).
void fillPadButtonBody(juce::Graphics& g, juce::Rectangle<float> bounds, juce::Colour top, float cornerSize);
