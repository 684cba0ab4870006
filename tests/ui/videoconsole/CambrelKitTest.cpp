// The video console's interface kit: its font and look, the small widgets, the confirmation and
// progress overlays and the name editor, built headless and drawn by the software renderer.
#include "ui/videoconsole/CambrelDialogues.h"
#include "ui/videoconsole/CambrelFont.h"
#include "ui/videoconsole/CambrelLookAndFeel.h"
#include "ui/videoconsole/NameEditor.h"
#include "ui/videoconsole/ProgressSpinner.h"
#include "ui/videoconsole/TextToggle.h"
#include "ui/videoconsole/ZBLCloseButton.h"
#include "ui/videoconsole/ZBLMinimiseButton.h"
#include "ui/videoconsole/ZBLProgressOverlay.h"
#include "ui/kit/Fonts.h"

#include "support/MessageLoop.h"
#include "support/PixelProbe.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cmath>

using namespace tessiv::test;

namespace {

using R = juce::Rectangle<int>;

// A component that owns a look and sets it on itself, detached before the look goes.
juce::MouseEvent vcMouseEventOn(juce::Component& c)
{
    // The event carries no buttons or modifier keys and sits at (2, 2) in `c`'s own coordinates,
    // with `c` as both the receiving and the originating component. It goes straight to a mouse
    // handler, so no window and no real pointer are involved.
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const juce::Point<float> where(2.0f, 2.0f);
    return juce::MouseEvent(source, where, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, juce::Time::getCurrentTime(),
                            where, juce::Time::getCurrentTime(), 1, false);
}

// Children added to the holder find the look through their parent, so they need no look of their
// own. The destructor must clear it because the member `look` is destroyed before the Component
// base, which would otherwise still refer to it. Tests declare the holder before its children, so
// the children go first.
struct LookHolder : juce::Component
{
    CambrelLookAndFeel look;
    LookHolder() { setLookAndFeel(&look); }
    ~LookHolder() override { setLookAndFeel(nullptr); }
};

} // namespace

// ---- Font ---------------------------------------------------------------------------------------

TEST(CambrelFont, IsTheEmbeddedTypefaceAtTheAskedHeightAndMeasuresText)
{
    const auto f = makeCambrelFont(16.0f);
    EXPECT_FLOAT_EQ(f.getHeight(), 16.0f);
    EXPECT_EQ(f.getTypefacePtr()->getName(), "Noto Sans");
    // The same typeface object every time: parsed once.
    EXPECT_EQ(makeCambrelFont(20.0f).getTypefacePtr().get(), f.getTypefacePtr().get());
    // Both helpers must share one typeface, so asking for another height costs no second parse.
    // Comparing the typeface pointers rather than the names is what proves it.
    EXPECT_EQ(cambrelFontWithHeight(14.0f).getTypefacePtr().get(), f.getTypefacePtr().get());
    EXPECT_FLOAT_EQ(cambrelFontWithHeight(14.0f).getHeight(), 14.0f);
    // The bold weight is a face of its own, wider for the same text.
    const auto b = makeCambrelBoldFont(16.0f);
    EXPECT_NE(b.getTypefacePtr().get(), f.getTypefacePtr().get());
    EXPECT_GT(b.getStringWidthFloat("Scene Builder"), f.getStringWidthFloat("Scene Builder"));
    EXPECT_GT(f.getStringWidthFloat("ABOUT"), 10.0f);
}

// The built-in font's data, as the application embeds it.
extern "C" const unsigned char tessivCambrelFontRegular[];
// Only the address of this symbol counts: it marks the end of the data, and subtracting the start
// from it gives the byte count handed to the typeface loader below.
extern "C" const unsigned char tessivCambrelFontRegularEnd[];

// A letter the built-in font lacks (a strip named in Chinese) is drawn from an installed font
// that has it, not as the font's empty box; the font's own letters are drawn and spaced as the
// font alone draws them.
TEST(CambrelFont, ALetterItLacksIsDrawnFromAnInstalledFontAndItsOwnLettersAsBefore)
{
    // Draws white on black in an image of fixed size with a fixed baseline, so two results can be
    // compared pixel by pixel and differ only through the font or the text.
    const auto draw = [](const juce::Font& font, const juce::String& text)
    {
        juce::Image image(juce::Image::RGB, 240, 40, true);
        juce::Graphics g(image);
        g.fillAll(juce::Colours::black);
        g.setColour(juce::Colours::white);
        g.setFont(font);
        g.drawSingleLineText(text, 4, 30);
        return image;
    };
    // Counts the pixels brighter than half, which leaves out the faint antialiased edges of a
    // glyph.
    const auto inked = [](const juce::Image& image)
    {
        int n = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                n += image.getPixelAt(x, y).getBrightness() > 0.5f ? 1 : 0;
        return n;
    };
    const auto font = makeCambrelFont(24.0f);
    // U+10FFFD is a private-use code point with no standard character, so drawing it gives the
    // shape used when no font has the letter. The assertion after it matters: if that shape were
    // blank, differing from it would only prove that something was drawn, not that the right font
    // was found.
    const auto box = draw(font, juce::String::charToString((juce::juce_wchar) 0x10FFFD));
    ASSERT_GT(inked(box), 0) << "the font's box for a letter nobody has";
    // One letter each from three scripts: a Chinese character, a Japanese katakana and a Korean
    // syllable. A fallback that covers just one of them fails here.
    for (const juce::juce_wchar letter : { (juce::juce_wchar) 0x6F14, (juce::juce_wchar) 0x30B9, (juce::juce_wchar) 0xC2A4 })
    {
        SCOPED_TRACE(testing::Message() << "U+" << juce::String::toHexString((int) letter));
        const auto drawn = draw(font, juce::String::charToString(letter));
        // The two checks need each other. A blank image would also differ from the box, so the ink
        // count rules that out, while the ink count alone would accept the box itself.
        EXPECT_GT(differingPixels(drawn, box, 0), 20) << keepSnapshot(drawn, "cjk-letter").getFullPathName();
        EXPECT_GT(inked(drawn), 10) << keepSnapshot(drawn, "cjk-letter").getFullPathName();
    }

    // The built-in letters, kerning and all, as the built-in font alone draws them.
    const juce::Font alone(juce::Typeface::createSystemTypefaceFor(
        tessivCambrelFontRegular, (size_t) (tessivCambrelFontRegularEnd - tessivCambrelFontRegular)));
    // `alone` is built directly from the embedded bytes, so it shows what the font does with no
    // helper in between. The first text is full of kerning pairs such as AV, Wa and To; the second
    // mixes digits, a comma and capitals.
    for (const auto* text : { "AVATAR Wave To", "Studio 7, LTA" })
    {
        SCOPED_TRACE(text);
        // Widths are compared as well as pixels, because a spacing change too small to move a
        // drawn pixel would still shift layouts that measure text.
        EXPECT_FLOAT_EQ(font.getStringWidthFloat(text), alone.withHeight(24.0f).getStringWidthFloat(text));
        EXPECT_EQ(differingPixels(draw(font, text), draw(alone.withHeight(24.0f), text), 0), 0);
    }
}

// ---- Look ---------------------------------------------------------------------------------------

TEST(CambrelLook, SetsTheConsolesColourScheme)
{
    CambrelLookAndFeel look;
    // Values are ARGB with the alpha first. The entries of 0x00000000 are fully transparent, which
    // is how an outline or a background is switched off, and 0x80 in the highlight colour makes
    // the selection about half see-through.
    const std::pair<int, juce::uint32> scheme[] = {
        { juce::PopupMenu::backgroundColourId, 0xFF2C2C2C },       { juce::PopupMenu::textColourId, 0xFFFFFFFF },
        { juce::PopupMenu::highlightedTextColourId, 0xFFFFFFFF },   { juce::PopupMenu::highlightedBackgroundColourId, 0xFF383838 },
        { juce::PopupMenu::headerTextColourId, 0xFFFFFFFF },        { juce::ToggleButton::tickDisabledColourId, 0xFFFFFFFF },
        { juce::ScrollBar::thumbColourId, 0xFF6C6C6C },             { juce::TextEditor::outlineColourId, 0x00000000 },
        { juce::TextEditor::focusedOutlineColourId, 0x00000000 },   { juce::TextEditor::highlightColourId, 0x802F6FD0 },
        { juce::CaretComponent::caretColourId, 0xFFFFFFFF },        { juce::DrawableButton::backgroundColourId, 0x00000000 },
        { juce::DrawableButton::backgroundOnColourId, 0x00000000 }, { juce::Label::textColourId, 0xFFFFFFFF },
    };
    for (const auto& [id, argb] : scheme)
        EXPECT_EQ(look.findColour(id).getARGB(), argb) << std::hex << id;
}

TEST(CambrelLook, ReadsFontSizeAndCornerOnlyWhenTheyAreNumbers)
{
    LookHolder holder;
    juce::TextButton b("x");
    holder.addAndMakeVisible(b);
    // With no size property set, the button's height decides: 0.7 x 30 = 21.
    EXPECT_FLOAT_EQ(holder.look.getTextButtonFont(b, 30).getHeight(), 21.0f) << "0.7 x the height";
    // A juce::var holding the text "12" would convert to 12 if simply cast, so the look has to
    // test the type first. The size stays at 21.
    b.getProperties().set(fontSizeKey, "12");
    EXPECT_FLOAT_EQ(holder.look.getTextButtonFont(b, 30).getHeight(), 21.0f) << "a text is no number";
    b.getProperties().set(fontSizeKey, 12);
    EXPECT_FLOAT_EQ(holder.look.getTextButtonFont(b, 30).getHeight(), 12.0f);
    juce::ComboBox box;
    EXPECT_FLOAT_EQ(holder.look.getComboBoxFont(box).getHeight(), 14.0f);
    // A fractional size counts as a number just like the integer above and is not rounded. Without
    // the property a combo box uses a fixed 14.
    box.getProperties().set(fontSizeKey, 18.5);
    EXPECT_FLOAT_EQ(holder.look.getComboBoxFont(box).getHeight(), 18.5f);
    // A missing property gives an empty optional rather than 0, so a caller can tell "not set"
    // from a corner size of zero.
    EXPECT_FALSE(CambrelLookAndFeel::numericProperty(b, cambrelCornerSizeKey).has_value());
}

TEST(CambrelLook, DrawsOutlinedAndPlainButtonsInTheirColours)
{
    LookHolder holder;
    holder.setSize(300, 60);
    juce::TextButton outlined, plain, transparent;
    for (auto* b : { &outlined, &plain, &transparent })
    {
        b->setColour(juce::TextButton::textColourOffId, juce::Colour(0xFF1FEF81));
        b->setColour(juce::TextButton::textColourOnId, juce::Colour(0xFFFF0055));
        holder.addAndMakeVisible(*b);
    }
    // The component ID selects the outlined drawing. `plain` has none and gets the ordinary filled
    // button, so the three buttons differ only in ID and fill colour.
    outlined.setComponentID(cambrelOutlinedStyle);
    outlined.setColour(juce::TextButton::buttonColourId, juce::Colour(0xFF343437));
    outlined.setBounds(0, 0, 100, 40);
    plain.setColour(juce::TextButton::buttonColourId, juce::Colour(0xFF4A4A4A));
    plain.setBounds(100, 0, 100, 40);
    transparent.setComponentID(cambrelOutlinedStyle);
    transparent.setColour(juce::TextButton::buttonColourId, juce::Colour(0x00000000));
    // Both fills are cleared because this button is toggled on further down, and a TextButton then
    // takes its fill from the "on" colour.
    transparent.setColour(juce::TextButton::buttonOnColourId, juce::Colour(0x00000000));
    transparent.setBounds(200, 0, 100, 40);
    FailureSnapshots shots;

    auto image = shots.take(holder, "buttons");
    // Outlined: a line in the off text colour around the fill (the fill's half-pixel rectangle
    // shares the edge pixels with the backdrop and the fill), with square corners.
    const auto greenish = [&](int x, int y) {
        const auto c = image.getPixelAt(x, y);
        // Edge pixels are blends, so this tests proportions instead of an exact colour. Half of
        // 1FEF81 over black is about 0F7740 and passes; the fill 343437 fails at once, as its
        // green of 0x34 is below 0x50.
        return c.getGreen() > 0x50 && c.getGreen() > 2 * c.getRed() && c.getGreen() > c.getBlue();
    };
    EXPECT_TRUE(greenish(0, 20));
    EXPECT_TRUE(greenish(1, 20));
    EXPECT_TRUE(greenish(1, 1)) << "a square corner";
    EXPECT_TRUE(pixelIs(image, 50, 30, 0xFF343437, "outlined-inside"));
    // Plain: the button colour with corners of radius 4 (the corner pixel is the backdrop).
    EXPECT_TRUE(pixelIs(image, 150, 30, 0xFF4A4A4A, "plain-inside"));
    // A curve of radius 4 covers part of the corner pixel, so it is only nearly black; the wide
    // tolerance of 40 allows for that antialiasing.
    EXPECT_TRUE(pixelIs(image, 100, 0, 0xFF000000, "plain-round-corner", 40));
    // Transparent outlined: only the outline; the inside is the backdrop.
    EXPECT_TRUE(pixelIs(image, 200, 20, 0xFF1FEF81, "transparent-edge", 4));
    EXPECT_TRUE(pixelIs(image, 250, 30, 0xFF000000, "transparent-inside"));

    // The outline follows the toggle state's text colour; disabled, it is drawn at half alpha.
    transparent.setToggleState(true, juce::dontSendNotification);
    image = shots.take(holder, "buttons-on");
    EXPECT_TRUE(pixelIs(image, 200, 20, 0xFFFF0055, "transparent-on", 4));
    // The toggle stays on, so the disabled outline is FF0055 at half strength over black: FF
    // becomes 80 and 55 becomes 2A.
    transparent.setEnabled(false);
    image = shots.take(holder, "buttons-disabled");
    EXPECT_TRUE(pixelIs(image, 200, 20, 0xFF80002A, "transparent-disabled", 4));

    // A corner size rounds the outlined button too.
    outlined.getProperties().set(cambrelCornerSizeKey, 8);
    // With radius 8 the curve's centre is near (8, 8), and the middle of pixel (1, 1) is about 9.2
    // away from it. That pixel, green while the corner was square, now lies outside the outline
    // and shows the backdrop.
    image = shots.take(holder, "buttons-cornered");
    EXPECT_TRUE(pixelIs(image, 1, 1, 0xFF000000, "outlined-round-corner", 8));
}

TEST(CambrelLook, MenuItemsSlidersAndCalloutsHaveTheConsolesSizes)
{
    CambrelLookAndFeel look;
    int w = 0, h = 0;
    look.getIdealPopupMenuItemSize("ABOUT", false, 0, w, h);
    EXPECT_EQ(h, 36);
    // The text is measured in the same 16-high font and rounded up, so a fractional width never
    // cuts off the last letter; 72 pixels of room are added to that.
    EXPECT_EQ(w, (int) std::ceil(makeCambrelFont(16.0f).getStringWidthFloat("ABOUT")) + 72);
    // A separator has no text to measure and gets a fixed 50 x 2. The variables still hold the
    // previous item's size, so both must be written again.
    look.getIdealPopupMenuItemSize({}, true, 0, w, h);
    EXPECT_EQ(w, 50);
    EXPECT_EQ(h, 2);
    juce::Slider s;
    EXPECT_EQ(look.getSliderThumbRadius(s), 17);

    // A horizontal slider fills from its left end to the thumb; a vertical one shows its grey bar.
    LookHolder holder;
    holder.setSize(200, 100);
    juce::Slider horizontal(juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    horizontal.setColour(juce::Slider::trackColourId, juce::Colour(0xFF1FEF81));
    horizontal.setColour(juce::Slider::backgroundColourId, juce::Colour(0xFF6C6C6C));
    horizontal.setColour(juce::Slider::thumbColourId, juce::Colour(0xFFFFFFFF));
    horizontal.setRange(0.0, 1.0);
    // Half of the range puts the thumb mid-way, leaving track on either side of it to sample.
    horizontal.setValue(0.5);
    horizontal.setBounds(0, 0, 200, 40);
    juce::Slider vertical(juce::Slider::LinearVertical, juce::Slider::NoTextBox);
    vertical.setBounds(0, 50, 40, 50);
    holder.addAndMakeVisible(horizontal);
    holder.addAndMakeVisible(vertical);
    FailureSnapshots shots;
    const auto image = shots.take(holder, "sliders");
    // The slider itself says where the thumb is, so the test does not depend on how far the track
    // is inset. The slider starts at x = 0 in the holder, so its own coordinates are the image's
    // too.
    const int thumbX = (int) std::lround(horizontal.getPositionOfValue(0.5));
    // Thirty pixels to either side is well beyond the thumb radius of 17, so these two samples hit
    // bare track.
    EXPECT_TRUE(pixelIs(image, thumbX - 30, 20, 0xFF1FEF81, "filled-track", 2));
    EXPECT_TRUE(pixelIs(image, thumbX + 30, 20, 0xFF6C6C6C, "empty-track", 2));
    EXPECT_TRUE(pixelIs(image, thumbX, 20 - 6, 0xFFFFFFFF, "thumb", 2));
    // The middle of the vertical slider: y = 50 + 25. No colour is set on this slider, so the
    // expected grey comes from the look.
    EXPECT_TRUE(pixelIs(image, 20, 75, 0xFFD3D3D3, "vertical-bar", 2));
}

TEST(CambrelLook, MenuItemsShowNoTicksArrowsOrShortcutsAndInactiveTextIsHalfAlpha)
{
    CambrelLookAndFeel look;
    // Calls the look's drawing method directly, without opening a menu. The two fixed `true`
    // arguments ask for a tick and a sub-menu arrow, and a shortcut text is passed as well, so
    // what the later checks find absent was really requested. The fill is the menu's background
    // colour, which makes half-alpha text predictable.
    const auto item = [&](bool separator, bool active, bool highlighted) {
        juce::Image image(juce::Image::ARGB, 200, 36, true);
        juce::Graphics g(image);
        g.fillAll(juce::Colour(0xFF2C2C2C));
        const juce::Colour white(0xFFFFFFFF);
        look.drawPopupMenuItem(g, { 0, 0, 200, 36 }, separator, active, highlighted, true, true, "MMMM", "Ctrl+M",
                               nullptr, &white);
        return image;
    };
    EXPECT_TRUE(pixelIs(item(true, true, false), 100, 18, 0xFF383838, "separator"));
    // The highlight matters for the scan below: with the row in one flat colour, a stray tick,
    // arrow or shortcut letter would show up as a different pixel. The scan starts at x = 120, to
    // the right of the short text.
    const auto highlighted = item(false, true, true);
    EXPECT_TRUE(pixelIs(highlighted, 2, 2, 0xFF383838, "highlight"));
    // Nothing at the right end: no tick, no sub-menu arrow, no shortcut text.
    for (int x = 120; x < 200; x += 4)
        for (int y = 0; y < 36; y += 3)
            ASSERT_TRUE(pixelIs(highlighted, x, y, 0xFF383838, "right-end")) << x << "," << y;
    // The text's brightest pixel: white when active, at half alpha when not.
    const auto brightest = [](const juce::Image& image) {
        int best = 0;
        for (int x = 0; x < 100; ++x)
            for (int y = 0; y < 36; ++y)
                best = std::max(best, (int) image.getPixelAt(x, y).getRed());
        // Red alone is enough, since white text on a neutral grey has equal channels.
        return best;
    };
    EXPECT_GE(brightest(item(false, true, false)), 0xF0);
    // White at half alpha over 2C2C2C gives (255 + 44) / 2 = 149. The margin of 12 allows for
    // strokes that never fully cover a pixel.
    EXPECT_NEAR(brightest(item(false, false, false)), (0xFF + 0x2C) / 2, 12);
}

TEST(CambrelLook, ACalloutBoxIsGreyUnlessItAsksForNoBackground)
{
    // A call-out box without a parent component places itself on the desktop and becomes a window
    // of its own, which needs a display.
    TESSIV_SKIP_WITHOUT_DISPLAY();
    CambrelLookAndFeel look;
    juce::Component content;
    content.setSize(120, 80);
    juce::CallOutBox box(content, juce::Rectangle<int>(400, 300, 1, 1), nullptr);
    box.setLookAndFeel(&look);
    box.setArrowSize(0.0f);
    FailureSnapshots shots;
    // The content is a plain component that paints nothing, so its centre shows the box's own
    // background. Its area is converted to the box's coordinates only after the arrow size is set,
    // because that setting positions the box anew.
    const auto centre = box.getLocalArea(&content, content.getLocalBounds()).getCentre();
    EXPECT_TRUE(pixelIs(shots.take(box, "callout", juce::Colours::black), centre.x, centre.y, 0xFF383838, "callout"));
    box.setComponentID(cambrelNoBackgroundStyle);
    box.repaint();
    EXPECT_TRUE(pixelIs(shots.take(box, "callout-no-background", juce::Colours::black), centre.x, centre.y, 0xFF000000,
                        "no-background"));
    box.setLookAndFeel(nullptr);
}

TEST(CambrelLook, ComboBoxesAndScrollBarsInTheirGreys)
{
    LookHolder holder;
    holder.setSize(300, 100);
    juce::ComboBox box;
    box.setColour(juce::ComboBox::backgroundColourId, juce::Colour(0xFF4A4A4A));
    box.setColour(juce::ComboBox::arrowColourId, juce::Colour(0xFFFFFFFF));
    box.setBounds(0, 0, 200, 30);
    juce::ScrollBar bar(true);
    bar.setColour(juce::ScrollBar::backgroundColourId, juce::Colour(0xFF202020));
    bar.setRangeLimits(0.0, 100.0);
    // Half of the range is in view, so the thumb fills the upper half of the 100-pixel bar: y = 10
    // falls on it and y = 90 on the bare track.
    bar.setCurrentRange(0.0, 50.0);
    bar.setBounds(280, 0, 10, 100);
    holder.addAndMakeVisible(box);
    holder.addAndMakeVisible(bar);
    FailureSnapshots shots;
    auto image = shots.take(holder, "combo-and-scrollbar");
    EXPECT_TRUE(pixelIs(image, 20, 15, 0xFF4A4A4A, "combo"));
    // The arrow: 11 x 8 in the last 30 pixels, its wide top edge just below the middle's top.
    EXPECT_TRUE(pixelIs(image, 200 - 15, 15 - 3, 0xFFFFFFFF, "arrow", 40));
    EXPECT_TRUE(pixelIs(image, 285, 10, 0xFF6C6C6C, "thumb"));
    // The bar's leftmost column shows the background even beside the thumb, so the thumb must be
    // drawn narrower than the bar.
    EXPECT_TRUE(pixelIs(image, 280, 10, 0xFF202020, "thumb-inset"));
    EXPECT_TRUE(pixelIs(image, 285, 90, 0xFF202020, "track"));
    // Disabled: the box at half alpha.
    box.setEnabled(false);
    image = shots.take(holder, "combo-disabled");
    // Half of 4A over the black backdrop is 25.
    EXPECT_TRUE(pixelIs(image, 20, 15, 0xFF252525, "combo-disabled", 2));
}

// ---- Small widgets ----------------------------------------------------------------------------

TEST(CambrelWidgets, TheTitleBarButtonsDrawTheirCircles)
{
    ZBLCloseButton close;
    ZBLMinimiseButton minimise;
    close.setSize(16, 16);
    minimise.setSize(16, 16);
    FailureSnapshots shots;
    // The sample is near the circle's left edge, at mid-height, to stay away from whatever is
    // drawn in its middle.
    EXPECT_TRUE(pixelIs(shots.take(close, "close"), 2, 8, 0xFFEB6A5E, "close", 10));
    const auto m = shots.take(minimise, "minimise");
    // Two samples in one column: y = 4 is above the bar and shows the circle, y = 8 is on the bar
    // itself.
    EXPECT_TRUE(pixelIs(m, 8, 4, 0xFFF3BD4F, "minimise", 10));
    EXPECT_TRUE(pixelIs(m, 8, 8, 0xFF8D581C, "minimise-bar", 10));
}

TEST(CambrelWidgets, TextToggleFlipsOnEnabledClicksAndDrawsItsForms)
{
    juce::Component parent;
    parent.setSize(200, 60);
    TextToggle disclosure(TextToggle::Disclosure), toggle(TextToggle::Switch);
    disclosure.setBounds(0, 0, 200, 30);
    toggle.setBounds(0, 30, 200, 30);
    parent.addAndMakeVisible(disclosure);
    parent.addAndMakeVisible(toggle);
    int changes = 0;
    // Counts the change signals, so a click that flips the value without notifying, or notifies
    // twice, is caught. The connection is declared after the counter and the toggle, so it is cut
    // before either goes.
    sigslot::scoped_connection counted = toggle.on.changed.connect([&](bool) { ++changes; });

    // Calls the handler directly, so the widget itself has to decide whether a click counts.
    const auto click = [](juce::Component& c) { c.mouseDown(vcMouseEventOn(c)); };
    click(toggle);
    EXPECT_TRUE(toggle.on.get());
    EXPECT_EQ(changes, 1);
    // A disabled parent: clicks are ignored and the toggle is drawn at half opacity.
    parent.setEnabled(false);
    // Only the parent was disabled. A component counts as enabled only if its parents are too, so
    // the toggle must ask for that combined state and not for a flag of its own.
    click(toggle);
    EXPECT_TRUE(toggle.on.get());
    EXPECT_FLOAT_EQ(toggle.getAlpha(), 128.0f / 255.0f) << "a transparency of 127";
    parent.setEnabled(true);
    // Full opacity returns as soon as the parent is enabled again, with no click or value change
    // in between.
    EXPECT_FLOAT_EQ(toggle.getAlpha(), 1.0f);

    // Set from code, the disclosure arrow turns down as a click turns it.
    const auto* right = disclosure.arrow.get();
    ASSERT_NE(right, nullptr);
    // The drawable's width tells the two arrows apart: 7 when it points right and 9 when it points
    // down.
    EXPECT_EQ(right->getDrawableBounds().getWidth(), 7.0f);
    disclosure.on.set(true);
    // The arrow is fetched again instead of going through `right`, because changing the state may
    // replace the drawable and leave the earlier pointer dangling.
    ASSERT_NE(disclosure.arrow, nullptr);
    EXPECT_EQ(disclosure.arrow->getDrawableBounds().getWidth(), 9.0f);

    FailureSnapshots shots;
    const auto image = shots.take(parent, "toggles");
    EXPECT_TRUE(pixelIs(image, 2, 15, 0xFF575757, "disclosure-row", 4));
    const auto track = TextToggle::switchTrack(200, 30);
    // The track is 37 x 18 at the right end and centred in height: x = 200 - 37 = 163 and y = (30
    // - 18) / 2 = 6. The pixel checks add 30 to y because the switch sits that far down in the
    // parent.
    EXPECT_EQ(track, R(163, 6, 37, 18));
    EXPECT_TRUE(pixelIs(image, track.getX() + 3, 30 + track.getCentreY(), 0xFF1FEF81, "switch-on-track", 4));
    EXPECT_TRUE(pixelIs(image, track.getX() + 28, 30 + track.getCentreY(), 0xFFFFFFFF, "switch-knob-right", 4));
    toggle.on.set(false);
    const auto off = shots.take(parent, "toggles-off");
    // The mirror image of the "on" checks: the knob is now at the left, so the track colour is
    // sampled at the right end.
    EXPECT_TRUE(pixelIs(off, track.getX() + 30, 30 + track.getCentreY(), 0xFF6C6C6C, "switch-off-track", 4));
    EXPECT_TRUE(pixelIs(off, track.getX() + 8, 30 + track.getCentreY(), 0xFFFFFFFF, "switch-knob-left", 4));
    // Narrower than the track: it starts left of the toggle.
    EXPECT_EQ(TextToggle::switchTrack(20, 18).getX(), 20 - (20 + (37 - 20) / 2));
}

TEST(CambrelWidgets, TheSpinnerGrowsShrinksAndTurnsOnItsClock)
{
    platform::FakeClock clock;
    // Starts the clock away from zero, so a spinner that used the absolute time instead of the
    // time since its start would give wrong angles below.
    clock.advance(1000);
    ProgressSpinner spinner(juce::Colour(0xFF0645BF), juce::Colour(0x00000000), clock);
    constexpr float pi = juce::MathConstants<float>::pi;
    EXPECT_FALSE(spinner.isVisible());
    spinner.spinning.set(true);
    EXPECT_TRUE(spinner.isVisible());
    // The interval is only checked. The messages are never pumped here, so the real timer does not
    // fire, and each step is made by calling timerCallback by hand.
    EXPECT_EQ(spinner.getTimerInterval(), 50);

    struct Step
    {
        // Counted from the start of the spinning, not from the previous step.
        int ms;
        float arc;
        bool shrinking;
        float rotation;
    };
    // Times since the start: the arc grows pi/4000 a millisecond to a full circle (8 s), then
    // shrinks back; the drawing turns once in 3 s and is never wrapped.
    const Step steps[] = {
        { 50, 50 * pi / 4000, false, 50 * 2 * pi / 3000 },
        { 4000, pi, false, 4000 * 2 * pi / 3000 },
        { 8000, 2 * pi, true, 8000 * 2 * pi / 3000 },
        { 10000, 2 * pi - 2000 * pi / 4000, true, 10000 * 2 * pi / 3000 },
        { 16000, 0.0f, false, 16000 * 2 * pi / 3000 },
        { 17000, 1000 * pi / 4000, false, 17000 * 2 * pi / 3000 },
    };
    int at = 0;
    for (const auto& s : steps)
    {
        // Turns the time since the start into a step. The steps of the table end on a turning
        // point but never jump across one: 4000 to 8000 ends exactly at the full circle, where
        // shrinking begins, and 10000 to 16000 shrinks by 3pi/2 to exactly zero, where growing
        // begins again.
        clock.advance(s.ms - at);
        at = s.ms;
        spinner.timerCallback();
        EXPECT_NEAR(spinner.arcLength, s.arc, 1e-3f) << s.ms;
        EXPECT_EQ(spinner.shrinking, s.shrinking) << s.ms;
        // The rotation keeps adding up, to about 35.6 radians at 17000 ms, so float rounding
        // weighs more than in the arc and the tolerance is wider.
        EXPECT_NEAR(spinner.rotation, s.rotation, 1e-2f) << s.ms;
    }

    // A clock that goes back: a negative step, the arc still within 0..2pi.
    clock.advance(-100000);
    // At pi/4000 a millisecond, 100 seconds back is a change of -25pi, far more than the arc can
    // hold. Only the bounds are checked, not the direction or the exact length.
    spinner.timerCallback();
    EXPECT_GE(spinner.arcLength, 0.0f);
    EXPECT_LE(spinner.arcLength, 2 * pi);

    // Stopping resets and hides it; starting again grows from nothing.
    spinner.spinning.set(false);
    EXPECT_FALSE(spinner.isVisible());
    EXPECT_FALSE(spinner.isTimerRunning());
    EXPECT_EQ(spinner.arcLength, 0.0f);
    EXPECT_EQ(spinner.rotation, 0.0f);
    spinner.spinning.set(true);
    // The arc must match these 100 ms alone. A restart that kept the old time stamp or a leftover
    // shrinking state would give another length.
    clock.advance(100);
    spinner.timerCallback();
    EXPECT_NEAR(spinner.arcLength, 100 * pi / 4000, 1e-4f);
    EXPECT_FALSE(spinner.shrinking);
    spinner.spinning.set(false);
}

TEST(CambrelWidgets, TheSpinnerDrawsItsArcOverItsTrack)
{
    platform::FakeClock clock;
    ProgressSpinner withTrack(juce::Colour(0xFF0645BF), juce::Colour(0xFF444444), clock);
    withTrack.setSize(40, 40);
    // The spinner is never started: the arc is written straight into the field, so the drawing is
    // tested apart from the clock and the timer.
    withTrack.arcLength = juce::MathConstants<float>::pi; // the right half, from twelve o'clock
    FailureSnapshots shots;
    const auto image = shots.take(withTrack, "spinner");
    EXPECT_TRUE(pixelIs(image, 37, 20, 0xFF0645BF, "arc", 8));
    EXPECT_TRUE(pixelIs(image, 3, 20, 0xFF444444, "track", 8));
    EXPECT_TRUE(pixelIs(image, 20, 20, 0xFF000000, "hole", 8));
    // The colour is read when painting, so changing the field is enough. The left side, which the
    // half circle does not reach, then shows the backdrop.
    withTrack.trackColour = juce::Colour(0x00000000);
    EXPECT_TRUE(pixelIs(shots.take(withTrack, "spinner-no-track"), 3, 20, 0xFF000000, "no-track", 8));
}

// ---- Confirmation overlay ---------------------------------------------------------------------

TEST(CambrelDialogues, LaysOutOneOrTwoButtonsAndTheIconArea)
{
    struct Case
    {
        const char* name;
        const char* ok;
        const char* cancel;
        int iconHeight; // 0: no icon
        // An empty rectangle means that the button must be hidden; its bounds are then not
        // checked.
        R panel, message, cancelButton, okButton;
    };
    // An overlay of 1000 x 700: the panel centred.
    const Case cases[] = {
        { "two buttons", "OK", "Cancel", 0, R(269, 258, 461, 183), R(274, 278, 451, 81), R(323, 359, 172, 42),
          R(503, 359, 172, 42) },
        { "ok alone", "OK", "", 0, R(269, 258, 461, 183), R(274, 278, 451, 81), R(), R(323, 359, 352, 42) },
        { "cancel alone", "", "Cancel", 0, R(269, 258, 461, 183), R(274, 278, 451, 81), R(323, 359, 352, 42), R() },
        { "icon 35 high", "OK", "Cancel", 35, R(269, 227, 461, 245), R(274, 282, 451, 108), R(323, 390, 172, 42),
          R(503, 390, 172, 42) },
    };
    // Centring rounds down: x = (1000 - 461) / 2 = 269 and y = (700 - 183) / 2 = 258. Two buttons
    // of 172 with a gap of 8 fill the same 352 that one button takes alone. The 35-high icon adds
    // 62 to the panel: 35 for itself and 27 for a taller message, 81 to 108. The message then
    // starts 20 + 35 = 55 below the panel's top instead of 20.
    for (const auto& c : cases)
    {
        CambrelDialogues d;
        d.setSize(1000, 700);
        // The rectangle is left without a shape or a colour, because the layout depends on the
        // size passed with the icon and not on what the drawable contains. The dialogue takes over
        // its ownership.
        auto icon = c.iconHeight > 0 ? std::make_unique<juce::DrawableRectangle>() : nullptr;
        d.ShowOkCancel("Delete the show?", c.ok, c.cancel, {}, {}, juce::Colour(0xFF1FEF81), juce::Colour(0xFFFF0055),
                       std::move(icon), { 54, c.iconHeight });
        EXPECT_TRUE(d.isVisible()) << c.name;
        EXPECT_EQ(d.panel->getBounds(), c.panel) << c.name;
        EXPECT_EQ(d.messageEditor.getBounds(), c.message) << c.name;
        EXPECT_EQ(d.cancelButton.isVisible(), ! c.cancelButton.isEmpty()) << c.name;
        EXPECT_EQ(d.okButton.isVisible(), ! c.okButton.isEmpty()) << c.name;
        if (! c.cancelButton.isEmpty())
        {
            EXPECT_EQ(d.cancelButton.getBounds(), c.cancelButton) << c.name;
        }
        if (! c.okButton.isEmpty())
        {
            EXPECT_EQ(d.okButton.getBounds(), c.okButton) << c.name;
        }
    }
}

TEST(CambrelDialogues, AButtonHidesThenRunsOnlyItsLatestAction)
{
    juce::Component owner;
    owner.setSize(800, 600);
    CambrelDialogues d;
    owner.addChildComponent(d);
    d.setBounds(owner.getLocalBounds());
    std::vector<juce::String> ran;

    d.ShowOkCancel("First", "OK", "Cancel", [&] { ran.push_back("first ok"); }, [&] { ran.push_back("first cancel"); });
    // The first question has not been answered when the second replaces it. Its texts, colours and
    // both of its actions must go, or one click would run two answers.
    d.ShowOkCancel("Second", "Yes", "No", [&] { ran.push_back("second ok"); }, [&] { ran.push_back("second cancel"); },
                   juce::Colour(0xFF1FD6EF), juce::Colour(0x00000000));
    EXPECT_EQ(d.okButton.getButtonText(), "Yes");
    EXPECT_EQ(d.okButton.findColour(juce::TextButton::textColourOffId).getARGB(), 0xFF1FD6EFu);
    d.okButton.triggerClick();
    // triggerClick only posts a message, so nothing has happened until the message loop has run.
    pumpMessages(50);
    EXPECT_EQ(ran, std::vector<juce::String> { "second ok" });
    EXPECT_FALSE(d.isVisible());

    // An action that asks again: its own dialogue stays up and answers with its own actions.
    ran.clear();
    // The outer action asks the next question while it is itself running. The dialogue therefore
    // has to hide before it calls the action, since hiding afterwards would close the new
    // question, and the running action must survive being replaced by the inner one.
    d.ShowOkCancel("Sure?", "OK", "Cancel", [&] {
        ran.push_back("outer ok");
        d.ShowOkCancel("Really sure?", "OK", "", [&] { ran.push_back("inner ok"); });
    });
    d.okButton.triggerClick();
    pumpMessages(50);
    EXPECT_EQ(ran, std::vector<juce::String> { "outer ok" });
    EXPECT_TRUE(d.isVisible()) << "the second question was hidden at once";
    EXPECT_EQ(d.messageEditor.getText(), "Really sure?");
    // The earlier question had a Cancel button; this one passes an empty text for it, so the
    // button must go away again and not linger.
    EXPECT_FALSE(d.cancelButton.isVisible());
    d.okButton.triggerClick();
    pumpMessages(50);
    EXPECT_EQ(ran, (std::vector<juce::String> { "outer ok", "inner ok" }));
    EXPECT_FALSE(d.isVisible());

    // Empty actions do nothing; the text cannot be clicked or edited.
    d.ShowOkCancel("Note", "OK", "", nullptr, nullptr);
    // Calling an empty std::function throws, so the dialogue must check for one before running it.
    // It still closes.
    d.okButton.triggerClick();
    pumpMessages(50);
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(d.messageEditor.isReadOnly());
    // Both start as true, so a false result can only have come from the call.
    bool clicks = true, childClicks = true;
    d.messageEditor.getInterceptsMouseClicks(clicks, childClicks);
    EXPECT_FALSE(clicks);
    EXPECT_FALSE(childClicks);
}

TEST(CambrelDialogues, DimsItsAreaAndDrawsTheIconAboveTheMessage)
{
    CambrelDialogues d;
    d.setSize(600, 400);
    auto icon = std::make_unique<juce::DrawableRectangle>();
    // This icon needs a real shape and fill, because its pixels are sampled.
    icon->setRectangle(juce::Parallelogram<float>(juce::Rectangle<float>(0, 0, 54, 35)));
    icon->setFill(juce::Colour(0xFFFFDF37));
    d.ShowOkCancel("Scene setup is active", "OK", "", {}, {}, juce::Colour(0xFF1FD6EF), juce::Colour(0x00000000),
                   std::move(icon), { 54, 35 });
    FailureSnapshots shots;
    const auto image = shots.take(d, "dialog", juce::Colours::black);
    // The backdrop is black, so this colour is what the dimming layer itself adds over the
    // overlay's whole area, right into the corner.
    EXPECT_TRUE(pixelIs(image, 5, 5, 0xFF171717, "dimmed", 2));
    const auto p = d.panel->getBounds();
    // The icon starts 20 below the panel's top and is 35 high, so 17 further down is its middle.
    EXPECT_TRUE(pixelIs(image, p.getCentreX(), p.getY() + 20 + 17, 0xFFFFDF37, "icon", 4));
    EXPECT_TRUE(pixelIs(image, p.getX() + 30, p.getCentreY(), 0xFF343437, "panel", 2));
}

// ---- Progress overlay -------------------------------------------------------------------------

TEST(CambrelProgressOverlay, ShowsTheBarTheButtonOrTheTextAlone)
{
    struct Case
    {
        bool finished, textOnly, bar, button;
    };
    // The table covers the four combinations. The button follows `finished` alone, and the bar
    // needs both flags to be false, so `finished` wins when both are set and a finished text-only
    // overlay can still be closed.
    const Case cases[] = {
        { false, false, true, false },
        { true, false, false, true },
        { false, true, false, false },
        { true, true, false, true },
    };
    for (const auto& c : cases)
    {
        ZBLProgressOverlay o;
        o.setSize(800, 600);
        o.finished.set(c.finished);
        o.textOnly.set(c.textOnly);
        // While hidden, a change applies the rule all the same.
        EXPECT_FALSE(o.isVisible());
        // With both flags false nothing may have changed yet, so that case is checked only once
        // the overlay is shown. In the messages the two flags print as digits: "10" is finished
        // but not text only.
        if (c.finished || c.textOnly)
        {
            EXPECT_EQ(o.progressBar.isVisible(), c.bar) << c.finished << c.textOnly;
            EXPECT_EQ(o.closeButton.isVisible(), c.button) << c.finished << c.textOnly;
        }
        o.shown.set(true);
        EXPECT_TRUE(o.isVisible());
        EXPECT_EQ(o.progressBar.isVisible(), c.bar) << c.finished << c.textOnly;
        EXPECT_EQ(o.closeButton.isVisible(), c.button) << c.finished << c.textOnly;
    }
}

TEST(CambrelProgressOverlay, TheCloseButtonHidesItAndTheLayoutFollowsItsSize)
{
    ZBLProgressOverlay o;
    o.setSize(800, 600);
    // A margin of 20 leaves 760 x 560. The bar is centred in it at y = 20 + 277 = 297, with the
    // half pixel dropped, and the button is centred across at x = 20 + 294 = 314.
    EXPECT_EQ(o.progressBar.getBounds(), R(20, 20 + (560 - 5) / 2, 760, 5));
    EXPECT_EQ(o.closeButton.getBounds(), R(20 + (760 - 172) / 2, 600 - 40 - 34, 172, 34));
    EXPECT_EQ(o.closeButton.getButtonText(), juce::translate("CLOSE"));
    o.progress.set(-1.0f);
    // A JUCE progress bar takes a value outside 0 to 1 as progress of unknown length, so -1 must
    // not be clamped on its way there.
    EXPECT_EQ(o.progressValue, -1.0) << "handed on unchanged";
    o.message.set("Export finished");
    o.finished.set(true);
    o.shown.set(true);
    o.closeButton.triggerClick();
    pumpMessages(50);
    // The button has to change the `shown` value and not merely hide the component; otherwise a
    // later `shown.set(true)` would be no change and the overlay would stay hidden.
    EXPECT_FALSE(o.shown.get());
    EXPECT_FALSE(o.isVisible());
    // Tiny: nothing negative.
    o.setSize(10, 10);
    // Two margins of 20 taken from a width of 10 would leave -30.
    EXPECT_EQ(o.progressBar.getWidth(), 0);
}

// ---- Name editor ------------------------------------------------------------------------------

namespace {

// The members are destroyed in reverse order: `watch` goes first, so no signal reaches `committed`
// once that is gone, and the children go before their parent. The connection captures `this`, so a
// rig must not be copied or moved.
struct NameRig
{
    juce::Component parent;
    NameEditor editor;
    juce::TextEditor elsewhere;
    std::vector<juce::String> committed;
    sigslot::scoped_connection watch;

    explicit NameRig(int mode) : editor(juce::Justification::centredLeft, mode, makeCambrelFont(16.0f), 16.0f)
    {
        parent.setSize(300, 80);
        editor.setBounds(0, 0, 120, 24);
        elsewhere.setBounds(0, 40, 120, 24);
        parent.addAndMakeVisible(editor);
        parent.addAndMakeVisible(elsewhere);
        editor.name.set("Camera 1");
        // Connected only after the starting name is set, so `committed` holds just the changes a
        // test makes.
        watch = editor.name.changed.connect([this](const juce::String& n) { committed.push_back(n); });
    }

    // Replaces the whole content of the field and sends no change message. The name itself stays
    // as it was until the editing ends.
    void type(const juce::String& text) { editor.textEditor.setText(text, false); }
};

// A press on `c` reaches the name editor, which listens to its children's mouse.
void clickOn(NameEditor& editor, juce::Component& c)
{
    // `c` is the event's component, as it would be for a listener on a child, and this lets the
    // editor tell which child was pressed.
    editor.mouseDown(vcMouseEventOn(c));
}

} // namespace

TEST(CambrelNameEditor, CommitsRevertsAndFallsBackInBothModes)
{
    enum Ending
    {
        returnKey,
        escapeKey,
        focusLoss
    };
    struct Case
    {
        const char* name;
        int mode;
        const char* typed;
        const char* fallback;
        Ending ending;
        const char* stored;
        // How often the name's change signal fires. Zero means that the editing ended without
        // storing anything new.
        int notifications;
    };
    // Each case starts from the stored name "Camera 1". With an empty field, "Input 1" is stored
    // if it is the fallback; if there is no fallback either, the empty name itself is stored and
    // still counts as a change.
    const Case cases[] = {
        { "return stores the typed name", 0, "Wide shot", "", returnKey, "Wide shot", 1 },
        { "return with the same name stores nothing", 0, "Camera 1", "", returnKey, "Camera 1", 0 },
        { "return with an empty field stores the fallback", 1, "", "Input 1", returnKey, "Input 1", 1 },
        { "return with an empty field and no fallback stores empty", 0, "", "", returnKey, "", 1 },
        { "escape restores the stored name", 0, "Wide shot", "", escapeKey, "Camera 1", 0 },
        { "escape in mode 1", 1, "Wide shot", "", escapeKey, "Camera 1", 0 },
        { "leaving the field stores the typed name", 1, "Close-up", "", focusLoss, "Close-up", 1 },
    };
    for (const auto& c : cases)
    {
        NameRig rig(c.mode);
        rig.editor.fallbackName.set(c.fallback);
        // Setting this value is what swaps the label for the field, in either mode. The underline
        // comes with it in mode 1 only.
        rig.editor.editing.set(true);
        EXPECT_TRUE(rig.editor.textEditor.isVisible()) << c.name;
        EXPECT_FALSE(rig.editor.label.isVisible()) << c.name;
        EXPECT_FALSE(rig.editor.textEditor.isReadOnly()) << c.name;
        EXPECT_EQ(rig.editor.underline->isVisible(), c.mode == 1) << c.name;
        rig.type(c.typed);
        // The listener methods are called directly, because without a window the field has no
        // keyboard focus to receive keys or to lose.
        if (c.ending == returnKey)
            rig.editor.textEditorReturnKeyPressed(rig.editor.textEditor);
        else if (c.ending == escapeKey)
            rig.editor.textEditorEscapeKeyPressed(rig.editor.textEditor);
        else
            rig.editor.textEditorFocusLost(rig.editor.textEditor);
        // Lets posted messages run before the checks, so an ending that finishes later or is
        // handled twice is noticed.
        pumpMessages(30);
        EXPECT_FALSE(rig.editor.editing.get()) << c.name;
        EXPECT_EQ(rig.editor.name.get(), c.stored) << c.name;
        // Hiding the field at the end can itself look like a loss of focus, so a count of one also
        // shows that the name was not stored a second time.
        EXPECT_EQ((int) rig.committed.size(), c.notifications) << c.name;
        EXPECT_EQ(rig.editor.label.getText(), c.stored) << c.name;
        // The hidden field must hold the stored name too. After Escape this proves that the typed
        // text was thrown away and cannot come back at the next edit.
        EXPECT_EQ(rig.editor.textEditor.getText(), c.stored) << c.name;
        EXPECT_TRUE(rig.editor.label.isVisible()) << c.name;
        EXPECT_FALSE(rig.editor.textEditor.isVisible()) << c.name;
        EXPECT_TRUE(rig.editor.textEditor.isReadOnly()) << c.name;
        EXPECT_FALSE(rig.editor.underline->isVisible()) << c.name;
    }
}

TEST(CambrelNameEditor, AClickStartsEditingInModeZeroOnlyAndModeOneSelectsAll)
{
    NameRig zero(0), one(1);
    clickOn(zero.editor, zero.editor.label);
    EXPECT_TRUE(zero.editor.editing.get());
    clickOn(one.editor, one.editor.label);
    EXPECT_FALSE(one.editor.editing.get());
    // Mode 1 ignores the click but can still be edited when the code asks for it.
    one.editor.editing.set(true);
    // "Camera 1" has eight characters, so 0 to 8 is the whole name and the first key typed
    // replaces it.
    EXPECT_EQ(one.editor.textEditor.getHighlightedRegion(), juce::Range<int>(0, 8));
    // A name set from elsewhere while editing overwrites the field.
    one.editor.name.set("Stage");
    EXPECT_EQ(one.editor.textEditor.getText(), "Stage");
}

TEST(CambrelNameEditor, TheTooltipGivesALongNameOnlyWhenAsked)
{
    NameRig rig(0);
    // Far wider than the 120-pixel editor at a font height of 16, so the label cannot show it in
    // full.
    rig.editor.name.set("A rather long name for a narrow field");
    EXPECT_TRUE(rig.editor.getTooltip().isEmpty());
    // The flag takes effect on its own, without setting the name again.
    rig.editor.showTooltip.set(true);
    EXPECT_EQ(rig.editor.getTooltip(), "A rather long name for a narrow field");
    // This one fits, so there is no tooltip although the flag is still on: both conditions are
    // needed, and they follow the current name.
    rig.editor.name.set("Cam");
    EXPECT_TRUE(rig.editor.getTooltip().isEmpty());
}
