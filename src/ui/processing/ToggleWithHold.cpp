/*
 * Tells a tap from a hold with a timer started on the press. If the timer fires first, it sets
 * holdFired and emits `held`; mouseUp reads that flag to decide on `tapped`. Tap and Hold give the
 * accessibility actions the same signals without a mouse, posting the click to the message loop.
 * Painting stacks three discs and the icon, all sized from the component's bounds.
 */
#include "ui/processing/ToggleWithHold.h"

#include "ui/kit/AccessibleControl.h"

#include <algorithm>

namespace {

// Each of red, green and blue times 0.71428573, truncated; alpha kept.
juce::Colour dimmed(juce::Colour c)
{
    // The cast drops the fraction: 65 gives 46.4 and becomes 46, and 10 becomes 7.
    const auto scale = [](juce::uint8 v) { return (juce::uint8) ((float) v * 0.71428573f); };
    return juce::Colour(scale(c.getRed()), scale(c.getGreen()), scale(c.getBlue()), c.getAlpha());
}

} // namespace

ToggleWithHold::ToggleWithHold(std::unique_ptr<juce::Drawable> icon_, int iconInset_)
    : icon(std::move(icon_)), iconInset(iconInset_)
{
    setClickingTogglesState(false);
}

ToggleWithHold::~ToggleWithHold()
{
    stopTimer();
}

void ToggleWithHold::mouseDown(const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    juce::ToggleButton::mouseDown(e);
    holdFired = false;
    startTimer(holdMs);
}

void ToggleWithHold::mouseUp(const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    // The click handler may delete nothing of ours, but may change what the owner shows: the
    // tap is decided before it runs.
    const bool tap = ! holdFired;
    juce::ToggleButton::mouseUp(e);
    stopTimer();
    if (tap)
        tapped();
}

void ToggleWithHold::Tap()
{
    if (! isEnabled())
        return;
    triggerClick();
    // Posted after the click, so it runs later. The click handler may delete or disable the
    // toggle, hence both checks.
    juce::MessageManager::callAsync([safe = juce::Component::SafePointer<ToggleWithHold>(this)] {
        if (safe != nullptr && safe->isEnabled())
            safe->tapped();
    });
}

void ToggleWithHold::Hold()
{
    if (! isEnabled())
        return;
    // A `held` slot runs at once and may delete this toggle, so it is checked before the click is
    // triggered.
    juce::Component::SafePointer<ToggleWithHold> safe(this);
    held();
    if (safe != nullptr)
        triggerClick();
}

std::unique_ptr<juce::AccessibilityHandler> ToggleWithHold::createAccessibilityHandler()
{
    // Named by its title or description, else by its text.
    return AccessibleControl { .role = juce::AccessibilityRole::toggleButton,
                               .title = [this] { return getButtonText(); },
                               .press = [this] { Tap(); },
                               .toggle = [this] {
                                   // Looked up at the moment of the action, so a slot connected
                                   // after the handler was made counts too.
                                   if (held.slot_count() > 0)
                                       Hold();
                                   else
                                       Tap();
                               },
                               .checked = [this] { return getToggleState(); } }
        .handlerFor(*this);
}

void ToggleWithHold::timerCallback()
{
    // Set before `held` is emitted, so that the release sees it; the stop keeps the repeating
    // timer from firing again in the same press.
    holdFired = true;
    stopTimer();
    held();
}

void ToggleWithHold::paintButton(juce::Graphics& g, bool highlighted, bool)
{
    const int w = getWidth(), h = getHeight();
    const int k = ringThickness;

    g.setColour(getToggleState() ? onColour : juce::Colour(offRingColour));
    g.fillEllipse(0.0f, 0.0f, (float) w, (float) h);

    const int iw = std::max(w - 2 * k, 0), ih = std::max(h - 2 * k, 0);
    g.setColour(juce::Colour(innerDiscColour));
    g.fillEllipse((float) k, (float) k, (float) iw, (float) ih);

    const int dw = std::max(iw - 2, 0), dh = std::max(ih - 2, 0);
    auto top = juce::Colour(domeTopColour), bottom = juce::Colour(domeBottomColour);
    if (highlighted)
    {
        top = dimmed(top);
        bottom = dimmed(bottom);
    }
    const float y0 = (float) (k + 1);
    g.setGradientFill(juce::ColourGradient(top, 0.0f, y0, bottom, 0.0f, y0 + (float) dh, false));
    g.fillEllipse(y0, y0, (float) dw, (float) dh);

    if (icon != nullptr)
    {
        // The side of the largest square inside the dome, its diameter divided by the square root
        // of 2. A 40 px toggle with a ring of 3 has a dome of 32 and a side of 22.6; an inset of 4
        // leaves the icon 14.6, centred at 20.
        const float side = 0.5f * (float) dw * 1.4142135f;
        const float b = std::max(side - 2.0f * (float) iconInset, 0.0f);
        const float x = y0 + (float) iconInset + ((float) dw - side) * 0.5f;
        const float y = y0 + (float) iconInset + ((float) dh - side) * 0.5f;
        icon->drawWithin(g, { x, y, b, b }, juce::RectanglePlacement::centred, 1.0f);
    }
}
