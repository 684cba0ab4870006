#include "ui/kit/FallbackTypeface.h"
#include "ui/kit/Fonts.h"

#include "support/PixelProbe.h"

#include <gtest/gtest.h>

#include <cstddef>

extern "C" const unsigned char tessivCambrelFontRegular[];
extern "C" const unsigned char tessivCambrelFontRegularEnd[];

namespace {

// Letters of Latin text with kerning pairs in both orders, digits, punctuation, a space, and
// Chinese letters the CJK families have.
const juce::String letters = juce::String::fromUTF8("AVATAR Wave To, LTA 0.5 dB; yT\"rf(j)\xe6\xbc\x94\xe5\x87\xba");

juce::Typeface::Ptr systemFace(const juce::String& family, const juce::String& style)
{
    return juce::Typeface::createSystemTypefaceFor(juce::Font(family, style, 10.0f));
}

// One typeface drawing each letter and pair of `letters` as the other does: the same outline,
// the same advance, the same width of every pair.
void expectSameLetters(juce::Typeface& read, juce::Typeface& expected)
{
    for (int i = 0; i < letters.length(); ++i)
    {
        const auto a = letters[i];
        SCOPED_TRACE(testing::Message() << "U+" << juce::String::toHexString((int) a));
        juce::Path ours, theirs;
        read.getOutlineForGlyph((int) a, ours);
        expected.getOutlineForGlyph((int) a, theirs);
        EXPECT_TRUE(ours == theirs);
        EXPECT_EQ(read.getStringWidth(juce::String::charToString(a)),
                  expected.getStringWidth(juce::String::charToString(a)));
        for (int j = 0; j < letters.length(); ++j)
        {
            const auto pair = juce::String::charToString(a) + juce::String::charToString(letters[j]);
            EXPECT_EQ(read.getStringWidth(pair), expected.getStringWidth(pair)) << pair;
        }
    }
}

struct FaceCase
{
    const char* what;
    std::function<juce::Typeface::Ptr()> own;
    std::function<std::unique_ptr<FreeTypeGlyphs>()> face;
};

// Letters read from the font's face with FreeType are the letters the own typeface gives:
// outlines (cubic ones of the CJK families, quadratic ones of a TrueType font), advances and
// the kerning of each pair taken.
TEST(FallbackTypeface, LettersReadFromTheFontsFaceAreThoseOfItsOwnTypeface)
{
    const auto cambrelSize = (std::size_t) (tessivCambrelFontRegularEnd - tessivCambrelFontRegular);
    const FaceCase cases[] = {
        { "the regular CJK family", [] { return systemFace(appFontFamilyName(0, ""), "Regular"); },
          [] { return FallbackTypeface::installedFace(appFontFamilyName(0, ""), "Regular"); } },
        { "the bold CJK family", [] { return systemFace(appFontFamilyName(1, ""), "Regular"); },
          [] { return FallbackTypeface::installedFace(appFontFamilyName(1, ""), "Regular"); } },
        { "the regular Hindi family", [] { return systemFace(appFontFamilyName(0, "hi"), "Regular"); },
          [] { return FallbackTypeface::installedFace(appFontFamilyName(0, "hi"), "Regular"); } },
        { "a TrueType system font", [] { return systemFace("DejaVu Sans", "Book"); },
          [] { return FallbackTypeface::installedFace("DejaVu Sans", "Book"); } },
        { "the video console's font in memory",
          [=] { return juce::Typeface::createSystemTypefaceFor(tessivCambrelFontRegular, cambrelSize); },
          [=] { return FreeTypeGlyphs::ofData(tessivCambrelFontRegular, cambrelSize); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto face = c.face();
        ASSERT_NE(face, nullptr) << "no face to read";
        juce::Typeface::Ptr read = new FallbackTypeface(c.own(), {}, {}, std::move(face));
        juce::Typeface::Ptr throughOwn = new FallbackTypeface(c.own(), {});
        expectSameLetters(*read, *throughOwn);
    }
}

// A face that is not the own typeface's font (another family, another weight) is not read:
// the letters are the own typeface's.
TEST(FallbackTypeface, AFaceOfAnotherFontIsNotRead)
{
    const auto regular = appFontFamilyName(0, "");
    const std::pair<const char*, std::function<std::unique_ptr<FreeTypeGlyphs>()>> others[] = {
        { "another family", [] { return FallbackTypeface::installedFace("DejaVu Sans", "Book"); } },
        { "the bold weight", [] { return FallbackTypeface::installedFace(appFontFamilyName(1, ""), "Regular"); } },
    };
    for (const auto& [what, face] : others)
    {
        SCOPED_TRACE(what);
        auto other = face();
        ASSERT_NE(other, nullptr);
        juce::Typeface::Ptr read = new FallbackTypeface(systemFace(regular, "Regular"), {}, {}, std::move(other));
        juce::Typeface::Ptr throughOwn = new FallbackTypeface(systemFace(regular, "Regular"), {});
        expectSameLetters(*read, *throughOwn);
    }
}

// Names of a show folder holding emoji, drawn in the application's font and in the video
// console's: a letter beyond the Basic Multilingual Plane comes whole from the font that has it,
// and the marks of an emoji sequence (a variation selector, a joiner) that no font draws are drawn
// as nothing: each name looks as it does without them, with no box.
TEST(FallbackTypeface, EmojiInANameAreDrawnWholeAndTheirMarksAsNothing)
{
    const auto cambrelSize = (std::size_t) (tessivCambrelFontRegularEnd - tessivCambrelFontRegular);
    const std::pair<const char*, juce::Typeface::Ptr> typefaces[] = {
        { "the application's font", new FallbackTypeface(systemFace(appFontFamilyName(0, ""), "Regular"),
                                                         &FallbackTypeface::installedFamilyFor) },
        { "the video console's font",
          new FallbackTypeface(juce::Typeface::createSystemTypefaceFor(tessivCambrelFontRegular, cambrelSize),
                               &FallbackTypeface::installedFamilyFor) },
    };
    struct Name
    {
        const char* withMarks;
        const char* without;
    };
    const Name names[] = {
        { "\xf0\x9f\x8e\xac\xef\xb8\x8f Take 1", "\xf0\x9f\x8e\xac Take 1" },         // clapper board, VS16
        { "Party \xf0\x9f\x8e\x89\xef\xb8\x8f", "Party \xf0\x9f\x8e\x89" },           // party popper, VS16
        { "Love \xe2\x9d\xa4\xef\xb8\x8f", "Love \xe2\x9d\xa4" },                       // heart, VS16
        { "\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x8e\xa4 Mic", "\xf0\x9f\x91\xa8\xf0\x9f\x8e\xa4 Mic" }, // man, ZWJ, mic
    };
    const auto picture = [](juce::Typeface::Ptr typeface, const juce::String& text) {
        juce::Image image(juce::Image::RGB, 300, 40, true);
        juce::Graphics g(image);
        g.setColour(juce::Colours::white);
        g.setFont(juce::Font(typeface).withHeight(24.0f));
        g.drawText(text, 4, 0, 292, 40, juce::Justification::centredLeft, false);
        return image;
    };
    for (const auto& [what, typeface] : typefaces)
        for (const auto& name : names)
        {
            const auto text = juce::String::fromUTF8(name.withMarks);
            SCOPED_TRACE(testing::Message() << what << ", " << text);
            const auto shown = picture(typeface, text), plain = picture(typeface, juce::String::fromUTF8(name.without));
            EXPECT_EQ(tessiv::test::differingPixels(shown, plain, 0), 0) << "a mark is drawn";
            // Each letter beyond the plane is a glyph of its own, not the missing box.
            juce::Path box;
            typeface->getOutlineForGlyph(0x10FFFD, box);
            for (auto p = text.getCharPointer(); ! p.isEmpty();)
                if (const auto c = p.getAndAdvance(); c > 0xFFFF)
                {
                    juce::Path outline;
                    typeface->getOutlineForGlyph((int) c, outline);
                    EXPECT_FALSE(outline.isEmpty() || outline == box)
                        << "U+" << juce::String::toHexString((int) c) << " (fonts-symbola has what Noto lacks)";
                }
        }
}

TEST(FallbackTypeface, AFamilyStyleFontconfigDoesNotHoldGivesNoFace)
{
    EXPECT_EQ(FallbackTypeface::installedFace("No Such Family Anywhere", "Regular"), nullptr);
    EXPECT_EQ(FallbackTypeface::installedFace(appFontFamilyName(0, ""), "Italic"), nullptr);
}

} // namespace
