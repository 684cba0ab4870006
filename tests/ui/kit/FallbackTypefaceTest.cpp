#include "ui/kit/FallbackTypeface.h"
#include "ui/kit/Fonts.h"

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

TEST(FallbackTypeface, AFamilyStyleFontconfigDoesNotHoldGivesNoFace)
{
    EXPECT_EQ(FallbackTypeface::installedFace("No Such Family Anywhere", "Regular"), nullptr);
    EXPECT_EQ(FallbackTypeface::installedFace(appFontFamilyName(0, ""), "Italic"), nullptr);
}

} // namespace
