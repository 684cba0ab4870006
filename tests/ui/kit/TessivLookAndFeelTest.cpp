#include "ui/kit/AlertWindowLookAndFeel.h"
#include "ui/kit/CloseButton.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/MinimiseButton.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TessivLookAndFeel.h"

#include "support/PixelProbe.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>
#include <vector>

namespace {

using tessiv::test::pixelIs;
using tessiv::test::render;

juce::uint32 darker(juce::uint32 argb, float amount)
{
    return juce::Colour(argb).darker(amount).getARGB();
}

class LookTest : public ::testing::Test
{
protected:
    template <typename C>
    C& adopt(std::unique_ptr<C> c, int w, int h)
    {
        c->setLookAndFeel(&look);
        c->setSize(w, h);
        auto& ref = *c;
        owned.emplace_back(std::move(c));
        return ref;
    }

    void TearDown() override
    {
        for (auto& c : owned)
            c->setLookAndFeel(nullptr);
        owned.clear();
    }

    TessivLookAndFeel look;
    std::vector<std::unique_ptr<juce::Component>> owned;
};

TEST_F(LookTest, TextButtonFonts)
{
    struct Case
    {
        const char* id;
        std::optional<double> fontSize;
        int buttonHeight;
        int weight;
        float points;
    };
    const Case cases[] = {
        { "", std::nullopt, 40, 1, 22.0f },
        { "regularFontStyle", std::nullopt, 40, 0, 22.0f },
        { "diagnosticsStyle", std::nullopt, 40, 1, 13.0f },
        { "fixed17PointHeightStyle", std::nullopt, 40, 1, 17.0f },
        { "diagnosticsStyle", 20.66, 40, 0, 20.66f }, // the size key wins, in the regular weight
        { "", 9.0, 40, 0, 9.0f },
        { "someOtherId", std::nullopt, 20, 1, 11.0f },
    };
    for (const auto& c : cases)
    {
        juce::TextButton button("B");
        button.setComponentID(c.id);
        if (c.fontSize)
            button.getProperties().set(fontSizeKey, *c.fontSize);
        const auto font = look.getTextButtonFont(button, c.buttonHeight);
        const auto expected = makeAppFont(c.weight, 1.0f).withPointHeight(c.points);
        EXPECT_EQ(font.getTypefaceName(), expected.getTypefaceName()) << c.id;
        EXPECT_FLOAT_EQ(font.getHeight(), expected.getHeight()) << c.id;
    }
}

TEST_F(LookTest, OtherFonts)
{
    const auto points = [](int weight, float pt) { return makeAppFont(weight, 1.0f).withPointHeight(pt); };
    const std::pair<juce::Font, juce::Font> cases[] = {
        { look.getAlertWindowTitleFont(), points(1, 18.0f) },
        { look.getAlertWindowMessageFont(), points(0, 18.0f) },
        { look.getAlertWindowFont(), points(0, 14.0f) },
        { look.getPopupMenuFont(), points(0, 17.0f) },
    };
    for (const auto& [got, want] : cases)
    {
        EXPECT_EQ(got.getTypefaceName(), want.getTypefaceName());
        EXPECT_FLOAT_EQ(got.getHeight(), want.getHeight());
    }

    juce::ComboBox box;
    EXPECT_FLOAT_EQ(look.getComboBoxFont(box).getHeight(), points(0, 14.0f).getHeight());
    box.getProperties().set(fontSizeKey, 20.0);
    EXPECT_FLOAT_EQ(look.getComboBoxFont(box).getHeight(), points(0, 20.0f).getHeight());
}

// ---- Typefaces ----------------------------------------------------------------------------------

// The look as JUCE's default, as start-up makes it, with JUCE's typeface and glyph caches emptied
// before and after.
class LookTypefaces : public ::testing::Test
{
protected:
    void SetUp() override
    {
        juce::LookAndFeel::setDefaultLookAndFeel(&look);
        juce::Typeface::clearTypefaceCache();
    }
    void TearDown() override
    {
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
        juce::Typeface::clearTypefaceCache();
    }

    static juce::Font family(int weight, const char* language, float points)
    {
        return juce::Font(appFontFamilyName(weight, language), "Regular", 1.0f).withPointHeight(points);
    }

    static juce::Image draw(const juce::Font& font, const juce::String& text)
    {
        juce::Image image(juce::Image::RGB, 320, 48, true);
        juce::Graphics g(image);
        g.fillAll(juce::Colours::black);
        g.setColour(juce::Colours::white);
        g.setFont(font);
        g.drawSingleLineText(text, 4, 34);
        return image;
    }

    // `text` in `font` through the look measures and draws as the font's system typeface alone.
    static void expectDrawnAsTheFontAloneDraws(const juce::Font& font, const juce::String& text)
    {
        const auto throughLook = draw(font, text);
        const auto width = font.getStringWidthFloat(text);
        // JUCE keeps drawn glyphs by font name and height, whichever typeface drew them: the
        // font alone draws with its caches emptied.
        juce::Typeface::clearTypefaceCache();
        const juce::Font alone = juce::Font(juce::Typeface::createSystemTypefaceFor(font)).withHeight(font.getHeight());
        EXPECT_FLOAT_EQ(width, alone.getStringWidthFloat(text));
        EXPECT_EQ(tessiv::test::differingPixels(throughLook, draw(alone, text), 0), 0);
        juce::Typeface::clearTypefaceCache();
    }

    static int inked(const juce::Image& image)
    {
        int n = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                n += image.getPixelAt(x, y).getBrightness() > 0.5f ? 1 : 0;
        return n;
    }

    TessivLookAndFeel look;
};

// A letter the application's family lacks (a pad, strip or device name in Georgian, Hebrew or
// Thai; in Chinese, Japanese or Korean under the Hindi families) is drawn from an installed font
// that has it, not as the family's empty box.
TEST_F(LookTypefaces, ALetterTheFamilyLacksIsDrawnFromAnInstalledFont)
{
    struct Case
    {
        int weight;
        const char* language;
        std::vector<juce::juce_wchar> lacked;
    };
    const Case cases[] = {
        { 0, "", { 0x10D0, 0x05D0, 0x0E01, 0x0905, 0x0531 } },
        { 1, "", { 0x10D0, 0x05D0 } },
        { 0, "hi", { 0x6F14, 0x30B9, 0xC2A4, 0x10D0 } },
        { 1, "hi", { 0x6F14 } },
    };
    for (const auto& c : cases)
    {
        const auto font = family(c.weight, c.language, 24.0f);
        SCOPED_TRACE(font.getTypefaceName());
        const auto box = draw(font, juce::String::charToString((juce::juce_wchar) 0x10FFFD));
        ASSERT_GT(inked(box), 0) << "the family's box for a letter nobody has";
        for (const auto letter : c.lacked)
        {
            SCOPED_TRACE(testing::Message() << "U+" << juce::String::toHexString((int) letter));
            const auto drawn = draw(font, juce::String::charToString(letter));
            EXPECT_GT(tessiv::test::differingPixels(drawn, box, 0), 20)
                << tessiv::test::keepSnapshot(drawn, "look-lacked-letter").getFullPathName();
            EXPECT_GT(inked(drawn), 10) << tessiv::test::keepSnapshot(drawn, "look-lacked-letter").getFullPathName();
        }
    }

    // The bold families take such a letter in bold.
    const auto georgian = juce::String::charToString((juce::juce_wchar) 0x10D0);
    const auto regular = inked(draw(family(0, "", 24.0f), georgian));
    const auto bold = inked(draw(family(1, "", 24.0f), georgian));
    EXPECT_GT(bold, regular + regular / 10) << "regular " << regular << ", bold " << bold;
}

// The family's own letters, Chinese ones of the Chinese family among them, are spaced and drawn
// exactly as the family's font alone draws them.
TEST_F(LookTypefaces, TheFamilysOwnLettersAreDrawnAsItsFontAloneDrawsThem)
{
    const char* texts[] = { "AVATAR Wave To", "Studio 7, LTA 0.5 dB", "Mic 1 \xe6\xbc\x94\xe5\x87\xba" };
    for (const auto* language : { "", "hi" })
        for (int weight : { 0, 1 })
            for (const auto* text : texts)
            {
                const auto font = family(weight, language, 17.0f);
                if (juce::String(language) == "hi" && juce::String(text).contains("Mic"))
                    continue;
                const auto utf8 = juce::String::fromUTF8(text);
                SCOPED_TRACE(font.getTypefaceName() + ": " + utf8);
                expectDrawnAsTheFontAloneDraws(font, utf8);
            }
}

// A family's typeface is made once: when JUCE's small cache of typefaces drops it, the look gives
// the same one back, its letters loaded.
TEST_F(LookTypefaces, AFamilysTypefaceIsMadeOnce)
{
    const auto first = makeAppFont(0, 12.0f).getTypefacePtr();
    juce::Typeface::clearTypefaceCache();
    EXPECT_EQ(makeAppFont(0, 12.0f).getTypefacePtr().get(), first.get());
    EXPECT_EQ(look.getTypefaceForFont(makeAppFont(0, 30.0f)).get(), first.get());
    EXPECT_NE(makeAppFont(1, 12.0f).getTypefacePtr().get(), first.get());
}

// Start-up makes the two families' typefaces on a worker, their letters loaded, before the first
// text: the look then gives exactly those, and they measure and draw as the font alone does. (A
// suite of its own: no other test of its program has made a typeface of these families before.)
class TypefacesMadeAhead : public LookTypefaces
{
};

TEST_F(TypefacesMadeAhead, AreTheLooksOwnAndDrawAsTheFontAloneDoes)
{
    const auto text = juce::String("AVATAR Wave To, Studio 7: LTA 0.5 dB (x=1/4)");
    for (const auto* language : { "", "hi" })
    {
        std::vector<juce::Typeface::Ptr> made;
        std::thread([&] { made = TessivLookAndFeel::prepareTypefaces(language); }).join();
        ASSERT_EQ(made.size(), 2u);
        for (const int weight : { 0, 1 })
        {
            const auto font = family(weight, language, 17.0f);
            SCOPED_TRACE(font.getTypefaceName());
            ASSERT_NE(made[(std::size_t) weight], nullptr);
            EXPECT_EQ(font.getTypefacePtr().get(), made[(std::size_t) weight].get());
            expectDrawnAsTheFontAloneDraws(font, text);
        }
    }
}

TEST_F(LookTest, TextButtonFaces)
{
    struct Case
    {
        const char* name;
        bool enabled;
        bool down;
        juce::uint32 expected; // over black
    };
    const Case cases[] = {
        { "button-normal", true, false, 0xff787c7c },
        { "button-down", true, true, darker(0xff787c7c, 0.1f) },
        { "button-disabled", false, false, 0xff3c3e3e },
    };
    for (const auto& c : cases)
    {
        auto& button = adopt(std::make_unique<juce::TextButton>(), 100, 30);
        button.setEnabled(c.enabled);
        button.setState(c.down ? juce::Button::buttonDown : juce::Button::buttonNormal);
        EXPECT_TRUE(pixelIs(render(button), 6, 15, c.expected, c.name, 1));
    }
}

TEST_F(LookTest, TextOfAHeldButtonTakesTheOffColourEvenWhenToggledOn)
{
    auto& button = adopt(std::make_unique<juce::TextButton>("WWW"), 120, 60);
    button.setColour(juce::TextButton::buttonColourId, juce::Colours::black);
    button.setColour(juce::TextButton::buttonOnColourId, juce::Colours::black);
    button.setColour(juce::TextButton::textColourOnId, juce::Colour(0xffff0000u));
    button.setColour(juce::TextButton::textColourOffId, juce::Colour(0xff0000ffu));
    button.setToggleState(true, juce::dontSendNotification);

    const auto countPixels = [](const juce::Image& image, auto predicate) {
        int n = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                n += predicate(image.getPixelAt(x, y)) ? 1 : 0;
        return n;
    };
    const auto blue = [](juce::Colour c) { return c.getBlue() > 200 && c.getRed() < 40; };
    const auto red = [](juce::Colour c) { return c.getRed() > 200 && c.getBlue() < 40; };

    button.setState(juce::Button::buttonDown);
    auto image = render(button);
    EXPECT_GT(countPixels(image, blue), 20);
    EXPECT_EQ(countPixels(image, red), 0);

    button.setState(juce::Button::buttonNormal);
    image = render(button);
    EXPECT_GT(countPixels(image, red), 20);
    EXPECT_EQ(countPixels(image, blue), 0);
}

TEST_F(LookTest, IosStyleSwitch)
{
    struct Case
    {
        const char* name;
        int w, h;
        bool on;
        std::vector<std::tuple<int, int, juce::uint32>> probes;
    };
    const Case cases[] = {
        // knob of diameter 16 at x = 22 when on, x = 2 when off
        { "switch-on", 40, 20, true, { { 30, 10, 0xffffffff }, { 8, 10, 0xff65c979 }, { 21, 10, 0xff65c979 } } },
        { "switch-off", 40, 20, false, { { 10, 10, 0xff000000 }, { 32, 10, 0xff787c7c }, { 19, 10, 0xff787c7c } } },
        { "switch-tiny", 3, 3, true, { { 1, 1, 0xff65c979 } } }, // no room for a knob
    };
    for (const auto& c : cases)
    {
        auto& toggle = adopt(std::make_unique<juce::ToggleButton>(), c.w, c.h);
        toggle.setComponentID(iosStyle);
        toggle.setToggleState(c.on, juce::dontSendNotification);
        const auto image = render(toggle);
        for (const auto& [x, y, argb] : c.probes)
            EXPECT_TRUE(pixelIs(image, x, y, argb, c.name, 2));
    }
}

TEST_F(LookTest, ComboBoxFaces)
{
    struct Case
    {
        const char* name;
        const char* id;
        int w, h;
        bool enabled;
        std::vector<std::tuple<int, int, std::function<juce::uint32(juce::ComboBox&)>>> probes;
    };
    const auto button = [](juce::ComboBox& b) {
        return juce::Colours::white.overlaidWith(b.findColour(juce::ComboBox::buttonColourId)).getARGB();
    };
    const auto fixed = [](juce::uint32 c) { return [c](juce::ComboBox&) { return c; }; };
    const Case cases[] = {
        // the background's alpha is replaced: opaque, or half when disabled
        { "combo-standard", "", 100, 30, true,
          { { 20, 15, fixed(0xff000000) }, { 80, 3, button }, { 89, 19, fixed(0xffdddddd) } } },
        { "combo-disabled", "", 100, 30, false,
          { { 20, 15, fixed(0xff7f7f7f) }, { 89, 19, fixed(0xffdddddd) } } },
        // so narrow that the button zone takes nearly all of it
        { "combo-narrow", "", 20, 30, true, { { 10, 3, button } } },
        { "combo-sonvex", "SonvexStyle", 100, 30, true, { { 20, 15, fixed(0xff000000) }, { 84, 12, fixed(0xffdddddd) } } },
        { "combo-cambrel", "CambrelStyle", 100, 30, true, { { 20, 15, fixed(0xff000000) }, { 84, 13, fixed(0xffdddddd) } } },
    };
    for (const auto& c : cases)
    {
        auto& box = adopt(std::make_unique<juce::ComboBox>(), c.w, c.h);
        box.setComponentID(c.id);
        box.setEnabled(c.enabled);
        const auto image = render(box, juce::Colours::white);
        for (const auto& [x, y, colour] : c.probes)
            EXPECT_TRUE(pixelIs(image, x, y, colour(box), c.name, 2));
    }
}

TEST_F(LookTest, PopupMenus)
{
    juce::Image image(juce::Image::ARGB, 100, 40, true);
    {
        juce::Graphics g(image);
        look.drawPopupMenuBackground(g, 100, 40);
    }
    EXPECT_TRUE(pixelIs(image, 50, 20, 0xff424242, "menu-background"));

    juce::Image separator(juce::Image::ARGB, 100, 10, true);
    {
        juce::Graphics g(separator);
        look.drawPopupMenuItem(g, separator.getBounds(), true, true, false, false, false, {}, {}, nullptr, nullptr);
    }
    int row = -1;
    for (int y = 0; y < 10 && row < 0; ++y)
        if (separator.getPixelAt(50, y).getAlpha() > 0)
            row = y;
    ASSERT_GE(row, 0);
    EXPECT_TRUE(pixelIs(separator, 0, row, 0x4cffffff, "menu-separator")) << "the separator spans the whole width";
    EXPECT_TRUE(pixelIs(separator, 99, row, 0x4cffffff, "menu-separator"));
}

TEST_F(LookTest, AlertButtonsAndKeys)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    const auto resultFor = [](juce::AlertWindow& alert, const juce::KeyPress& key) {
        for (auto* child : alert.getChildren())
            if (auto* b = dynamic_cast<juce::TextButton*>(child); b != nullptr && b->isRegisteredForShortcut(key))
                return b->getCommandID();
        return -1;
    };
    const juce::KeyPress enter(juce::KeyPress::returnKey), escape(juce::KeyPress::escapeKey);

    struct Case
    {
        int buttons;
        std::vector<std::pair<juce::KeyPress, int>> keys;
    };
    const Case cases[] = {
        { 1, { { enter, 0 }, { escape, 0 } } },
        { 2, { { enter, 1 }, { escape, 0 } } },
        { 3, { { juce::KeyPress('y'), 1 }, { juce::KeyPress('n'), 2 }, { escape, 0 } } },
    };
    for (const auto& c : cases)
    {
        std::unique_ptr<juce::AlertWindow> alert(
            look.createAlertWindow("Title", "Message", "Yes", "No", "Cancel", juce::MessageBoxIconType::NoIcon,
                                   c.buttons, nullptr));
        EXPECT_EQ(alert->getNumButtons(), c.buttons);
        for (const auto& [key, result] : c.keys)
            EXPECT_EQ(resultFor(*alert, key), result) << c.buttons << " buttons, " << key.getTextDescription();
    }

    // Two buttons whose texts begin with the same letter: only the first gets it as a key.
    std::unique_ptr<juce::AlertWindow> alert(look.createAlertWindow(
        "T", "M", "Save", "skip", "Cancel", juce::MessageBoxIconType::NoIcon, 3, nullptr));
    EXPECT_EQ(resultFor(*alert, juce::KeyPress('s')), 1);
}

TEST_F(LookTest, TheAlertGivesTheFocusFirstToTheButtonThatReturnPresses)
{
    // A key goes first to the focused component, and a focused button takes Return for itself:
    // were "Cancel" the first button JUCE focuses, a real Return would answer "Cancel" whatever
    // the shortcuts say. Both looks that build alerts, with one and with two buttons.
    TESSIV_SKIP_WITHOUT_DISPLAY();
    AlertWindowLookAndFeel pictureLook(nullptr, 54, 47);
    struct Case
    {
        const char* name;
        juce::LookAndFeel& look;
        int buttons;
        juce::String focused;
        int answer;
    };
    const Case cases[] = {
        { "the application's look, two buttons", look, 2, "Continue", 1 },
        { "the application's look, one button", look, 1, "Cancel", 0 },
        { "the picture alerts' look, two buttons", pictureLook, 2, "Continue", 1 },
        { "the picture alerts' look, one button", pictureLook, 1, "Cancel", 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<juce::AlertWindow> alert(c.look.createAlertWindow(
            {}, "All functions will be interrupted", "Cancel", "Continue", {}, juce::MessageBoxIconType::NoIcon,
            c.buttons, nullptr));
        auto traverser = alert->createFocusTraverser();
        auto* first = dynamic_cast<juce::TextButton*>(traverser->getDefaultComponent(alert.get()));
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->getButtonText(), c.focused);
        EXPECT_EQ(first->getCommandID(), c.answer);
        EXPECT_TRUE(first->isRegisteredForShortcut(juce::KeyPress(juce::KeyPress::returnKey)));
    }
}

TEST_F(LookTest, AlertButtonWidthsAndColours)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    struct Case
    {
        const char* text;
        int width;
        std::optional<juce::uint32> face;
    };
    const auto widthsOf = [](juce::LookAndFeel& lf, const std::vector<Case>& cases) {
        juce::AlertWindow alert("T", "M", juce::MessageBoxIconType::NoIcon);
        juce::OwnedArray<juce::TextButton> buttons;
        juce::Array<juce::TextButton*> list;
        for (const auto& c : cases)
            list.add(buttons.add(new juce::TextButton(c.text)));
        const auto widths = lf.getWidthsForTextButtons(alert, list);
        ASSERT_EQ(widths.size(), (int) cases.size()) << "one width per button";
        for (size_t i = 0; i < cases.size(); ++i)
        {
            const auto& c = cases[i];
            EXPECT_EQ(widths[(int) i], c.width) << c.text;
            EXPECT_EQ(buttons[(int) i]->isColourSpecified(juce::TextButton::buttonColourId), c.face.has_value()) << c.text;
            if (c.face)
            {
                EXPECT_EQ(buttons[(int) i]->findColour(juce::TextButton::buttonColourId).getARGB(), *c.face) << c.text;
                EXPECT_EQ(buttons[(int) i]->findColour(juce::TextButton::buttonOnColourId).getARGB(), *c.face) << c.text;
                EXPECT_EQ(buttons[(int) i]->findColour(juce::TextButton::textColourOnId).getARGB(), 0xffffffffu);
            }
        }
    };

    widthsOf(look, { { "DELETE", 112, 0xffcd5e46 },
                     { "Continue", 112, 0xff3d8ae4 },
                     { "LANGUAGE_RESTART_NOW", 112, 0xff3d8ae4 },
                     { "Delete", 112, std::nullopt } });

    AlertWindowLookAndFeel alertLook(nullptr, 54, 47);
    widthsOf(alertLook, { { "Cancel", 172, 0xff5a5a5a },
                          { "Continue", 172, 0xff3d8ae4 },
                          { "Download", 172, 0xff3d8ae4 },
                          { "Dismiss", 350, 0xffff0055 },
                          { "OK", 350, 0xff308fff },
                          { "Try Again", 112, std::nullopt } }); // any other text still gets a width
}

TEST_F(LookTest, AlertWithAPicture)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    auto triangle = std::make_unique<juce::DrawablePath>();
    juce::Path path;
    path.addTriangle(27.0f, 0.0f, 54.0f, 47.0f, 0.0f, 47.0f);
    triangle->setPath(path);
    triangle->setFill(juce::Colour(0xffffdf37u));
    AlertWindowLookAndFeel alertLook(std::move(triangle), 54, 47);

    std::unique_ptr<juce::AlertWindow> alert(alertLook.createAlertWindow(
        "Title", "Message", "Cancel", "Download", {}, juce::MessageBoxIconType::NoIcon, 2, nullptr));

    int buttons = 0;
    const juce::Component* picture = nullptr;
    for (auto* child : alert->getChildren())
    {
        if (auto* b = dynamic_cast<juce::TextButton*>(child))
        {
            ++buttons;
            EXPECT_EQ(b->getWidth(), 172);
            EXPECT_EQ(b->getHeight(), 42);
            EXPECT_EQ(b->getComponentID(), diagnosticsStyle) << "bold 13 pt text";
        }
        else if (child->getWidth() == 54 && child->getHeight() == 47)
        {
            picture = child;
        }
    }
    EXPECT_EQ(buttons, 2);
    ASSERT_NE(picture, nullptr);

    const auto image = alert->createComponentSnapshot(alert->getLocalBounds());
    const auto centre = picture->getBounds().getCentre().translated(0, 8);
    EXPECT_TRUE(pixelIs(image, centre.x, centre.y, 0xffff0055, "alert-picture")) << "the yellow is drawn in red";
    EXPECT_TRUE(pixelIs(image, 3, alert->getHeight() / 2, 0xff232323, "alert-picture"));

}

// The buttons each count of buttons gets, their answers and keys, and where the picture sits for
// the pictures the pages use.
TEST_F(LookTest, AlertButtonsKeysAndPicturePlace)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    struct Button
    {
        const char* text;
        int result;
        bool escape, enter;
        int width;
    };
    struct Case
    {
        int count;
        const char* texts[2];
        std::vector<Button> buttons;
        int iconWidth, iconHeight;
    };
    const Case cases[] = {
        { 1, { "OK", "" }, { { "OK", 1, true, true, 350 } }, 54, 47 },
        { 1, { "Dismiss", "" }, { { "Dismiss", 1, true, true, 350 } }, 43, 41 },
        { 2, { "Cancel", "Continue" }, { { "Cancel", 0, true, false, 172 }, { "Continue", 1, false, true, 172 } }, 54, 47 },
        { 2, { "Cancel", "Download" }, { { "Cancel", 0, true, false, 172 }, { "Download", 1, false, true, 172 } }, 43, 41 },
        { 2, { "ok", "Cancel " }, { { "ok", 0, true, false, 112 }, { "Cancel ", 1, false, true, 112 } }, 54, 47 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.texts[0]) + "/" + c.texts[1]);
        AlertWindowLookAndFeel alertLook(std::make_unique<juce::DrawableRectangle>(), c.iconWidth, c.iconHeight);
        juce::Component page;
        page.setLookAndFeel(&alertLook);
        std::unique_ptr<juce::AlertWindow> alert(alertLook.createAlertWindow(
            {}, "Message", c.texts[0], c.texts[1], {}, juce::MessageBoxIconType::NoIcon, c.count, &page));
        EXPECT_EQ(&alert->getLookAndFeel(), &alertLook);
        std::vector<juce::TextButton*> shown;
        for (auto* child : alert->getChildren())
            if (auto* b = dynamic_cast<juce::TextButton*>(child))
                shown.push_back(b);
        ASSERT_EQ(shown.size(), c.buttons.size());
        for (int i = 0; i < (int) shown.size(); ++i)
        {
            auto* b = shown[(size_t) i];
            const auto& want = c.buttons[(size_t) i];
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->getButtonText(), want.text);
            EXPECT_EQ(b->getCommandID(), want.result) << want.text;
            EXPECT_EQ(b->isRegisteredForShortcut(juce::KeyPress(juce::KeyPress::escapeKey)), want.escape) << want.text;
            EXPECT_EQ(b->isRegisteredForShortcut(juce::KeyPress(juce::KeyPress::returnKey)), want.enter) << want.text;
            EXPECT_EQ(b->getWidth(), want.width) << want.text;
            EXPECT_EQ(b->getHeight(), 42);
        }
        ASSERT_EQ(alert->getNumCustomComponents(), 1);
        const auto* picture = alert->getCustomComponent(0);
        const int w = alert->getWidth(), h = alert->getHeight();
        const int top = std::min(h, 15), band = std::min(h - top, 60);
        EXPECT_EQ(picture->getBounds(), juce::Rectangle<int>((w - c.iconWidth) / 2, top + (band - c.iconHeight) / 2,
                                                             c.iconWidth, c.iconHeight));
        alert.reset();
        page.setLookAndFeel(nullptr);
    }
}

// One picture for every alert of a look: a second alert takes it from the first.
TEST_F(LookTest, AlertPictureMovesToTheNewestAlert)
{
    AlertWindowLookAndFeel alertLook(std::make_unique<juce::DrawableRectangle>(), 54, 47);
    std::unique_ptr<juce::AlertWindow> first(alertLook.createAlertWindow(
        {}, "One", "OK", {}, {}, juce::MessageBoxIconType::NoIcon, 1, nullptr));
    auto* picture = first->getCustomComponent(0);
    std::unique_ptr<juce::AlertWindow> second(alertLook.createAlertWindow(
        {}, "Two", "OK", {}, {}, juce::MessageBoxIconType::NoIcon, 1, nullptr));
    EXPECT_EQ(picture->getParentComponent(), second.get());
    first.reset();
    EXPECT_EQ(picture->getParentComponent(), second.get()) << "closing the first leaves the picture with the second";
}

TEST_F(LookTest, LinearSliders)
{
    {
        auto& slider = adopt(std::make_unique<juce::Slider>(juce::Slider::LinearHorizontal, juce::Slider::NoTextBox), 200, 40);
        slider.setRange(0.0, 1.0);
        slider.setValue(0.5);
        const auto image = render(slider);
        EXPECT_TRUE(pixelIs(image, 40, 20, slider.findColour(juce::Slider::trackColourId).getARGB(), "slider-h", 1));
        EXPECT_TRUE(pixelIs(image, 170, 20, slider.findColour(juce::Slider::backgroundColourId).getARGB(), "slider-h", 1));
        EXPECT_TRUE(pixelIs(image, 100, 20, slider.findColour(juce::Slider::thumbColourId).getARGB(), "slider-h", 1));
    }
    {
        auto& slider = adopt(std::make_unique<juce::Slider>(juce::Slider::LinearVertical, juce::Slider::NoTextBox), 40, 200);
        slider.setRange(0.0, 1.0);
        slider.setValue(0.5);
        const auto image = render(slider);
        // Only the light track on both sides of the thumb, never a value fill.
        EXPECT_TRUE(pixelIs(image, 20, 30, 0xffd3d3d3, "slider-v", 1));
        EXPECT_TRUE(pixelIs(image, 20, 170, 0xffd3d3d3, "slider-v", 1));
        // The thumb sits on the track at the value's height.
        EXPECT_TRUE(pixelIs(image, 20, 100, slider.findColour(juce::Slider::thumbColourId).getARGB(), "slider-v", 1));
    }
}

TEST_F(LookTest, ScrollBars)
{
    auto& bar = adopt(std::make_unique<juce::ScrollBar>(true), 12, 100);
    bar.setColour(juce::ScrollBar::backgroundColourId, juce::Colour(0xff102030u));
    bar.setColour(juce::ScrollBar::thumbColourId, juce::Colour(0xffa0b0c0u));
    bar.setRangeLimits(0.0, 100.0);
    bar.setCurrentRange(0.0, 50.0);
    const auto image = render(bar);
    EXPECT_TRUE(pixelIs(image, 6, 20, 0xffa0b0c0, "scrollbar"));
    EXPECT_TRUE(pixelIs(image, 0, 20, 0xff102030, "scrollbar")) << "the thumb is inset by 1";
    EXPECT_TRUE(pixelIs(image, 6, 90, 0xff102030, "scrollbar"));
}

TEST_F(LookTest, LabelsFillARoundedBackground)
{
    auto& label = adopt(std::make_unique<juce::Label>(), 100, 30);
    label.setColour(juce::Label::backgroundColourId, juce::Colour(0xff336699u));
    const auto image = render(label);
    EXPECT_TRUE(pixelIs(image, 50, 15, 0xff336699, "label"));
    EXPECT_TRUE(pixelIs(image, 0, 0, 0xff000000, "label", 40)) << "corners are rounded";
}

TEST_F(LookTest, WindowTitleBarAndCallOutBoxes)
{
    juce::DocumentWindow window("Tessiv", juce::Colours::black, 0, false);
    juce::Image bar(juce::Image::ARGB, 200, 30, true);
    {
        juce::Graphics g(bar);
        look.drawDocumentWindowTitleBar(window, g, 200, 30, 0, 200, nullptr, true);
    }
    EXPECT_TRUE(pixelIs(bar, 100, 15, 0xff1e1e1e, "title-bar"));

    juce::Component parent, content;
    parent.setSize(400, 400);
    content.setSize(100, 80);
    for (const auto* id : { "", "ColourFilter" })
    {
        juce::CallOutBox box(content, { 150, 150, 20, 20 }, &parent);
        box.setComponentID(id);
        juce::Path outline;
        outline.addRectangle(box.getLocalBounds().reduced(30).toFloat());
        juce::Image cached, image(juce::Image::ARGB, box.getWidth(), box.getHeight(), true);
        {
            juce::Graphics g(image);
            look.drawCallOutBoxBackground(box, g, outline, cached);
        }
        const auto centre = box.getLocalBounds().getCentre();
        if (juce::String(id).isEmpty())
            EXPECT_TRUE(pixelIs(image, centre.x, centre.y, 0xff1e1e1e, "callout"));
        else
            EXPECT_TRUE(pixelIs(image, centre.x, centre.y, 0x00000000, "callout-colour-filter")) << "no background at all";
        EXPECT_FALSE(cached.isNull());
    }
}

TEST_F(LookTest, WindowButtons)
{
    struct Case
    {
        const char* name;
        bool close;
        bool down;
        std::vector<std::tuple<int, int, juce::uint32>> probes; // over black
    };
    const Case cases[] = {
        { "close", true, false, { { 13, 2, 0xff1d1d1d }, { 13, 13, 0xffffffff } } },
        { "close-down", true, true, { { 13, 2, 0xff141414 } } },
        { "minimise", false, false, { { 13, 2, 0xff1d1d1d }, { 13, 16, 0xffffffff }, { 13, 10, 0xff1d1d1d } } },
    };
    for (const auto& c : cases)
    {
        std::unique_ptr<juce::Button> button;
        if (c.close)
            button = std::make_unique<CloseButton>("Quit Tessiv");
        else
            button = std::make_unique<MinimiseButton>("Minimize Tessiv");
        button->setSize(26, 26);
        button->setState(c.down ? juce::Button::buttonDown : juce::Button::buttonNormal);
        const auto image = render(*button);
        for (const auto& [x, y, argb] : c.probes)
            EXPECT_TRUE(pixelIs(image, x, y, argb, c.name, 24));
    }
}

TEST_F(LookTest, TickBoxes)
{
    juce::Component holder;
    holder.setColour(juce::ToggleButton::tickDisabledColourId, juce::Colour(0xff404040u));
    holder.setColour(juce::ToggleButton::tickColourId, juce::Colour(0xff00ff00u));
    for (const bool ticked : { false, true })
    {
        juce::Image image(juce::Image::ARGB, 30, 30, true);
        {
            juce::Graphics g(image);
            look.drawTickBox(g, holder, 0.0f, 0.0f, 30.0f, 30.0f, ticked, true, false, false);
        }
        EXPECT_TRUE(pixelIs(image, 2, 15, 0xff404040, "tick-box")) << "a filled box";
        int green = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x)
                green += image.getPixelAt(x, y).getARGB() == 0xff00ff00u ? 1 : 0;
        EXPECT_EQ(green > 20, ticked);
    }
}

TEST_F(LookTest, AnAlertTakesTheLookOfItsAssociatedComponent)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    juce::LookAndFeel_V4 other;
    juce::Component owner;
    owner.setLookAndFeel(&other);
    {
        std::unique_ptr<juce::AlertWindow> alert(look.createAlertWindow(
            "T", "M", "OK", {}, {}, juce::MessageBoxIconType::NoIcon, 1, &owner));
        EXPECT_EQ(&alert->getLookAndFeel(), &other);
    }
    owner.setLookAndFeel(nullptr);
}

TEST_F(LookTest, ComboBoxMenusOpenOverTheBox)
{
    juce::Component parent;
    parent.setBounds(0, 0, 400, 300);
    juce::ComboBox box;
    parent.addAndMakeVisible(box);
    box.setBounds(50, 100, 180, 32);
    for (int i = 1; i <= 5; ++i)
        box.addItem("Item " + juce::String(i), i);
    box.setSelectedId(4, juce::dontSendNotification);
    juce::Label label;
    label.setSize(150, 27);

    const auto options = look.getOptionsForComboBoxPopupMenu(box, label);
    EXPECT_EQ(options.getTargetComponent(), &box);
    EXPECT_EQ(options.getTargetScreenArea(), box.getScreenBounds().translated(0, -32));
    EXPECT_EQ(options.getItemThatMustBeVisible(), 4);
    EXPECT_EQ(options.getMinimumWidth(), 180);
    EXPECT_EQ(options.getMaximumNumColumns(), 1);
    EXPECT_EQ(options.getStandardItemHeight(), 27);
}

TEST_F(LookTest, VideoConsoleTextEditorOutline)
{
    struct Case
    {
        const char* name;
        bool enabled;
        juce::uint32 expected; // over black
    };
    const Case cases[] = {
        { "editor-outline", true, 0xffff0000 },
        { "editor-outline-disabled", false, 0xff800000 },
    };
    for (const auto& c : cases)
    {
        auto& editor = adopt(std::make_unique<juce::TextEditor>(), 120, 30);
        editor.setComponentID(cambrelStyle);
        editor.setColour(juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
        editor.setColour(juce::TextEditor::outlineColourId, juce::Colour(0xffff0000u));
        editor.setEnabled(c.enabled);
        juce::Image image(juce::Image::ARGB, 120, 30, true);
        {
            juce::Graphics g(image);
            g.fillAll(juce::Colours::black);
            look.drawTextEditorOutline(g, 120, 30, editor);
        }
        EXPECT_TRUE(pixelIs(image, 0, 15, c.expected, c.name, 2));
        EXPECT_TRUE(pixelIs(image, 60, 15, 0xff000000, c.name)) << "an outline only";
    }
}

} // namespace
