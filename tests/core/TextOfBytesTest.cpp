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
