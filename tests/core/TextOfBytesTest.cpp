// Bytes from outside made text: UTF-8 where they are, Latin-1 byte by byte where they are not.
#include "core/TextOfBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A lead byte at the very end made JUCE step over the terminator when the text was walked (a
// digest file or a manifest cut short in the middle of a character, a volume's show file); the
// walk now meets exactly the characters the bytes hold.
TEST(TextOfBytes, ValidUtf8IsKeptAndAnythingElseIsTakenByteByByte)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        std::vector<juce::juce_wchar> characters;
    };
    const Case cases[] {
        { "ascii", "ab1", { 'a', 'b', '1' } },
        { "two- and three-byte characters", "\xc3\xa9\xe2\x82\xac", { 0xE9, 0x20AC } },
        { "a lead byte at the end", "ab\xf0", { 'a', 'b', 0xF0 } },
        { "a three-byte character cut short", "x\xe2\x82", { 'x', 0xE2, 0x82 } },
        { "a stray continuation byte", "\x80z", { 0x80, 'z' } },
        { "bytes that are never UTF-8", "\xff\xfe", { 0xFF, 0xFE } },
        { "an overlong '.'", "a\xc0\xae", { 'a', 0xC0, 0xAE } },
        { "nothing", "", {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto text = textOfBytes(c.bytes.data(), c.bytes.size());
        std::vector<juce::juce_wchar> walked;
        for (auto p = text.getCharPointer(); ! p.isEmpty();)
            walked.push_back(p.getAndAdvance());
        EXPECT_EQ(walked, c.characters);
        EXPECT_TRUE(juce::CharPointer_UTF8::isValidString(text.toRawUTF8(), (int) text.getNumBytesAsUTF8()));
    }
}

// A path is only a path when JUCE gives back the same bytes: a file named otherwise could not be
// opened again.
TEST(PathOfBytes, OnlyBytesThatComeBackAsTheyWereNameAFile)
{
    EXPECT_EQ(pathOfBytes("/media/user/NO NAME"), juce::String("/media/user/NO NAME"));
    EXPECT_EQ(pathOfBytes("/media/user/caf\xc3\xa9"), juce::String::fromUTF8("/media/user/caf\xc3\xa9"));
    for (const std::string& bytes : { std::string("/media/user/CONS\xe9"), std::string("/a/\xff\xfe"),
                                      std::string("/a/\xe2\x82"), std::string("/a\0b", 4), std::string() })
        EXPECT_FALSE(pathOfBytes(bytes).has_value()) << juce::String::toHexString(bytes.data(), (int) bytes.size());
}

// UTF-8 as RFC 3629 has it. JUCE's own check passes overlong forms, surrogates and lead bytes
// past U+10FFFF's, and its strings then count such a character as fewer bytes than it holds.
TEST(IsValidUtf8, TakesOnlyTheShortestFormOfEachCharacter)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        bool valid;
    };
    const Case cases[] = {
        { "ascii", "name.mp4", true },
        { "two, three and four bytes", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xa5", true },
        { "the highest character", "\xf4\x8f\xbf\xbf", true },
        { "the end at a zero byte", std::string("ok\0\xff", 4), true },
        { "nothing", "", true },
        { "overlong '.' (C0 AE)", "a\xc0\xae", false },
        { "overlong 'a' (C1 A1)", "\xc1\xa1", false },
        { "overlong in three bytes", "\xe0\x80\xae", false },
        { "overlong in four bytes", "\xf0\x80\x80\xae", false },
        { "a surrogate", "\xed\xa0\x80", false },
        { "past U+10FFFF", "\xf4\x90\x80\x80", false },
        { "lead byte F5", "\xf5\x80\x80\x80", false },
        { "a stray continuation byte", "\x80", false },
        { "cut short", "\xe2\x82", false },
        { "a continuation byte missing", "\xe2\x28\xa1", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(isValidUtf8(c.bytes.data(), (int) c.bytes.size()), c.valid) << c.name;
    // Counted bytes end the check as a zero byte does.
    EXPECT_TRUE(isValidUtf8("ab\xc3\xa9", 2));
    EXPECT_FALSE(isValidUtf8("ab\xc3\xa9", 3)) << "a character cut by the count";
}
