/*
 * Draws the application's buttons, toggles, menus, combo boxes, sliders, labels, alerts and
 * call-outs in place of JUCE's V4 versions, and chooses their fonts. A control picks a variant by
 * its component ID, such as cambrelStyle, or asks for a text size through the property named by
 * fontSizeKey. Point sizes are turned into fonts by appFontInPoints. Fonts are turned into
 * typefaces by typefaceFor, which normal drawing and prepareTypefaces share.
 */
#include "ui/kit/TessivLookAndFeel.h"

#include "ui/kit/AlertFocus.h"
#include "ui/kit/FallbackTypeface.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"
#include "ui/kit/WindowPlacement.h"

// Component IDs compared in drawComboBox, drawTextEditorOutline and drawCallOutBoxBackground; a
// control without one of them gets the general drawing.
const juce::String sonvexStyle { "SonvexStyle" };
const juce::String cambrelStyle { "CambrelStyle" };
const juce::String colourFilterStyle { "ColourFilter" };

namespace {

// 128 of 255. The type matters: Colour::withAlpha takes a juce::uint8 as 0 to 255 but a float as 0
// to 1.
constexpr juce::uint8 disabledAlpha = 0x80;

// The 1.0f is just a starting size, which withPointHeight replaces.
juce::Font appFontInPoints(int weight, float points)
{
    return makeAppFont(weight, 1.0f).withPointHeight(points);
}

// A triangle with its corners at the given fractions of `r`.
void fillTriangle(juce::Graphics& g, juce::Rectangle<float> r, juce::Point<float> a, juce::Point<float> b,
                  juce::Point<float> c)
{
    // Callers clamp their sizes to 0 and leave it to this test to draw nothing.
    if (r.getWidth() <= 0.0f || r.getHeight() <= 0.0f)
        return;
    // Fractions count from the top left, so { 0.5, 1 } is the middle of the bottom edge.
    const auto at = [&r](juce::Point<float> p) { return r.getRelativePoint(p.x, p.y); };
    juce::Path path;
    path.addTriangle(at(a), at(b), at(c));
    g.fillPath(path);
}

void fillDownArrow(juce::Graphics& g, juce::Rectangle<float> r)
{
    fillTriangle(g, r, { 0.0f, 0.0f }, { 1.0f, 0.0f }, { 0.5f, 1.0f });
}

void fillUpArrow(juce::Graphics& g, juce::Rectangle<float> r)
{
    fillTriangle(g, r, { 0.0f, 1.0f }, { 1.0f, 1.0f }, { 0.5f, 0.0f });
}

} // namespace

// Component::findColour asks the component before the look, so these are defaults that a single
// control can replace.
TessivLookAndFeel::TessivLookAndFeel()
{
    const auto white = paletteColour(41);
    setColour(juce::Label::backgroundColourId, juce::Colour(0x00000000u));
    setColour(juce::Label::textColourId, white);
    setColour(juce::Label::outlineColourId, juce::Colour(0x00000000u));
    setColour(juce::Label::backgroundWhenEditingColourId, juce::Colour(0x00000000u));
    setColour(juce::Label::textWhenEditingColourId, white);
    setColour(juce::Label::outlineWhenEditingColourId, juce::Colour(0x00000000u));
    setColour(juce::ComboBox::textColourId, white);
    // drawComboBox puts its own alpha in place of this 0x55, so just the black carries over there.
    setColour(juce::ComboBox::backgroundColourId, juce::Colour(0x55000000u));
    setColour(juce::ComboBox::arrowColourId, juce::Colour(0xffddddddu));
    setColour(juce::ComboBox::outlineColourId, white);
    setColour(juce::PopupMenu::backgroundColourId, paletteColour(45));
    setColour(juce::PopupMenu::textColourId, white);
    setColour(juce::PopupMenu::highlightedTextColourId, juce::Colour(0xffffffffu));
    setColour(juce::PopupMenu::highlightedBackgroundColourId, paletteColour(47));
    setColour(juce::PopupMenu::headerTextColourId, juce::Colour(0xff000000u));
    setColour(juce::AlertWindow::backgroundColourId, paletteColour(29));
    setColour(juce::AlertWindow::textColourId, white);
    setColour(juce::AlertWindow::outlineColourId, paletteColour(29));
    // Both toggle states share one face and one text colour, so a toggled text button looks the
    // same unless it sets its own colours.
    setColour(juce::TextButton::buttonColourId, paletteColour(38));
    setColour(juce::TextButton::buttonOnColourId, paletteColour(38));
    setColour(juce::TextButton::textColourOnId, juce::Colour(0xffffffffu));
    setColour(juce::TextButton::textColourOffId, juce::Colour(0xffffffffu));
    setColour(juce::ProgressBar::backgroundColourId, juce::Colour(0xff000000u));
    setColour(juce::ProgressBar::foregroundColourId, juce::Colour(0xffffffffu));
    setColour(juce::DrawableButton::backgroundColourId, juce::Colour(0x00000000u));
    setColour(juce::DrawableButton::backgroundOnColourId, juce::Colour(0x00000000u));
}

TessivLookAndFeel::~TessivLookAndFeel() = default;

void TessivLookAndFeel::drawScrollbar(juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width, int height,
                                      bool vertical, int thumbStart, int thumbSize, bool, bool)
{
    g.fillAll(bar.findColour(juce::ScrollBar::backgroundColourId));
    g.setColour(bar.findColour(juce::ScrollBar::thumbColourId));
    const auto thumb = vertical ? juce::Rectangle<int>(x, thumbStart, width, thumbSize)
                                : juce::Rectangle<int>(thumbStart, y, thumbSize, height);
    // One pixel stays clear on each side: a thumb of 10 x 40 is painted 8 x 38.
    g.fillRect(thumb.reduced(1));
}

void TessivLookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& background,
                                             bool, bool isDown)
{
    // The highlight flag is unused, so the mouse passing over changes nothing; disabling and
    // pressing do.
    auto colour = background;
    if (! button.isEnabled())
        colour = colour.withAlpha(disabledAlpha);
    if (isDown)
        colour = colour.darker(0.1f);
    g.setColour(colour);
    g.fillRoundedRectangle(button.getLocalBounds().toFloat(), 4.0f);
}

namespace {

juce::Typeface::Ptr typefaceFor(const juce::Font& font, const FallbackTypeface::Make& make)
{
    const auto& family = font.getTypefaceName();
    // The bold weight is recognised by family name, because the style is "Regular" even for weight
    // 1 (see prepareTypefaces). Any other family passes an empty style.
    const bool boldFamily = family == appFontFamilyName(1, "hi") || family == appFontFamilyName(1, {});
    return FallbackTypeface::forFont(font, boldFamily ? juce::String("Bold") : juce::String(), make);
}

} // namespace

juce::Typeface::Ptr TessivLookAndFeel::getTypefaceForFont(const juce::Font& font)
{
    // The qualified call reaches the base class directly. A plain getTypefaceForFont would come
    // back to this override and recurse without end.
    return typefaceFor(font, [this](const juce::Font& f) { return LookAndFeel_V4::getTypefaceForFont(f); });
}

// Goes through typefaceFor as drawing does, and measures a string of letters with each typeface so
// that they are loaded here rather than at the first text drawn.
std::vector<juce::Typeface::Ptr> TessivLookAndFeel::prepareTypefaces(const juce::String& languageCode)
{
    // For a family other than JUCE's default sans-serif name, LookAndFeel's typeface is JUCE's
    // default one for the font: the same made here without a look.
    const auto make = [](const juce::Font& f) { return juce::Font::getDefaultTypefaceForFont(f); };
    juce::String letters;
    // Printable ASCII from space (0x20) to tilde (0x7e), 95 letters.
    for (juce::juce_wchar c = 0x20; c < 0x7f; ++c)
        letters << juce::String::charToString(c);
    std::vector<juce::Typeface::Ptr> made;
    for (const int weight : { 0, 1 })
    {
        // makeAppFont's family and style.
        auto typeface = typefaceFor(juce::Font(appFontFamilyName(weight, languageCode), "Regular", 10.0f), make);
        if (typeface != nullptr)
            typeface->getStringWidth(letters); // loads each letter
        // A nullptr is stored as well, so index 0 stays weight 0 and index 1 stays weight 1.
        made.push_back(std::move(typeface));
    }
    return made;
}

juce::Font TessivLookAndFeel::getTextButtonFont(juce::TextButton& button, int buttonHeight)
{
    if (const auto* size = button.getProperties().getVarPointer(fontSizeKey))
        return appFontInPoints(0, (float) (double) *size);

    const auto& id = button.getComponentID();
    if (id == diagnosticsStyle)
        return appFontInPoints(1, 13.0f);
    if (id == fixed17PointHeightStyle)
        return appFontInPoints(1, 17.0f);
    return appFontInPoints(id == regularFontStyle ? 0 : 1, 0.55f * (float) buttonHeight);
}

void TessivLookAndFeel::drawButtonText(juce::Graphics& g, juce::TextButton& button, bool, bool isDown)
{
    // While held down the text takes the "off" colour, whatever the toggle state.
    auto colour = button.findColour(isDown ? juce::TextButton::textColourOffId : juce::TextButton::textColourOnId);
    if (! button.isEnabled())
        colour = colour.withAlpha(disabledAlpha);
    g.setColour(colour);
    g.setFont(getTextButtonFont(button, button.getHeight()));
    // One line at a minimum scale of 1: text that is too long is cut short instead of squeezed.
    g.drawFittedText(button.getButtonText(), 0, 0, button.getWidth(), button.getHeight(), juce::Justification::centred,
                     1, 1.0f);
}

// Without iosStyle the toggle is a tick box with text. With it, it is a switch that draws no text,
// so its caption has to stand elsewhere if it is to be seen.
void TessivLookAndFeel::drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool isDown)
{
    if (button.getComponentID() != iosStyle)
    {
        const auto* size = button.getProperties().getVarPointer(fontSizeKey);
        if (size == nullptr)
        {
            // JUCE's version still calls the virtual drawTickBox, so the box itself looks the same
            // on both paths.
            juce::LookAndFeel_V4::drawToggleButton(g, button, highlighted, isDown);
            return;
        }
        // JUCE's tick and text, the text in the application's font at the point height the
        // toggle asks for (its dialog's), not in JUCE's default font at 15 pixels.
        const float tick = std::min(15.0f, (float) button.getHeight() * 0.75f) * 1.1f;
        // The tick box is at most 16.5 across (15 * 1.1). A toggle 16 high gets 12 * 1.1 = 13.2,
        // placed 1.4 from the top.
        drawTickBox(g, button, 4.0f, ((float) button.getHeight() - tick) * 0.5f, tick, tick, button.getToggleState(),
                    button.isEnabled(), highlighted, isDown);
        g.setColour(button.findColour(juce::ToggleButton::textColourId));
        g.setFont(appFontInPoints(0, (float) (double) *size));
        if (! button.isEnabled())
            g.setOpacity(0.5f);
        // The text starts 10 after the rounded tick size, at 23 for a tick of 13.2, and may wrap
        // to ten lines.
        g.drawFittedText(button.getButtonText(),
                         button.getLocalBounds().withTrimmedLeft(juce::roundToInt(tick) + 10).withTrimmedRight(2),
                         juce::Justification::centredLeft, 10);
        return;
    }

    // A sliding switch; the knob jumps from side to side.
    const bool on = button.getToggleState();
    const int w = button.getWidth(), h = button.getHeight();
    g.setColour(on ? juce::Colour(0xff65c979u) : paletteColour(38));
    // A corner radius of half the height turns the ends into half circles.
    g.fillRoundedRectangle(0.0f, 0.0f, (float) w, (float) h, (float) h * 0.5f);

    // The room for the knob inside a margin of 2. A switch of 50 x 30 gives a = 46, b = 26 and d =
    // 26, so the knob starts at x = 2 when off and at 2 + 46 - 26 = 22 when on, again 2 from the
    // edge. The clamps keep tiny switches from getting negative sizes.
    const int a = std::max(w - 4, 0), b = std::max(h - 4, 0), d = std::min(a, b);
    g.setColour(on ? juce::Colour(0xffffffffu) : juce::Colour(0xff000000u));
    g.fillEllipse((float) (on ? 2 + a - d : 2), 2.0f, (float) d, (float) b);
}

void TessivLookAndFeel::drawTickBox(juce::Graphics& g, juce::Component& component, float x, float y, float w, float h,
                                    bool ticked, bool, bool, bool)
{
    // Despite its name, tickDisabledColourId fills the box in every state; being ticked just adds
    // the mark, and the enabled, highlighted and down flags are unused.
    g.setColour(component.findColour(juce::ToggleButton::tickDisabledColourId));
    g.fillRoundedRectangle(x, y, w, h, 4.0f);

    if (! ticked)
        return;

    // Leaves 3 free at the sides and 4 above and below, so a box of 16.5 has 10.5 x 8.5 for the
    // tick. A box up to 6 wide or 8 high has no room left and stays blank.
    const juce::Rectangle<float> area(x + 3.0f, y + 4.0f, std::max(w - 6.0f, 0.0f), std::max(h - 8.0f, 0.0f));
    if (area.isEmpty())
        return;
    g.setColour(component.findColour(juce::ToggleButton::tickColourId));
    const auto tick = getTickShape(0.75f);
    // The false lets the tick stretch to the area instead of keeping its own proportions.
    g.fillPath(tick, tick.getTransformToScaleToFit(area, false));
}

// The caller owns the returned window. The number passed with each button is the result the alert
// ends with: 0 for a single button, 0 and 1 for two, and 1, 2 and 0 for three, so Escape gives 0
// in each case. A count outside 1 to 3 adds no buttons.
juce::AlertWindow* TessivLookAndFeel::createAlertWindow(const juce::String& title, const juce::String& message,
                                                        const juce::String& button1, const juce::String& button2,
                                                        const juce::String& button3, juce::MessageBoxIconType iconType,
                                                        int numButtons, juce::Component* associatedComponent)
{
    auto* alert = new juce::AlertWindow(title, message, iconType, associatedComponent);
    // The alert follows the look of the component it belongs to, which need not be this one.
    // Without a component it keeps the default look.
    if (associatedComponent != nullptr)
        alert->setLookAndFeel(&associatedComponent->getLookAndFeel());

    const juce::KeyPress escape(juce::KeyPress::escapeKey), enter(juce::KeyPress::returnKey);

    if (numButtons == 1)
    {
        alert->addButton(button1, 0, escape, enter);
    }
    else if (numButtons == 2)
    {
        // The first button cancels, the second is the default.
        alert->addButton(button1, 0, escape);
        alert->addButton(button2, 1, enter);
    }
    else if (numButtons == 3)
    {
        // Two of three buttons answer to the first letter of their caption in lower case: "Save"
        // and "Discard" react to s and d.
        const juce::KeyPress first((int) juce::CharacterFunctions::toLowerCase(button1[0]), 0, 0);
        juce::KeyPress second((int) juce::CharacterFunctions::toLowerCase(button2[0]), 0, 0);
        // With captions such as "Save" and "Skip" the key s stays with the first button, and an
        // empty KeyPress leaves the second without a shortcut.
        if (first == second)
            second = juce::KeyPress();
        alert->addButton(button1, 1, first);
        alert->addButton(button2, 2, second);
        alert->addButton(button3, 0, escape);
    }

    // Both calls get the alert with its buttons in place; a button added after them would be
    // missed.
    focusReturnButtonFirst(*alert);
    remakeWindowAsLaidOut(*alert);
    return alert;
}


void TessivLookAndFeel::drawAlertBox(juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                                     juce::TextLayout& layout)
{
    // This fixed grey is the face, not AlertWindow::backgroundColourId, and no icon is drawn for
    // any message type.
    g.fillAll(juce::Colour(0xff232323u));
    g.setColour(alert.findColour(juce::AlertWindow::textColourId));
    layout.draw(g, textArea.toFloat());
}

// Besides returning one equal width per button, this recolours buttons by caption. The comparison
// is exact and case-sensitive, so a caption that reads differently keeps its usual face.
juce::Array<int> TessivLookAndFeel::getWidthsForTextButtons(juce::AlertWindow&, const juce::Array<juce::TextButton*>& buttons)
{
    juce::Array<int> widths;
    for (auto* button : buttons)
    {
        const auto text = button->getButtonText();
        juce::Colour face;
        if (text == "DELETE")
            face = paletteColour(26);
        else if (text == "LANGUAGE_RESTART_NOW" || text == "Continue")
            face = paletteColour(43);

        // A default-constructed Colour is transparent and stands for "no special face".
        if (! face.isTransparent())
        {
            button->setColour(juce::TextButton::buttonColourId, face);
            button->setColour(juce::TextButton::buttonOnColourId, face);
            // Both text colours are needed: drawButtonText uses the "on" colour at rest and the
            // "off" colour while pressed.
            button->setColour(juce::TextButton::textColourOffId, juce::Colour(0xffffffffu));
            button->setColour(juce::TextButton::textColourOnId, juce::Colour(0xffffffffu));
        }
        widths.add(alertButtonWidth);
    }
    return widths;
}

int TessivLookAndFeel::getAlertWindowButtonHeight()
{
    return 26;
}

// Title and message share 18 points and differ by weight alone.
juce::Font TessivLookAndFeel::getAlertWindowTitleFont()
{
    return appFontInPoints(1, 18.0f);
}

juce::Font TessivLookAndFeel::getAlertWindowMessageFont()
{
    return appFontInPoints(0, 18.0f);
}

juce::Font TessivLookAndFeel::getAlertWindowFont()
{
    return appFontInPoints(0, 14.0f);
}

// JUCE places the parts; the addition is an accessible title for the file name box.
void TessivLookAndFeel::layoutFileBrowserComponent(juce::FileBrowserComponent& browser,
                                                   juce::DirectoryContentsDisplayComponent* files,
                                                   juce::FilePreviewComponent* preview, juce::ComboBox* currentPathBox,
                                                   juce::TextEditor* filenameBox, juce::Button* goUpButton)
{
    juce::LookAndFeel_V4::layoutFileBrowserComponent(browser, files, preview, currentPathBox, filenameBox, goUpButton);
    if (filenameBox == nullptr)
        return;
    // Its caption ("file:", "folder:") is a label attached to it.
    juce::String caption;
    // Trimming on both sides of the colon's removal turns "file:" and "file :" alike into "file".
    for (auto* child : browser.getChildren())
        if (auto* label = dynamic_cast<juce::Label*>(child); label != nullptr && label->getAttachedComponent() == filenameBox)
            caption = label->getText().trim().trimCharactersAtEnd(":").trim();
    // The title is what a screen reader announces, so it is filled even when no caption was found.
    filenameBox->setTitle(caption.isNotEmpty() ? caption : juce::translate("File name"));
}

void TessivLookAndFeel::drawTextEditorOutline(juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    if (editor.getComponentID() != cambrelStyle)
    {
        juce::LookAndFeel_V4::drawTextEditorOutline(g, width, height, editor);
        return;
    }

    // The focus colour marks an editor that can be typed in; a read-only or disabled one keeps the
    // plain outline even with the focus.
    const bool focused = editor.hasKeyboardFocus(true) && ! editor.isReadOnly() && editor.isEnabled();
    auto colour = editor.findColour(focused ? juce::TextEditor::focusedOutlineColourId
                                            : juce::TextEditor::outlineColourId);
    if (! editor.isEnabled())
        colour = colour.withAlpha(disabledAlpha);
    g.setColour(colour);
    g.drawRoundedRectangle(0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f, 3.0f, 1.0f);
}

void TessivLookAndFeel::drawPopupMenuBackground(juce::Graphics& g, int, int)
{
    g.fillAll(findColour(juce::PopupMenu::backgroundColourId));
}

// Works by cutting pieces off the row `r`: the icon column from the left, then the submenu arrow
// from the right, and the text gets the rest. Each cut shifts what follows, so the order of the
// steps is part of the layout.
void TessivLookAndFeel::drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                          bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                          const juce::String& text, const juce::String& shortcutKeyText,
                                          const juce::Drawable* icon, const juce::Colour* textColourToUse)
{
    if (isSeparator)
    {
        // Across the whole item, with no inset at the sides.
        auto r = area;
        // An item 9 high loses 4 rows at the top, and the line fills the fifth, its middle.
        r.removeFromTop(juce::roundToInt((float) r.getHeight() * 0.5f - 0.5f));
        g.setColour(findColour(juce::PopupMenu::textColourId).withAlpha((juce::uint8) 0x4c));
        g.fillRect(r.removeFromTop(1));
        return;
    }

    const auto textColour = textColourToUse == nullptr ? findColour(juce::PopupMenu::textColourId) : *textColourToUse;
    auto r = area.reduced(1);

    // A disabled item is not highlighted under the mouse. A highlighted one drops its own text
    // colour for the common highlight colour.
    if (isHighlighted && isActive)
    {
        g.setColour(findColour(juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect(r);
        g.setColour(findColour(juce::PopupMenu::highlightedTextColourId));
    }
    else
    {
        g.setColour(textColour.withMultipliedAlpha(isActive ? 1.0f : 0.5f));
    }

    // The side inset is a twentieth of the width but at most 5: 60 wide gives 3, and 100 or more
    // gives 5.
    r.reduce(std::min(5, area.getWidth() / 20), 0);

    auto font = getPopupMenuFont();
    // Caps the font to suit low rows: 26 of free height allows a font 20 high.
    const auto maxFontHeight = (float) r.getHeight() / 1.3f;
    if (font.getHeight() > maxFontHeight)
        font.setHeight(maxFontHeight);
    g.setFont(font);

    // The column is taken off even when it stays empty, so plain and ticked items line up. An item
    // with an icon moves its text a further half column: 20 plus 10 for a maximum font height of
    // 20.
    const auto iconArea = r.removeFromLeft(juce::roundToInt(maxFontHeight)).toFloat();
    if (icon != nullptr)
    {
        icon->drawWithin(g, iconArea, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize,
                         1.0f);
        r.removeFromLeft(juce::roundToInt(maxFontHeight * 0.5f));
    }
    else if (isTicked)
    {
        // A dot, not a tick mark.
        g.fillEllipse(juce::Rectangle<float>(6.0f, 6.0f).withCentre(iconArea.getCentre()));
    }

    if (hasSubMenu)
    {
        // Measured from the menu font before any capping, so the arrow keeps its size in low rows.
        const auto arrowH = 0.6f * getPopupMenuFont().getAscent();
        const auto x = (float) r.removeFromRight((int) arrowH).getX();
        const auto halfH = (float) r.getCentreY();

        juce::Path path;
        path.startNewSubPath(x, halfH - arrowH * 0.5f);
        path.lineTo(x + arrowH * 0.6f, halfH);
        path.lineTo(x, halfH + arrowH * 0.5f);
        g.strokePath(path, juce::PathStrokeType(2.0f));
    }

    r.removeFromRight(3);
    g.drawFittedText(text, r, juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        auto small = font;
        small.setHeight(small.getHeight() * 0.75f);
        small.setHorizontalScale(0.95f);
        g.setFont(small);
        // Uses the rectangle of the item's text, set against its right edge.
        g.drawText(shortcutKeyText, r, juce::Justification::centredRight, true);
    }
}

juce::Font TessivLookAndFeel::getPopupMenuFont()
{
    return appFontInPoints(0, 17.0f);
}

// The component ID chooses the face: a pill for sonvexStyle, small round corners for cambrelStyle,
// both with a down arrow, and otherwise a box with a separate button zone and two arrows. The
// pressed flag and the button rectangle from JUCE are unused, as each face works out its own arrow
// zone.
void TessivLookAndFeel::drawComboBox(juce::Graphics& g, int w, int h, bool, int, int, int, int, juce::ComboBox& box)
{
    // withAlpha replaces the colour's own alpha, so an enabled box is opaque even if its
    // background was set translucent.
    const auto background = box.findColour(juce::ComboBox::backgroundColourId).withAlpha(box.isEnabled() ? 1.0f : 0.5f);
    const auto arrow = box.findColour(juce::ComboBox::arrowColourId);
    const auto& id = box.getComponentID();

    if (id == sonvexStyle)
    {
        g.setColour(background);
        g.fillRoundedRectangle(0.0f, 0.0f, (float) w, (float) h, (float) h * 0.5f);
        // The arrow zone is 0.76 of the height, at least 30 and no wider than the box. At 200 x 40
        // it is 30, and the arrow starts at 200 + 10 - 30 = 180, centred between 170 and 200.
        const int z = std::min(w, std::max(30, (int) ((float) h * 0.76f)));
        g.setColour(arrow);
        fillDownArrow(g, { (float) (w + (z - 10) / 2 - z), (float) ((h - 10) / 2), 10.0f, 10.0f });
        return;
    }

    if (id == cambrelStyle)
    {
        g.setColour(background);
        g.fillRoundedRectangle(0.0f, 0.0f, (float) w, (float) h, 3.0f);
        // Here the zone does not follow the height: in a box 200 wide the arrow starts at 200 + 9
        // - 30 = 179.
        const int z = std::min(w, 30);
        g.setColour(arrow);
        fillDownArrow(g, { (float) (w + (z - 11) / 2 - z), (float) ((h - 8) / 2), 11.0f, 8.0f });
        return;
    }

    const auto outline = box.findColour(juce::ComboBox::outlineColourId);
    if (! outline.isTransparent())
    {
        g.setColour(outline);
        g.drawRect(0, 0, w, h, 1);
    }

    g.setColour(background);
    g.fillRoundedRectangle(0.0f, 0.0f, (float) w, (float) h, 3.0f);

    // The button zone: the same rounded shape, clipped to its right-hand part.
    const int z = std::max(18, (int) ((float) h * 0.76f));
    {
        // Puts the clip region back at the end of the block, so that the arrows are drawn
        // unclipped.
        juce::Graphics::ScopedSaveState state(g);
        // Cutting away the left part gives the zone a straight left edge and the box's own round
        // corners on the right. At 200 x 30, z is 22 and the strip from -1 to 179 is excluded; the
        // extra pixel around it takes in the soft edges.
        g.excludeClipRegion({ -1, -1, std::max(w - z, 0) + 2, h + 2 });
        g.setColour(box.findColour(juce::ComboBox::buttonColourId));
        g.fillRoundedRectangle(0.0f, 0.0f, (float) w, (float) h, 3.0f);
    }

    // The arrows take the middle 30 % of the zone. At 200 x 30, zz is 22, t and u are 15, x is
    // 185.7 and the width 6.6. The down arrow covers y from 17.25 to 23.25 and the up arrow from
    // 6.75 to 12.75, mirrored about the middle.
    const float zz = (float) std::min(w, z);
    const int t = h / 2;
    const float u = (float) (h - t);
    const float x = ((float) w - zz) + 0.35f * zz, width = std::max(0.0f, 0.3f * zz);
    g.setColour(arrow);
    fillDownArrow(g, { x, 1.15f * u, width, std::max(0.0f, (float) t - 0.6f * u) });
    fillUpArrow(g, { x, 0.45f * u, width, std::max(0.0f, 0.4f * u) });
}

juce::Font TessivLookAndFeel::getComboBoxFont(juce::ComboBox& box)
{
    if (const auto* size = box.getProperties().getVarPointer(fontSizeKey))
        return appFontInPoints(0, (float) (double) *size);
    return appFontInPoints(0, 14.0f);
}

// Items take the height of the box's label, and the menu is one column at least as wide as the
// box.
juce::PopupMenu::Options TessivLookAndFeel::getOptionsForComboBoxPopupMenu(juce::ComboBox& box, juce::Label& label)
{
    // The menu opens over the box rather than below it.
    auto options = juce::PopupMenu::Options()
                       .withTargetComponent(&box)
                       .withTargetScreenArea(box.getScreenBounds().translated(0, -box.getHeight()))
                       .withItemThatMustBeVisible(box.getSelectedId())
                       .withMinimumWidth(box.getWidth())
                       .withMaximumNumColumns(1)
                       .withStandardItemHeight(label.getHeight());
    // It stays inside the box's window, scrolling when it is longer: left to the screen, a long
    // list (the video console's time zones) ran on past the window's foot over whatever lay there.
    // (A box in a pop-up window of its own, a call-out, keeps the screen: its window is small.)
    if (auto* window = dynamic_cast<juce::ResizableWindow*>(box.getTopLevelComponent()))
        if (auto* content = window->getContentComponent())
            options = options.withParentComponent(content);
    return options;
}

void TessivLookAndFeel::drawLabel(juce::Graphics& g, juce::Label& label)
{
    const auto bounds = label.getLocalBounds().toFloat();
    g.setColour(label.findColour(juce::Label::backgroundColourId));
    g.fillRoundedRectangle(bounds, 4.0f);

    // During editing the label's editor shows the text, so drawing it here too would double it.
    if (! label.isBeingEdited())
    {
        const auto alpha = label.isEnabled() ? 1.0f : 0.5f;
        const auto font = getLabelFont(label);
        // A disabled colour set on the label is used at full strength; without one the normal text
        // colour is halved in alpha.
        g.setColour(! label.isEnabled() && label.isColourSpecified(disabledLabelTextColourId)
                        ? label.findColour(disabledLabelTextColourId)
                        : label.findColour(juce::Label::textColourId).withMultipliedAlpha(alpha));
        g.setFont(font);
        const auto textArea = getLabelBorderSize(label).subtractedFrom(label.getLocalBounds());
        // Allows as many lines as fit: an area 40 high with a font 18 high takes 2, and a very low
        // area still gets 1.
        g.drawFittedText(label.getText(), textArea, label.getJustificationType(),
                         std::max(1, (int) ((float) textArea.getHeight() / font.getHeight())),
                         label.getMinimumHorizontalScale());
        g.setColour(label.findColour(juce::Label::outlineColourId).withMultipliedAlpha(alpha));
    }
    else if (label.isEnabled())
    {
        g.setColour(label.findColour(juce::Label::outlineColourId));
    }

    // Uses the colour set last: the outline colour, or still the background colour for a disabled
    // label that is being edited.
    g.drawRoundedRectangle(bounds, 4.0f, 1.0f);
}

void TessivLookAndFeel::drawLinearSlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                         float minSliderPos, float maxSliderPos, const juce::Slider::SliderStyle style,
                                         juce::Slider& slider)
{
    // The track goes first so that the thumb lies on top of it.
    drawLinearSliderBackground(g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
    drawLinearSliderThumb(g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
}

void TessivLookAndFeel::drawLinearSliderBackground(juce::Graphics& g, int x, int y, int width, int height,
                                                   float sliderPos, float, float, const juce::Slider::SliderStyle,
                                                   juce::Slider& slider)
{
    // Replaces the alpha of the slider's colours, so a translucent track colour comes out opaque
    // while the slider is enabled.
    const juce::uint8 alpha = slider.isEnabled() ? 0xff : disabledAlpha;

    if (slider.isVertical())
    {
        // Only the light track: a vertical slider shows no value fill.
        g.setColour(juce::Colour(0x00d3d3d3u).withAlpha(alpha));
        g.fillRoundedRectangle((float) (x + width / 2) - 2.5f, (float) y, 5.0f, (float) height, 2.5f);
        return;
    }

    // 2.145 is half the track's thickness of 4.29: it centres the track and rounds its ends.
    const float ty = (float) (y + height / 2) - 2.145f;
    g.setColour(slider.findColour(juce::Slider::backgroundColourId).withAlpha(alpha));
    g.fillRoundedRectangle((float) x, ty, (float) width, 4.29f, 2.145f);
    g.setColour(slider.findColour(juce::Slider::trackColourId).withAlpha(alpha));
    // The fill ends under the thumb's centre: with x = 10 and a position of 60 it is 50 long. The
    // clamp covers a position left of x.
    g.fillRoundedRectangle((float) x, ty, std::max(0.0f, sliderPos - (float) x), 4.29f, 2.145f);
}

void TessivLookAndFeel::drawLinearSliderThumb(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                              float, float, const juce::Slider::SliderStyle, juce::Slider& slider)
{
    const auto t = (float) getSliderThumbRadius(slider); // used as the diameter
    // On a vertical slider the position runs down the slider, so the thumb sits on the track
    // at that height.
    const auto circle = slider.isVertical()
                            ? juce::Rectangle<float>((float) x + ((float) width - t) * 0.5f, sliderPos - t * 0.5f, t, t)
                            : juce::Rectangle<float>(sliderPos - t * 0.5f, (float) y + ((float) height - t) * 0.5f, t, t);

    juce::Path shape;
    shape.addEllipse(circle);
    // The shadow comes before the circle, which then hides its middle and leaves a soft rim.
    juce::DropShadow(juce::Colour(0x4c000000u), 4, {}).drawForPath(g, shape);

    g.setColour(slider.findColour(juce::Slider::thumbColourId));
    // With the rim taken off, the face is 23 across inside a circle of 25.
    g.fillEllipse(circle.reduced(1.0f));
}

int TessivLookAndFeel::getSliderThumbRadius(juce::Slider&)
{
    // JUCE's own slider layout shortens the track by this value at both ends, while the thumb
    // drawn here reaches 12.5 from its centre, so it stays inside the slider at either end.
    return 25;
}

void TessivLookAndFeel::drawDocumentWindowTitleBar(juce::DocumentWindow&, juce::Graphics& g, int, int, int, int,
                                                   const juce::Image*, bool)
{
    // Covers the bar with one colour; the title text and icon are not drawn.
    g.fillAll(paletteColour(46));
}

void TessivLookAndFeel::drawCallOutBoxBackground(juce::CallOutBox& box, juce::Graphics& g, const juce::Path& path,
                                                 juce::Image& cachedImage)
{
    // The blurred shadow is costly, so it is drawn once into the image the box hands in at each
    // paint. JUCE empties that image when the box's shape changes, which brings the code back
    // here.
    if (cachedImage.isNull())
    {
        // The final true clears the image, leaving it transparent around the shadow, and the
        // minimum of 1 avoids an image without a size.
        cachedImage = juce::Image(juce::Image::ARGB, std::max(1, box.getWidth()), std::max(1, box.getHeight()), true);
        juce::Graphics shadow(cachedImage);
        juce::DropShadow(juce::Colour(0x40000000u), 40, {}).drawForPath(shadow, path);
    }

    if (box.getComponentID() == colourFilterStyle)
        return; // its content draws the whole face

    // The shadow image goes under the filled path, so it shows just outside the box's outline.
    g.drawImageAt(cachedImage, 0, 0);
    g.setColour(paletteColour(46));
    g.fillPath(path);
}
