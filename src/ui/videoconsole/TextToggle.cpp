/*
 * Draws the row and carries a press from the mouse or a screen reader through `press` to `on`.
 * That path redraws nothing itself: the change signal of `on` runs OnStateChanged, which renews
 * the arrow, the picture and the accessibility state, so an owner that sets `on` gets the same
 * update as a click. The painting works from the current size and properties and keeps no layout
 * between calls.
 */
#include "ui/videoconsole/TextToggle.h"

#include "ui/kit/AccessibleControl.h"
#include "ui/videoconsole/CambrelArtwork.h"
#include "ui/videoconsole/CambrelFont.h"

#include <algorithm>

TextToggle::TextToggle(Style s) : style(s)
{
    textLink = text.changed.connect([this](const juce::String&) { repaint(); });
    onLink = on.changed.connect([this](bool v) { OnStateChanged(v); });
    if (style == Disclosure)
        arrow = makeArrow();
    repaint();
    setColour(juce::Label::textColourId, juce::Colour(0xFFFFFFFF));
}

TextToggle::~TextToggle() = default;

std::unique_ptr<juce::Drawable> TextToggle::makeArrow() const
{
    auto a = on.get() ? cambrelArtwork::arrowDown() : cambrelArtwork::arrowRight();
    if (a != nullptr)
        a->replaceColour(juce::Colours::black, juce::Colours::white);
    return a;
}

void TextToggle::OnStateChanged(bool)
{
    if (style == Disclosure)
        arrow = makeArrow();
    repaint();
    AccessibleControl::changed(*this);
}

void TextToggle::mouseDown(const juce::MouseEvent&)
{
    if (press)
        press();
}

// The enabled test sits here and not in mouseDown, so an owner that replaces `press` keeps the
// test by ending in Flip.
void TextToggle::Flip()
{
    if (isEnabled())
        on.set(! on.get());
}

std::unique_ptr<juce::AccessibilityHandler> TextToggle::createAccessibilityHandler()
{
    AccessibleControl control { .title = [this] { return text.get(); },
                                .press = [this] {
                                    // Looked up at the moment of the press, so a function set
                                    // after the handler was made is the one that runs.
                                    if (press)
                                        press();
                                } };
    control.toggle = control.press;
    if (style == Switch)
    {
        control.role = juce::AccessibilityRole::toggleButton;
        control.checked = [this] { return on.get(); };
    }
    else
        control.expanded = [this] { return on.get(); };
    return control.handlerFor(*this);
}

void TextToggle::enablementChanged()
{
    setAlpha(isEnabled() ? 1.0f : 0.5f);
}

// At 100 x 30 the track starts at (63, 6), flush right. Narrower than 37 it is centred instead: at
// width 21, s is 21 + 8 = 29 and x is -8, so it overhangs both sides alike.
juce::Rectangle<int> TextToggle::switchTrack(int w, int h)
{
    const int m = std::min(w, 37);
    const int s = m + (37 - m) / 2;
    return { w - s, (h - 18) / 2, 37, 18 };
}

void TextToggle::paint(juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    g.setFont(makeCambrelFont(16.0f));
    if (style == Disclosure)
    {
        g.setColour(colour.get());
        g.fillRoundedRectangle(0.0f, 0.0f, (float) w, (float) h, 3.0f);
        // 11 pixels stay free on each side: at width 200, a is 178, the arrow's slot runs from 179
        // to 189 and the closed arrow, 8 wide, starts at 180.
        const int a = std::max(w - 22, 0);
        const int i = std::min(a, indent.get());
        g.setColour(findColour(juce::Label::textColourId));
        g.drawText(text.get(), 11 + i, 0, a - i, std::max(h, 0), juce::Justification(justification.get()), true);
        if (arrow != nullptr)
        {
            const int slot = std::min(a - i, 10);
            const int bw = on.get() ? 10 : 8, bh = on.get() ? 8 : 10;
            arrow->drawWithin(g,
                              juce::Rectangle<int>(11 + a - slot + (slot - bw) / 2, (std::max(h, 0) - bh) / 2, bw, bh)
                                  .toFloat(),
                              juce::RectanglePlacement::centred, 1.0f);
        }
    }
    else if (style == Switch)
    {
        g.setColour(findColour(juce::Label::textColourId));
        g.drawText(text.get(), 0, 0, w, h, juce::Justification::centredLeft, true);
        const auto track = switchTrack(w, h);
        g.setColour(on.get() ? juce::Colour(0xFF1FEF81) : juce::Colour(0xFF6C6C6C));
        g.fillRoundedRectangle(track.toFloat(), 2.0f);
        g.setColour(juce::Colour(0xFFFFFFFF));
        // The thumb stops one pixel short of either end: 20 + 16 = 36 of the track's 37.
        g.fillRoundedRectangle((float) (track.getX() + (on.get() ? 20 : 1)), (float) (track.getY() + 1), 16.0f, 16.0f,
                               2.0f);
    }
}
