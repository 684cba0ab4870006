/*
 * Draws a console pad and keeps it tied to the console button with the same id. The target's uid
 * leads to that button, its colour code becomes the base colour, and this colour, or the override
 * when one is set, decides whether text and icon are painted dark or light. In the other
 * direction, mouse presses and screen reader taps set the button's pressed property through one
 * guarded helper. Selection and hover are properties handed in by reference, as are the session
 * and target, so all of them have to outlive the pad.
 */
#include "ui/videoconsole/sceneeditor/CambrelPadButton.h"

#include "ui/kit/AccessibleControl.h"
#include "ui/videoconsole/CambrelFont.h"
#include "ui/videoconsole/CambrelTarget.h"

#include <cmath>

namespace padbutton {

// Pure black matters here: the constructor makes the light icon by replacing exactly this colour,
// so a drawing in another shade would keep it in both versions.
std::unique_ptr<juce::Drawable> black(const juce::Path& p)
{
    auto d = std::make_unique<juce::DrawablePath>();
    d->setPath(p);
    d->setFill(juce::Colours::black);
    return d;
}

// Turns the stroke into a filled shape, so that a drawing stays one path with one fill. The stroke
// is centred on the rectangle's edge: at 1.5 thick it reaches 0.75 outside, which is why the
// callers start at 1 and not at 0.
juce::Path outline(juce::Rectangle<float> r, float thickness = 1.5f)
{
    juce::Path p, out;
    p.addRectangle(r);
    juce::PathStrokeType(thickness).createStrokedPath(out, p);
    return out;
}

// A letter or digit above a short bar, 37 x 24.
juce::Path glyphOverBar(const juce::String& text)
{
    // The text is fitted into the upper 18 of the 24 units. The bar runs from x = 12 to 25,
    // leaving 12 on both sides of the 37, and fills y = 21 to 24.
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText(makeCambrelFont(17.0f), text, 0.0f, 0.0f, 37.0f, 18.0f, juce::Justification::centred, 1);
    juce::Path p;
    glyphs.createPath(p);
    p.addRectangle(12.0f, 21.0f, 13.0f, 3.0f);
    return p;
}

} // namespace padbutton

std::unique_ptr<juce::Drawable> CambrelPadButton::makeIcon(int id)
{
    using namespace padbutton;
    // Ids 1 to 7 give the letters A to G: id 3 is 'A' + 2, a C.
    if (id >= 1 && id <= 7)
        return black(glyphOverBar(juce::String::charToString((juce::juce_wchar) ('A' + id - 1))));
    // Ids 8 to 13 give the digits 1 to 6, so id 10 draws a 3.
    if (id >= 8 && id <= 13)
        return black(glyphOverBar(juce::String(id - 7)));
    juce::Path p;
    switch (id)
    {
        case 14:
            p.addRectangle(10.0f, 2.0f, 17.0f, 14.0f);
            p.addRectangle(12.0f, 21.0f, 13.0f, 3.0f);
            return black(p);
        case 101: // clapperboard
            p = outline({ 1.0f, 6.0f, 23.0f, 9.0f });
            p.addQuadrilateral(1.0f, 0.5f, 23.0f, 0.5f, 23.0f, 4.5f, 1.0f, 4.5f);
            return black(p);
        case 102: // stacked layers
            p = outline({ 1.0f, 7.0f, 17.0f, 10.0f });
            p.addPath(outline({ 7.0f, 1.0f, 17.0f, 10.0f }));
            return black(p);
        case 103: // frame with a small box in its lower left corner
            p = outline({ 1.0f, 1.0f, 23.0f, 14.0f });
            p.addRectangle(3.0f, 9.0f, 8.0f, 5.0f);
            return black(p);
        case 104: // rectangle with a keyhole
            p = outline({ 1.0f, 1.0f, 23.0f, 14.0f });
            p.addEllipse(10.0f, 3.5f, 5.0f, 5.0f);
            p.addRectangle(11.5f, 7.0f, 2.0f, 5.5f);
            return black(p);
        case 108: // an eye
        {
            // The lids are curves whose control points lie well outside the drawing: they reach
            // only y = 1.75 and y = 11.25, so the stroked eye fits the 13 units given to id 108.
            juce::Path lid;
            lid.startNewSubPath(0.5f, 6.5f);
            lid.quadraticTo(10.5f, -3.0f, 20.5f, 6.5f);
            lid.quadraticTo(10.5f, 16.0f, 0.5f, 6.5f);
            lid.closeSubPath();
            // Stroking clears the destination path first, so the pupil has to be added afterwards.
            juce::PathStrokeType(1.5f).createStrokedPath(p, lid);
            p.addEllipse(7.5f, 3.5f, 6.0f, 6.0f);
            return black(p);
        }
        // Ids without a drawing, 105 and 106 among them, leave both icon pointers of the pad null,
        // which paintIcon accepts.
        default: return nullptr;
    }
}

// Text wins over the picture's name. An id that has neither still gets a distinct name, such as
// "Pad 107".
juce::String CambrelPadButton::nameOf(int id)
{
    if (const auto text = textOf(id); text.isNotEmpty())
        return text;
    if (id >= 1 && id <= 7)
        return juce::translate("Scene") + " " + juce::String::charToString((juce::juce_wchar) ('A' + id - 1));
    if (id >= 8 && id <= 13)
        return juce::translate("Input") + " " + juce::String(id - 7);
    switch (id)
    {
        case 14: return juce::translate("Fade to Black");
        case 101: return juce::translate("Media");
        case 102: return juce::translate("Layers");
        case 103: return juce::translate("Picture in Picture");
        case 104: return juce::translate("Keying");
        case 108: return juce::translate("Preview");
        default: return juce::translate("Pad") + " " + juce::String(id);
    }
}

// Nothing is returned outside 0 to 50, which the caller turns into the unlit grey. Codes inside
// the range that have no case of their own, such as 1 or 24, get the light grey of the default
// branch. Values starting with 0x80 are half transparent.
std::optional<juce::Colour> CambrelPadButton::colourOfCode(int code)
{
    if (code < 0 || code > 50)
        return std::nullopt;
    switch (code)
    {
        case 0: case 2: case 13: return juce::Colour(0xff575757);
        case 4: return juce::Colour(0xffff005c);
        case 5: case 11: case 15: return juce::Colour(0xff1fef81);
        case 6: case 20: return juce::Colour(0xffffa500);
        case 7: case 27: return juce::Colour(0xffec78ff);
        case 8: case 16: return juce::Colour(0xff1fd6ef);
        case 9: case 12: return juce::Colour(0xffffdf37);
        case 10: case 35: case 49: return juce::Colour(0xff356846);
        case 14: return juce::Colour(0xffff0055);
        case 17: return juce::Colour(0xff00ffff);
        case 18: return juce::Colour(0xffff00ff);
        case 19: return juce::Colour(0xffffff00);
        case 21: case 34: return juce::Colour(0x80ff0055);
        case 22: return juce::Colour(0x801fef81);
        case 23: case 36: return juce::Colour(0x801fd6ef);
        case 25: return juce::Colour(0xff808080);
        case 26: return juce::Colour(0xffb946ff);
        case 28: return juce::Colour(0xffffbf00);
        case 29: return juce::Colour(0xffffc0cb);
        case 33: case 42: case 48: return juce::Colour(0x80b9c1cf);
        case 37: return juce::Colour(0x8000ffff);
        case 38: return juce::Colour(0xff8932bf);
        case 39: return juce::Colour(0x80ffa500);
        case 40: return juce::Colour(0x80ffbf00);
        case 41: return juce::Colour(0x80ffff00);
        case 50:
        {
            // The cyan, dimmed.
            auto dim = [](juce::uint8 c) { return (juce::uint8) (c * 0.71428573f); };
            // The products are cut to whole numbers: 31, 214 and 239 become 22, 152 and 170.
            return juce::Colour(dim(0x1f), dim(0xd6), dim(0xef), (juce::uint8) 0xff);
        }
        default: return juce::Colour(0xffb9c1cf);
    }
}

bool CambrelPadButton::isDarkForeground(juce::Colour c)
{
    // By the formula this green would count as bright, about 0.36 against the limit of 0.35. The
    // exception keeps its text and icon light.
    if (c.getARGB() == 0xff356846)
        return false;
    const double r = c.getRed() / 255.0, g = c.getGreen() / 255.0, b = c.getBlue() / 255.0;
    // The weights add up to 1, so a grey yields its own level: the unlit 0x57 gives 87 / 255,
    // about 0.34, and stays just under the limit with a light foreground.
    return std::sqrt(0.241 * r * r + 0.691 * g * g + 0.068 * b * b) > 0.35;
}

juce::String CambrelPadButton::textOf(int id)
{
    if (id == 105)
        return "AUTO";
    if (id == 106)
        return "CUT";
    return {};
}

CambrelPadButton::CambrelPadButton(Session& s, Property_Base<BaseSessionInfo::UID>& t, Property_Base<juce::Colour>& c,
                                   Property_Base<int>& selected, Property_Base<int>& hovered, int id)
    : juce::Button(textOf(id)), session(s), target(t), colourOverride(c), selectedButton(selected),
      hoveredButton(hovered), buttonId(id), font(makeCambrelFont(16.0f))
{
    if (auto icon = makeIcon(id))
    {
        // The copy has to be taken before the recolouring, since it is the one that stays black.
        // It is painted when the foreground is dark, the recoloured one when it is light.
        litIcon = icon->createCopy();
        icon->replaceColour(juce::Colours::black, lightForeground);
        unlitIcon = std::move(icon);
    }
    // These sizes match the coordinates makeIcon draws in; change both together, or the picture is
    // scaled.
    if (id <= 14)
        iconSize = { 37, 24 };
    else if (id == 102)
        iconSize = { 25, 18 };
    else if (id == 108)
        iconSize = { 21, 13 };
    else
        iconSize = { 25, 16 };
    iconOffsetY = id <= 14 ? 12 : 0;
    setTriggeredOnMouseDown(true);
    links.emplace_back(target.changed.connect(&CambrelPadButton::OnTargetChanged, this));
    links.emplace_back(colourOverride.changed.connect([this](juce::Colour) {
        UpdateForeground();
        repaint();
    }));
    links.emplace_back(selectedButton.changed.connect([this](int) { repaint(); }));
    // Needed even though the next call may do the same: without a console button that call returns
    // early, and an override already set would keep the default light foreground.
    UpdateForeground();
    // A pad built while a console is already current shows its colour at once.
    OnTargetChanged(target.get());
}

CambrelPadButton::~CambrelPadButton()
{
    // Clears the hover only if it is this pad's, so that deleting one pad doesn't wipe the id
    // another has reported.
    if (hoveredButton.get() == buttonId)
        hoveredButton.set(-1);
}

void CambrelPadButton::OnTargetChanged(BaseSessionInfo::UID uid)
{
    // Dropped before any early return, so a pad never goes on following the previous console's
    // button.
    consoleBinding.disconnect();
    if (buttonId > highestButtonId)
        return;
    // No console: the last colour stays.
    auto* info = presentCambrelInfo(session, uid);
    auto* button = info != nullptr ? info->panelButtonAt(buttonId) : nullptr;
    if (button == nullptr)
        return;
    consoleBinding = button->colour.changed.connect(&CambrelPadButton::OnButtonColourChanged, this);
    OnButtonColourChanged(button->colour.get());
}

void CambrelPadButton::OnButtonColourChanged(int code)
{
    const auto colour = colourOfCode(code);
    // A missing or fully transparent colour falls back to the unlit grey: code 51, for instance,
    // paints 0xff575757.
    baseColour = colour && colour->getAlpha() != 0 ? *colour : unlitColour;
    UpdateForeground();
    repaint();
}

void CambrelPadButton::UpdateForeground()
{
    const auto over = colourOverride.get();
    darkForeground = isDarkForeground(over.getAlpha() != 0 ? over : baseColour);
}

void CambrelPadButton::paintIcon(juce::Graphics& g, int left, int width)
{
    auto* icon = darkForeground ? litIcon.get() : unlitIcon.get();
    if (icon == nullptr)
        return;
    // On a pad 100 x 60, a 37 x 24 icon with left 7 and width 86 lands at x = 7 + 24 = 31 and y =
    // 18 + 12 = 30.
    const juce::Rectangle<int> box(left + (width - iconSize.x) / 2, (getHeight() - iconSize.y) / 2 + iconOffsetY,
                                   iconSize.x, iconSize.y);
    icon->drawWithin(g, box.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

void CambrelPadButton::paintSelection(juce::Graphics& g)
{
    if (selectedButton.get() != buttonId)
        return;
    g.setColour(juce::Colours::white);
    g.drawRoundedRectangle(juce::Rectangle<float>(1.0f, 1.0f, (float) getWidth() - 2.0f, (float) getHeight() - 2.0f),
                           cornerSize, 2.0f);
}

void CambrelPadButton::paintButton(juce::Graphics& g, bool, bool down)
{
    const int w = getWidth();
    const int h = getHeight();
    auto fill = colourOverride.get();
    if (fill.getARGB() == 0)
    {
        fill = baseColour;
        if (down)
        {
            // The pressed look applies to the base colour alone; an override is painted unchanged.
            // A channel of 87 drops to 79, and alpha is kept.
            auto dim = [](juce::uint8 c) { return (juce::uint8) (c * 0.9090909f); };
            fill = juce::Colour(dim(fill.getRed()), dim(fill.getGreen()), dim(fill.getBlue()), fill.getAlpha());
        }
    }
    g.setColour(fill);
    g.fillRoundedRectangle(getLocalBounds().toFloat(), cornerSize);
    g.setColour(darkForeground ? juce::Colours::black : lightForeground);
    g.setFont(font);
    g.drawText(getButtonText(), juce::Rectangle<int>(7, 0, std::max(0, w - 14), h), juce::Justification::centred, true);
    paintIcon(g, 7, std::max(0, w - 14));
    paintSelection(g);
}

void CambrelPadButton::Press(bool pressed)
{
    if (buttonId > highestButtonId)
        return;
    // Nothing is pressed without a present console (never the shared default record).
    if (auto* info = presentCambrelInfo(session, target.get()))
        if (auto* button = info->panelButtonAt(buttonId))
            button->pressed.set(pressed);
}

void CambrelPadButton::mouseDown(const juce::MouseEvent& e)
{
    juce::Button::mouseDown(e);
    Press(true);
}

void CambrelPadButton::mouseUp(const juce::MouseEvent& e)
{
    juce::Button::mouseUp(e);
    Press(false);
}

void CambrelPadButton::Tap()
{
    // The click, like juce::Button's own, comes from the message loop; the release after it.
    Press(true);
    // This only posts the click. Releasing directly after it would reach the console before the
    // click had run, so the release is posted too and queues behind it. The click may delete the
    // pad, hence the safe pointer.
    triggerClick();
    juce::MessageManager::callAsync([safe = juce::Component::SafePointer<CambrelPadButton>(this)] {
        if (safe != nullptr)
            safe->Press(false);
    });
}

std::unique_ptr<juce::AccessibilityHandler> CambrelPadButton::createAccessibilityHandler()
{
    // Named by its title or description, else by its text ("AUTO", "CUT").
    return AccessibleControl { .role = juce::AccessibilityRole::button,
                               .title = [this] { return getButtonText().isEmpty() ? AccessibleName() : getButtonText(); },
                               .press = [this] { Tap(); } }
        .handlerFor(*this);
}

void CambrelPadButton::mouseEnter(const juce::MouseEvent& e)
{
    juce::Button::mouseEnter(e);
    hoveredButton.set(buttonId);
}

void CambrelPadButton::mouseExit(const juce::MouseEvent& e)
{
    juce::Button::mouseExit(e);
    // -1 stands for no pad. JUCE sends the exit of the component being left before the entry of
    // the next, so this doesn't overwrite a neighbour's id.
    hoveredButton.set(-1);
}
