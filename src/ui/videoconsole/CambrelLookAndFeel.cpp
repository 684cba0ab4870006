/*
 * Paints the widgets of the video console on top of JUCE's V4 look. The constructor stores default
 * colours; where a method asks a component for a colour, one set on that component wins over the
 * default, while menus ask the look itself. JUCE calls the methods as it paints, and a few pass
 * work on: a toggle button to drawTickBox, a linear slider to its background and then its thumb.
 * Component IDs and numeric properties switch the style of single widgets. The look keeps no state
 * between calls; the one cache, the call-out box's shadow image, is held by the caller.
 */
#include "ui/videoconsole/CambrelLookAndFeel.h"

#include "ui/kit/Fonts.h"
#include "ui/videoconsole/CambrelFont.h"

#include <algorithm>
#include <cmath>

// Component IDs are compared as whole strings, so case and spelling must match exactly for a style
// to take effect.
const juce::String cambrelOutlinedStyle { "outlinedStyle" };
const juce::String cambrelNoBackgroundStyle { "noBgStyle" };
const juce::Identifier cambrelCornerSizeKey { "cornerSizeKey" };

CambrelLookAndFeel::CambrelLookAndFeel()
{
    setColour(juce::PopupMenu::backgroundColourId, juce::Colour(0xFF2C2C2C));
    setColour(juce::PopupMenu::textColourId, juce::Colour(0xFFFFFFFF));
    setColour(juce::PopupMenu::highlightedTextColourId, juce::Colour(0xFFFFFFFF));
    setColour(juce::PopupMenu::highlightedBackgroundColourId, juce::Colour(0xFF383838));
    setColour(juce::PopupMenu::headerTextColourId, juce::Colour(0xFFFFFFFF));
    // Despite its name this is the frame colour of the tick box in every state, because
    // drawTickBox uses it whether or not the button is enabled.
    setColour(juce::ToggleButton::tickDisabledColourId, juce::Colour(0xFFFFFFFF));
    setColour(juce::ScrollBar::thumbColourId, juce::Colour(0xFF6C6C6C));
    setColour(juce::TextEditor::outlineColourId, juce::Colour(0x00000000));
    setColour(juce::TextEditor::focusedOutlineColourId, juce::Colour(0x00000000));
    // Colours are ARGB: alpha 0x80 makes this selection blue about half opaque, while the two
    // outline colours above have alpha 0 and so draw nothing.
    setColour(juce::TextEditor::highlightColourId, juce::Colour(0x802F6FD0));
    setColour(juce::CaretComponent::caretColourId, juce::Colour(0xFFFFFFFF));
    setColour(juce::DrawableButton::backgroundColourId, juce::Colour(0x00000000));
    setColour(juce::DrawableButton::backgroundOnColourId, juce::Colour(0x00000000));
    setColour(juce::Label::textColourId, juce::Colour(0xFFFFFFFF));
}

CambrelLookAndFeel::~CambrelLookAndFeel() = default;

std::optional<double> CambrelLookAndFeel::numericProperty(const juce::Component& c, const juce::Identifier& key)
{
    // The type test comes before the cast because a var converts from text and booleans too. A
    // property holding the string "12" or true therefore counts as absent, and the caller uses its
    // default.
    if (const auto* v = c.getProperties().getVarPointer(key); v != nullptr && (v->isInt() || v->isInt64() || v->isDouble()))
        return (double) *v;
    return std::nullopt;
}

bool CambrelLookAndFeel::isEnabledWithParents(const juce::Component& c)
{
    // Component::isEnabled already answers false when a parent is disabled.
    return c.isEnabled();
}

// The thumb is inset by one pixel on each side. In a vertical bar 8 wide with thumbStart 20 and
// thumbSize 40, it is 6 wide and runs from 21 to 59.
void CambrelLookAndFeel::drawScrollbar(juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width, int height,
                                       bool vertical, int thumbStart, int thumbSize, bool, bool)
{
    g.fillAll(bar.findColour(juce::ScrollBar::backgroundColourId));
    g.setColour(bar.findColour(juce::ScrollBar::thumbColourId));
    if (vertical)
        g.fillRect(x + 1, thumbStart + 1, width - 2, thumbSize - 2);
    else
        g.fillRect(thumbStart + 1, y + 1, thumbSize - 2, height - 2);
}

void CambrelLookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& background,
                                              bool, bool)
{
    // An empty value means something different in each style: square corners for an outlined
    // button, radius 4 for a filled one.
    const auto corner = numericProperty(button, cambrelCornerSizeKey);
    // Half a pixel in from each edge, so a one-pixel stroke lands on whole pixels: a button 100
    // wide gives 0.5 to 99.5, and the stroke covers 0 to 1 and 99 to 100. The max keeps a button
    // of zero size from giving a negative rectangle.
    const auto r = juce::Rectangle<float>(0.5f, 0.5f, (float) std::max(0, button.getWidth() - 1),
                                          (float) std::max(0, button.getHeight() - 1));
    if (button.getComponentID() == cambrelOutlinedStyle)
    {
        auto outline = button.findColour(button.getToggleState() ? juce::TextButton::textColourOnId
                                                                  : juce::TextButton::textColourOffId);
        if (! isEnabledWithParents(button))
            outline = outline.withMultipliedAlpha(0.5f);
        const auto fill = [&](juce::Rectangle<float> area, juce::Colour c) {
            g.setColour(c);
            if (corner)
                g.fillRoundedRectangle(area, (float) *corner);
            else
                g.fillRect(area);
        };
        // Only alpha 0 counts as transparent. Any other background is painted over a full shape in
        // the outline colour, inset by one pixel, so the outline is the rim left uncovered; a
        // translucent background lets the outline colour show through inside as well.
        if (! background.isTransparent())
        {
            fill(r, outline);
            fill(r.reduced(1.0f), background);
        }
        else
        {
            // A stroke centred on the half-pixel rectangle: exactly the edge pixels.
            juce::Path edge;
            if (corner)
                edge.addRoundedRectangle(r, (float) *corner);
            else
                edge.addRectangle(r);
            g.setColour(outline);
            g.strokePath(edge, juce::PathStrokeType(1.0f));
        }
        // Leaves before the connected edges are looked at, so outlined buttons in a joined row
        // each keep their full outline.
        return;
    }

    const float radius = corner ? (float) *corner : 4.0f;
    g.setColour(background);
    const bool left = button.isConnectedOnLeft(), right = button.isConnectedOnRight();
    const bool top = button.isConnectedOnTop(), bottom = button.isConnectedOnBottom();
    // A button standing alone is filled and then stroked in the same colour; the stroke carries
    // the shape the last half pixel out to the button's edge.
    if (! (left || right || top || bottom))
    {
        g.fillRoundedRectangle(r, radius);
        g.drawRoundedRectangle(r, radius, 1.0f);
        return;
    }
    juce::Path p;
    // A corner stays round only if neither side meeting there is connected. A button connected on
    // its left alone gets two square corners on the left and two round ones on the right, so
    // neighbours join without notches.
    p.addRoundedRectangle(r.getX(), r.getY(), r.getWidth(), r.getHeight(), radius, radius, ! (left || top),
                          ! (right || top), ! (left || bottom), ! (right || bottom));
    g.fillPath(p);
}

juce::Font CambrelLookAndFeel::getTextButtonFont(juce::TextButton& button, int buttonHeight)
{
    // The property gives the text height directly, whatever the button's size; without it the text
    // takes 70 percent of the height, 21 for a button 30 high.
    if (const auto size = numericProperty(button, fontSizeKey))
        return cambrelFontWithHeight((float) *size);
    return cambrelFontWithHeight(0.7f * (float) buttonHeight);
}

void CambrelLookAndFeel::drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down)
{
    const int h = button.getHeight();
    // The box grows with the button up to 24. At height 30, box is 24 and t is 20, so the square
    // sits at x 4, y 5; the text starts at x 35 and is given the button's width less 37.
    const int box = std::min(h, 24);
    const float t = (float) (box - 4);
    drawTickBox(g, button, 4.0f, ((float) h - t) * 0.5f, t, t, button.getToggleState(), button.isEnabled(), highlighted,
                down);
    g.setColour(button.findColour(juce::ToggleButton::textColourId));
    g.setFont(cambrelFontWithHeight((float) h));
    // Has to follow setColour, which would set the opacity back. It replaces the alpha of the text
    // colour and dims the text alone: the tick box above is already drawn at full strength.
    if (! isEnabledWithParents(button))
        g.setOpacity(0.5f);
    g.drawFittedText(button.getButtonText(), juce::Rectangle<int>(box + 11, 4, button.getWidth() - box - 13, h - 8),
                     juce::Justification::centredLeft, 10);
}

void CambrelLookAndFeel::drawTickBox(juce::Graphics& g, juce::Component& c, float x, float y, float w, float h,
                                     bool ticked, bool, bool, bool)
{
    g.setColour(c.findColour(juce::ToggleButton::tickDisabledColourId));
    g.drawRect(juce::Rectangle<float>(x, y, w, h), 2.0f);
    if (! ticked)
        return;
    const auto tick = getTickShape(0.75f);
    g.setColour(c.findColour(juce::ToggleButton::tickColourId));
    // The tick is stretched to fill its area without keeping its proportions, so the 0.75 passed
    // to getTickShape does not set the final size. In a 20 by 20 box the tick becomes 12 wide and
    // 10 high.
    g.fillPath(tick, tick.getTransformToScaleToFit(juce::Rectangle<float>(x + 4.0f, y + 5.0f, w - 8.0f, h - 10.0f), false));
}

void CambrelLookAndFeel::drawPopupMenuBackground(juce::Graphics& g, int, int)
{
    g.fillAll(findColour(juce::PopupMenu::backgroundColourId));
}

// The row shows its icon, text and highlight; a tick, a submenu or a shortcut text leaves no mark
// on it.
void CambrelLookAndFeel::drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                           bool isActive, bool isHighlighted, bool, bool, const juce::String& text,
                                           const juce::String&, const juce::Drawable* icon,
                                           const juce::Colour* textColour)
{
    if (isSeparator)
    {
        g.setColour(juce::Colour(0xFF383838));
        // Fills the whole row, so the thickness of the line is the separator height that
        // getIdealPopupMenuItemSize reports.
        g.fillRect(area);
        return;
    }

    // The item's own colour applies while the row is not highlighted. An inactive row under the
    // mouse gets no highlight and keeps its text at half strength.
    auto colour = textColour != nullptr ? *textColour : findColour(juce::PopupMenu::textColourId);
    if (isActive && isHighlighted)
    {
        g.setColour(findColour(juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect(area);
        colour = findColour(juce::PopupMenu::highlightedTextColourId);
    }
    else
    {
        colour = colour.withMultipliedAlpha(isActive ? 1.0f : 0.5f);
    }

    // r is eaten from the left as parts are placed. Without an icon the text starts 10 in; with
    // one it starts at 10 + 11 + 24 + 22 = 67. Each min stops at what is left of a narrow row.
    auto r = area;
    r.removeFromLeft(std::min(10, r.getWidth()));
    if (icon != nullptr)
    {
        r.removeFromLeft(std::min(11, r.getWidth()));
        const auto column = r.removeFromLeft(std::min(24, r.getWidth()));
        const auto iconBox = column.withSizeKeepingCentre(column.getWidth(), std::min(24, column.getHeight()));
        icon->drawWithin(g, iconBox.toFloat(), juce::RectanglePlacement::centred, 1.0f);
        r.removeFromLeft(std::min(22, r.getWidth()));
    }
    g.setColour(colour);
    g.setFont(getPopupMenuFont());
    g.drawText(text, r, juce::Justification::centredLeft, false);
}

juce::Font CambrelLookAndFeel::getPopupMenuFont()
{
    return cambrelFontWithHeight(16.0f);
}

void CambrelLookAndFeel::getIdealPopupMenuItemSize(const juce::String& text, bool isSeparator, int standardHeight,
                                                   int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        idealWidth = 50;
        idealHeight = 2;
        return;
    }
    auto font = getPopupMenuFont();
    // The cap shrinks a local copy of the font and so affects only the measured width: a standard
    // height of 13 measures at 10. Zero or less means no cap. The row height is 36 in either case.
    if (standardHeight > 0 && font.getHeight() > (float) standardHeight / 1.3f)
        font.setHeight((float) standardHeight / 1.3f);
    idealHeight = 36;
    // The 72 covers the 67 taken in front of the text in a row with an icon, plus 5 spare. A
    // change to the offsets in drawPopupMenuItem has to be matched here, or text gets cut off.
    idealWidth = (int) std::ceil(font.getStringWidthFloat(text)) + 72;
}

void CambrelLookAndFeel::drawComboBox(juce::Graphics& g, int width, int height, bool down, int buttonX, int buttonY,
                                      int buttonW, int buttonH, juce::ComboBox& box)
{
    if (box.getComponentID() == cambrelOutlinedStyle)
    {
        // The explicit base class name avoids a virtual call, which would come straight back into
        // this method.
        juce::LookAndFeel_V4::drawComboBox(g, width, height, down, buttonX, buttonY, buttonW, buttonH, box);
        return;
    }
    const bool enabled = isEnabledWithParents(box);
    // withAlpha replaces the colour's own alpha instead of scaling it. The cast selects the
    // overload that takes 0 to 255; the float one expects 0 to 1.
    g.setColour(box.findColour(juce::ComboBox::backgroundColourId).withAlpha((juce::uint8) (enabled ? 0xFF : 0x80)));
    g.fillRoundedRectangle(0.0f, 0.0f, (float) width, (float) height, 3.0f);

    juce::Path arrow;
    // A unit triangle with its flat side on top, so it points down once scaled to 11 by 8. It is
    // centred in the last 30 pixels of the box: at width 120 and height 24 it starts at x 99.5, y
    // 8.
    arrow.addTriangle(0.0f, 0.0f, 1.0f, 0.0f, 0.5f, 1.0f);
    const float m = (float) std::min(width, 30);
    const float ax = (float) width - m + (m - 11.0f) / 2.0f;
    const float ay = ((float) height - 8.0f) / 2.0f;
    g.setColour(box.findColour(juce::ComboBox::arrowColourId));
    g.fillPath(arrow, juce::AffineTransform::scale(11.0f, 8.0f).translated(ax, ay));
}

juce::Font CambrelLookAndFeel::getComboBoxFont(juce::ComboBox& box)
{
    // Reads the same property as text buttons, but the default is a fixed 14 that does not follow
    // the height of the box.
    if (const auto size = numericProperty(box, fontSizeKey))
        return cambrelFontWithHeight((float) *size);
    return cambrelFontWithHeight(14.0f);
}

void CambrelLookAndFeel::drawLinearSlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                          float minSliderPos, float maxSliderPos,
                                          const juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // The background goes first, since the thumb has to cover the track where the two overlap.
    drawLinearSliderBackground(g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
    drawLinearSliderThumb(g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
}

void CambrelLookAndFeel::drawLinearSliderBackground(juce::Graphics& g, int x, int y, int width, int height,
                                                    float sliderPos, float, float,
                                                    const juce::Slider::SliderStyle style, juce::Slider& slider)
{
    const float alpha = isEnabledWithParents(slider) ? 1.0f : (float) 0x80 / 255.0f;
    // The vertical groove is a single bar in a fixed grey, with no filled part, and takes neither
    // the slider's colours nor its position.
    if (style == juce::Slider::LinearVertical)
    {
        g.setColour(juce::Colour(0xFFD3D3D3).withAlpha(alpha));
        g.fillRoundedRectangle((float) x + (float) width / 2.0f - 2.5f, (float) y, 5.0f, (float) height, 2.5f);
        return;
    }
    const float ty = (float) y + (float) height / 2.0f - 2.145f;
    g.setColour(slider.findColour(juce::Slider::backgroundColourId).withMultipliedAlpha(alpha));
    g.fillRoundedRectangle((float) x, ty, (float) width, 4.29f, 2.145f);
    g.setColour(slider.findColour(juce::Slider::trackColourId).withMultipliedAlpha(alpha));
    // The filled part ends at the middle of the thumb: with x 10 and sliderPos 60 it is 50 long.
    // The max gives an empty bar when the position lies left of x.
    g.fillRoundedRectangle((float) x, ty, std::max(0.0f, sliderPos - (float) x), 4.29f, 2.145f);
}

void CambrelLookAndFeel::drawLinearSliderThumb(juce::Graphics& g, int, int y, int, int height, float sliderPos, float,
                                               float, const juce::Slider::SliderStyle, juce::Slider& slider)
{
    const float alpha = isEnabledWithParents(slider) ? 1.0f : (float) 0x80 / 255.0f;
    // The value is used as the full side of the thumb, not as half of it: at sliderPos 60 a side
    // of 17 spans 51.5 to 68.5.
    const float t = (float) getSliderThumbRadius(slider);
    g.setColour(slider.findColour(juce::Slider::thumbColourId).withMultipliedAlpha(alpha));
    g.fillRoundedRectangle(sliderPos - t / 2.0f, (float) y + ((float) height - t) / 2.0f, t, t, 2.0f);
}

int CambrelLookAndFeel::getSliderThumbRadius(juce::Slider&)
{
    // JUCE's slider layout also insets the track by this number, so changing it moves the ends of
    // the travel as well as resizing the thumb.
    return 17;
}

void CambrelLookAndFeel::drawResizableFrame(juce::Graphics& g, int, int, const juce::BorderSize<int>&)
{
    // Black at alpha 3 of 255, laid over the whole component and not just its border.
    g.fillAll(juce::Colour(0x03000000));
}

void CambrelLookAndFeel::drawCallOutBoxBackground(juce::CallOutBox& box, juce::Graphics& g, const juce::Path& path,
                                                  juce::Image& cachedImage)
{
    if (box.getComponentID() == cambrelNoBackgroundStyle)
        return;
    // Blurring the shadow is costly, so it is drawn once into the caller's image and reused for as
    // long as that image is not null.
    if (cachedImage.isNull())
    {
        // An image needs a size of at least 1 by 1, hence the max. The last argument clears it, so
        // everything outside the shadow stays transparent.
        cachedImage = juce::Image(juce::Image::ARGB, std::max(1, box.getWidth()), std::max(1, box.getHeight()), true);
        juce::Graphics ig(cachedImage);
        juce::DropShadow(juce::Colours::black.withAlpha((juce::uint8) 0x40), 40, {}).drawForPath(ig, path);
    }
    // Images are drawn with the opacity of the current colour, so an opaque one is set first; the
    // shadow's own alpha is already in the image.
    g.setColour(juce::Colours::black);
    g.drawImageAt(cachedImage, 0, 0);
    g.setColour(juce::Colour(0xFF383838));
    g.fillPath(path);
}
