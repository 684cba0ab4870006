/*
 * Turns drags, wheel turns and screen-reader input into new values of one property, and checks and
 * reads typed number text. Each of those three inputs clamps its result and hands it to `value`,
 * whose change signal comes back through OnValueChanged() to refresh the text and the
 * accessibility state. A drag needs mouseDown() first, since mouseDrag() counts from the number
 * stored there. Typed text stops at the label: nothing here writes it into `value`.
 */
#include "ui/console/pads/DraggableValueLabel.h"

#include "ui/kit/AccessibleControl.h"
#include "ui/kit/Palette.h"

#include <cmath>

bool IsValidNumberText(const juce::String& text, const juce::String& allowedCharacters)
{
    if (text.isEmpty() || ! text.containsOnly(allowedCharacters))
        return false;
    // Both searches give -1 when there is no point, so whole numbers pass; "1.2.3" gives 1 and 3
    // and fails.
    return text.indexOfChar('.') == text.lastIndexOfChar('.');
}

std::optional<float> ParseNumberText(const juce::String& text, const juce::String& allowedCharacters)
{
    if (! IsValidNumberText(text, allowedCharacters) || ! text.containsAnyOf("0123456789"))
        return std::nullopt;
    // An optional minus, digits, and digits after one point; reading stops at anything else.
    auto p = text.getCharPointer();
    bool negative = false;
    if (*p == '-')
    {
        negative = true;
        ++p;
    }
    double whole = 0.0, fraction = 0.0, scale = 1.0;
    bool digits = false, afterPoint = false;
    for (; ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (c >= '0' && c <= '9')
        {
            digits = true;
            // scale shrinks before it is used, so "12.34" adds 3 * 0.1 and then 4 * 0.01.
            if (afterPoint)
                fraction += (double) (c - '0') * (scale /= 10.0);
            else
                whole = whole * 10.0 + (double) (c - '0');
        }
        else if (c == '.' && ! afterPoint)
            afterPoint = true;
        else
            break;
    }
    // The digits may lie beyond the stop: with '-' allowed, "--5" passes the first check, but the
    // loop breaks at the second minus.
    if (! digits)
        return std::nullopt;
    const double v = whole + fraction;
    return (float) (negative ? -v : v);
}

DraggableValueLabel::DraggableValueLabel(juce::String n, float lo, float hi, float s, int d)
    : juce::Label({}, {}), minimum(lo), maximum(hi), step(s), decimals(d), name(std::move(n))
{
    setOpaque(false);
    onEditorShow = [this] {
        if (auto* editor = getCurrentTextEditor())
        {
            editor->setInputRestrictions(maximumInputLength, allowedCharacters);
            editor->setJustification(juce::Justification::centred);
            editor->setColour(juce::TextEditor::highlightColourId, paletteColour(1).withAlpha((juce::uint8) 0x33));
        }
    };
    valueConnection = value.changed.connect([this](float v) { OnValueChanged(v); });
    setText(juce::String((double) value.get(), decimals), juce::dontSendNotification);
    repaint();
}

DraggableValueLabel::~DraggableValueLabel()
{
    valueConnection.disconnect();
}

void DraggableValueLabel::OnValueChanged(float v)
{
    // Sent without notification, so that label listeners do not take a number set by code for
    // typed text.
    setText(juce::String((double) v, decimals), juce::dontSendNotification);
    repaint();
    AccessibleControl::changed(*this);
}

std::unique_ptr<juce::AccessibilityHandler> DraggableValueLabel::createAccessibilityHandler()
{
    return AccessibleControl { .role = juce::AccessibilityRole::slider,
                               .title = [this] { return name; },
                               .range = [this] { return AccessibleControl::Range { minimum, maximum, step }; },
                               .value = [this] { return (double) value.get(); },
                               .valueText = [this] { return getText(); },
                               .setValue = [this](double v) { value.set(juce::jlimit(minimum, maximum, (float) v)); } }
        .handlerFor(*this);
}

float DraggableValueLabel::DraggedValue(float start, int dy) const
{
    if (std::abs(dy) < dragThreshold)
        return start;
    // Upward movement is negative, so it raises the number: from 10, dy = -44 gives 10 + 44 / 22 =
    // 12.
    return juce::jlimit(minimum, maximum, start - (float) dy / pixelsPerUnit);
}

float DraggableValueLabel::WheeledValue(float v, float deltaY) const
{
    // Only the sign of deltaY counts, so a fast turn and a slow one both move by one step.
    if (deltaY > 0.0f)
        v += step;
    else if (deltaY < 0.0f)
        v -= step;
    return juce::jlimit(minimum, maximum, v);
}

void DraggableValueLabel::mouseDown(const juce::MouseEvent& e)
{
    dragStart = value.get();
    juce::Label::mouseDown(e);
}

void DraggableValueLabel::mouseDrag(const juce::MouseEvent& e)
{
    const int dy = e.getDistanceFromDragStartY();
    if (std::abs(dy) < dragThreshold)
        return;
    // Worked out from dragStart and not from the current number, because dy is the whole distance
    // since the press.
    value.set(DraggedValue(dragStart, dy));
}

void DraggableValueLabel::mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (! isMouseOver(false))
        return;
    value.set(WheeledValue(value.get(), wheel.deltaY));
}
