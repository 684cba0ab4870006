// A device's name as a one-line label shows it.
#include "core/DeviceText.h"

#include "support/HostileValues.h"

#include <gtest/gtest.h>

TEST(OneLineText, ControlCharactersAndLineBreaksBecomeSpacesAndTheRestStays)
{
    struct Case
    {
        const char* name;
        juce::String text, shown;
    };
    // Each unwanted character turns into exactly one space, so "\r\n" leaves two spaces and an
    // escape sequence loses only its first character: "a\x1b[2Jb" gives "a [2Jb". The byte
    // literals are split before letters such as b or c because those are hex digits, and "\x85b"
    // would be read as one longer escape.
    const Case cases[] = {
        { "plain", "Studio A", "Studio A" },
        { "empty", {}, {} },
        { "line breaks", "first\nsecond\r\nthird", "first second  third" },
        { "tabs", "\tx\t", " x " },
        { "escape and delete", juce::String("a\x1b[2Jb\x7f"), "a [2Jb " },
        { "C1 controls and the Unicode line and paragraph separators",
          juce::String::fromUTF8("a\xc2\x85" "b\xe2\x80\xa8" "c\xe2\x80\xa9" "d"), "a b c d" },
        { "bidirectional embeddings, overrides and isolates",
          juce::String::fromUTF8("photo\xe2\x80\xae" "gnp.exe \xe2\x80\xaa" "a\xe2\x80\xac" "b\xe2\x81\xa6" "c\xe2\x81\xa9" "d"),
          "photo gnp.exe  a b c d" },
        { "accents, CJK and right-to-left marks stay",
          juce::String::fromUTF8("Caf\xc3\xa9 \xe6\xbc\xa2\xe5\xad\x97 \xe2\x80\x8f"),
          juce::String::fromUTF8("Caf\xc3\xa9 \xe6\xbc\xa2\xe5\xad\x97 \xe2\x80\x8f") },
    };
    for (const auto& c : cases)
        EXPECT_EQ(oneLineText(c.text), c.shown) << c.name;
}

TEST(OneLineText, EveryHostileNameIsOneLineAndALongOneIsCut)
{
    for (const auto& bad : tessiv::test::hostile::texts())
    {
        const auto shown = oneLineText(bad.value);
        EXPECT_TRUE(tessiv::test::hostile::isOneLine(shown)) << bad.name;
        EXPECT_LE(shown.length(), 128) << bad.name;
        // Characters are replaced, not dropped or merged: a name of 5 characters shows 5, and one
        // of 300 shows 128.
        EXPECT_EQ(shown.length(), std::min(bad.value.length(), 128)) << bad.name << ": one character for each";
    }
}

TEST(OneLineText, AValueKeepsItsWholeLengthUnderTheSameRule)
{
    for (const auto& bad : tessiv::test::hostile::texts())
    {
        const auto kept = oneLineValue(bad.value);
        EXPECT_TRUE(tessiv::test::hostile::isOneLine(kept)) << bad.name;
        EXPECT_EQ(kept.length(), bad.value.length()) << bad.name;
        // Since the replacement is one for one, cutting before or after it gives the same first
        // 128 characters.
        EXPECT_EQ(kept.substring(0, 128), oneLineText(bad.value)) << bad.name;
        EXPECT_EQ(oneLineValue(kept), kept) << bad.name << ": the rule a second time changes nothing";
    }
    const juce::String clean("Studio A");
    // Comparing buffer addresses is stricter than comparing text: a string rebuilt with equal
    // characters would fail here, while a juce::String sharing the original's buffer passes.
    EXPECT_EQ(oneLineValue(clean).getCharPointer().getAddress(), clean.getCharPointer().getAddress())
        << "a text the rule leaves alone is not copied";
}
