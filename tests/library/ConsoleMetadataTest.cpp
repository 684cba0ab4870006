#include "library/ConsoleMetadata.h"
#include "support/AudioFixtures.h"

#include <gtest/gtest.h>

using tessiv::test::TemporaryFolder;

namespace {

struct NameCase
{
    const char* what;
    const char* nameElement;
    bool written;
    const char* nameAfter; // what a scan reads afterwards
};

juce::String metaXml(const char* nameElement)
{
    return juce::String("<cereal><value0>") + nameElement + "<colour>3</colour></value0></cereal>";
}

} // namespace

// A rename reported as done is the name the next scan reads; a name the library cannot replace
// whole is left as it was and the rename reports nothing written.
TEST(ConsoleMetadata, ARenameReportedAsWrittenIsTheNameReadBack)
{
    const NameCase cases[] = {
        { "plain text", "<name>Old</name>", true, "New" },
        { "CDATA, then text", "<name><![CDATA[Old]]> take 2</name>", true, "New" },
        { "text, a comment, text", "<name>Old<!-- x --> take 2</name>", true, "New" },
        { "an element inside", "<name>Old<i>take 2</i></name>", false, "Oldtake 2" },
        { "empty", "<name/>", false, "" },
        { "unchanged", "<name>New</name>", false, "New" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        TemporaryFolder folder;
        const juce::File file = folder / consoleMetadataFileName;
        ASSERT_TRUE(file.replaceWithText(metaXml(c.nameElement)));
        EXPECT_EQ(writeConsoleMetadataName(file, "New"), c.written);
        const auto meta = readConsoleMetadata(file);
        ASSERT_TRUE(meta.has_value());
        EXPECT_EQ(meta->name.value_or("(none)"), juce::String(c.nameAfter));
        EXPECT_EQ(meta->colour.value_or("(none)"), "3") << "the colour beside it is kept";
    }
}

// A Meta.xml whose bytes are not UTF-8 text, that holds a processing instruction inside its
// elements, or that nests deeper than any does, is not one: nothing is read from it and nothing
// written to it. (JUCE's parser read a broken sequence at the end of a tag name past the end of
// its text, never ended on such an instruction when text followed it, and ran out of stack on
// fifty thousand open elements.)
TEST(ConsoleMetadata, AFileThatIsNotUtf8TextOrThatTheParserCannotTakeIsLeftAlone)
{
    std::string deep = "<cereal><value0><name>Old</name>";
    for (int i = 0; i < 50000; ++i)
        deep += "<a>";
    const std::string cases[] = {
        "<cereal><value0><name>Old</name><colour>3</colour></curo\xff\xff\xff\xff"
        "lo\x03"
        "1>2</colour></></cereal>",
        "<cereal><value0><name>Old\xc3</name></value0></cereal>",
        std::string("<cereal><value0><name>Old\0</name></value0></cereal>", 51),
        "<cereal><value0><?x?>\n\tname><name>Old</name></value0></cereal>",
        deep,
    };
    for (const auto& bytes : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(bytes.substr(0, 80)));
        TemporaryFolder folder;
        const juce::File file = folder / consoleMetadataFileName;
        ASSERT_TRUE(file.replaceWithData(bytes.data(), bytes.size()));
        EXPECT_FALSE(readConsoleMetadata(file).has_value());
        EXPECT_FALSE(writeConsoleMetadataName(file, "New"));
        EXPECT_FALSE(writeConsoleMetadataColour(file, 7));
        juce::MemoryBlock after;
        ASSERT_TRUE(file.loadFileAsData(after));
        EXPECT_EQ(std::string(static_cast<const char*>(after.getData()), after.getSize()), bytes);
    }
}

// A stored colour is compared as atoi reads it; one past int reads as 0, so a new colour is
// written over it (atoi's result there was undefined, and on this machine matched colour 5).
TEST(ConsoleMetadata, AColourIsWrittenOnlyWhenTheStoredNumberDiffers)
{
    struct Case
    {
        const char* stored;
        int colour;
        bool written;
    };
    for (const auto& c : { Case { "5", 5, false }, Case { " 5x", 5, false }, Case { "4294967301", 5, true },
                           Case { "4294967301", 0, false }, Case { "2147483647", 2147483647, false } })
    {
        SCOPED_TRACE(c.stored);
        TemporaryFolder folder;
        const juce::File file = folder / consoleMetadataFileName;
        ASSERT_TRUE(file.replaceWithText(juce::String("<cereal><value0><name>N</name><colour>") + c.stored
                                         + "</colour></value0></cereal>"));
        EXPECT_EQ(writeConsoleMetadataColour(file, c.colour), c.written);
        EXPECT_EQ(readConsoleMetadata(file)->colour.value_or("(none)"), c.written ? juce::String(c.colour) : juce::String(c.stored));
    }
}
