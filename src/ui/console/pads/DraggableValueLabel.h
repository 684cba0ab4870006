// A large number on a pad page that the user changes by dragging up or down on it, with the
// mouse wheel while the pointer is over it, or by double-clicking it and typing. The number is
// `value`; the label always shows it with `decimals` places. Dragging and the wheel keep it
// within [minimum, maximum]; typed text is the owner's to check (IsValidNumberText) and apply.
// A screen reader reads it as a value in that range, named by its description or `name`, and
// sets it as a drag does.
#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// True when `text` is not empty, holds only characters of `allowedCharacters` and at most one
// point.
bool IsValidNumberText(const juce::String& text, const juce::String& allowedCharacters);

// The number a typed text stands for: a text that IsValidNumberText passes and that holds a
// digit, read as a decimal number up to the first character that cannot continue it ("-6" is
// -6, "1-2" is 1); nothing for any other text ("-", ".", "1.2.3", "abc").
std::optional<float> ParseNumberText(const juce::String& text, const juce::String& allowedCharacters);

class DraggableValueLabel : public juce::Label
{
public:
    // Vertical pixels of drag for one unit of the number, and the least drag that counts.
    static constexpr float pixelsPerUnit = 22.0f;
    static constexpr int dragThreshold = 5;

    DraggableValueLabel(juce::String name, float minimum, float maximum, float step, int decimals);
    ~DraggableValueLabel() override;

    void mouseDown(const juce::MouseEvent&) override;
    void mouseDrag(const juce::MouseEvent&) override;
    void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

    // The number `start` becomes after a vertical drag of `dy` pixels (down is positive).
    float DraggedValue(float start, int dy) const;
    // The number `v` becomes after one wheel notch of `deltaY`.
    float WheeledValue(float v, float deltaY) const;

    Property_Base<float> value { 0.0f };
    const float minimum, maximum, step;
    const int decimals;
    float dragStart = 0.0f;
    const juce::String name;
    int maximumInputLength = 3;
    juce::String allowedCharacters { "1234567890." };

protected:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    void OnValueChanged(float v);

    sigslot::scoped_connection valueConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DraggableValueLabel)
};
