#include "library/SettingsFile.h"
#include "core/XmlText.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class SettingsFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = juce::File::createTempFile("settingsfile");
        ASSERT_TRUE(folder.createDirectory());
    }
    void TearDown() override { folder.deleteRecursively(); }

    juce::File folder;
};

// Whatever bytes the file holds, loading gives a result and never loses them.
TEST_F(SettingsFileTest, MangledFilesNeverCrashAndAreKept)
{
    const juce::String valid = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PROPERTIES>\r\n"
                               "  <VALUE name=\"BravixPort\" val=\"1234\"/>\r\n"
                               "  <VALUE name=\"LocalContentsPath\" val=\"/home/u/R&amp;D\"/>\r\n"
                               "  <VALUE name=\"\" val=\"nameless\"/>\r\n"
                               "  <VALUE name=\"Nested\"><inner a=\"1\"/></VALUE>\r\n"
                               "</PROPERTIES>\r\n";
    const auto validBytes = valid.toStdString();
    juce::Random random(20261213);

    for (int round = 0; round < 300; ++round)
    {
        std::string bytes = validBytes;
        const int edits = 1 + random.nextInt(8);
        for (int e = 0; e < edits; ++e)
        {
            const auto at = (size_t) random.nextInt((int) bytes.size());
            switch (random.nextInt(3))
            {
                case 0: bytes[at] = (char) random.nextInt(256); break;
                case 1: bytes.erase(at, (size_t) random.nextInt(20)); break;
                default: bytes.insert(at, 1, (char) random.nextInt(256)); break;
            }
            if (bytes.empty())
                bytes = "<";
        }

        const auto file = folder.getChildFile("Tessiv.settings");
        folder.deleteRecursively();
        ASSERT_TRUE(folder.createDirectory());
        ASSERT_TRUE(file.replaceWithData(bytes.data(), bytes.size()));

        SettingsFile settings(file);
        const auto result = settings.load();
        if (result == SettingsFile::LoadResult::Loaded)
        {
            EXPECT_TRUE(file.existsAsFile());
            EXPECT_FALSE(settings.getAllProperties().containsKey({})) << "nameless values are skipped";
        }
        else
        {
            ASSERT_EQ(result, SettingsFile::LoadResult::Damaged) << round;
            juce::MemoryBlock kept;
            ASSERT_TRUE(settings.getDamagedCopy().loadFileAsData(kept));
            EXPECT_EQ(std::string((const char*) kept.getData(), kept.getSize()), bytes) << round;
            EXPECT_EQ(settings.getAllProperties().size(), 0);
        }
    }
}

// A processing instruction inside the properties, with text after it, is damage: JUCE's parser
// never ended on it, and the application hung at its start. One before them is read as usual.
// So is a file nesting deeper than any settings file does: the parser, and the destructor of what
// it builds, go down a call per element, and fifty thousand open elements ran out of stack; what
// opens no element (a comment, CDATA, a '>' inside quotes, "/>") counts for nothing.
TEST_F(SettingsFileTest, AnInstructionInsideThePropertiesOrNestingPastTheStackIsDamage)
{
    const auto nested = [](int levels) {
        return juce::String::repeatedString("<x>", levels) + juce::String::repeatedString("</x>", levels);
    };
    const juce::String a = "<VALUE name=\"a\" val=\"1\"/>";
    struct Case
    {
        const char* what;
        juce::String text;
        SettingsFile::LoadResult result;
    };
    const Case cases[] = {
        { "inside, text after it", "<PROPERTIES><?x?>\n text" + a + "</PROPERTIES>", SettingsFile::LoadResult::Damaged },
        { "inside a value", "<PROPERTIES><VALUE name=\"a\" val=\"1\"><?x?>1</VALUE></PROPERTIES>",
          SettingsFile::LoadResult::Damaged },
        { "before the root", "<?xml version=\"1.0\"?><?style x?>\n<PROPERTIES>" + a + "</PROPERTIES>",
          SettingsFile::LoadResult::Loaded },
        { "a value nested as deep as the limit",
          "<PROPERTIES>" + a + "<VALUE name=\"b\">" + nested(maxXmlNesting - 2) + "</VALUE></PROPERTIES>",
          SettingsFile::LoadResult::Loaded },
        { "one level deeper", "<PROPERTIES>" + a + "<VALUE name=\"b\">" + nested(maxXmlNesting - 1) + "</VALUE></PROPERTIES>",
          SettingsFile::LoadResult::Damaged },
        { "fifty thousand open elements", "<PROPERTIES>" + a + juce::String::repeatedString("<x>", 50000),
          SettingsFile::LoadResult::Damaged },
        { "what opens nothing",
          "<!DOCTYPE p><PROPERTIES>" + juce::String::repeatedString("<!-- <x> --><![CDATA[<x>]]><x/><x q='>' r=\">\"/>", 1000)
              + a + "</PROPERTIES>",
          SettingsFile::LoadResult::Loaded },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto file = folder.getChildFile("Tessiv.settings");
        folder.deleteRecursively();
        ASSERT_TRUE(folder.createDirectory());
        ASSERT_TRUE(file.replaceWithData(c.text.toRawUTF8(), c.text.getNumBytesAsUTF8()));
        SettingsFile settings(file);
        ASSERT_EQ(settings.load(), c.result);
        if (c.result == SettingsFile::LoadResult::Loaded)
            EXPECT_EQ(settings.getValue("a"), "1");
        else
            EXPECT_EQ(settings.getDamagedCopy().loadFileAsString(), c.text);
    }
}

TEST_F(SettingsFileTest, ADamagedFileThatCannotBeMovedIsNeverWrittenOver)
{
    // A name so long that no longer name can be made beside it: the file cannot be moved aside.
    const auto file = folder.getChildFile(juce::String::repeatedString("s", 241) + ".settings");
    {
        juce::FileOutputStream out(file); // (replaceWithText would need a longer temporary name)
        ASSERT_TRUE(out.openedOk());
        out.writeText("not settings", false, false, nullptr);
    }

    SettingsFile settings(file);
    EXPECT_EQ(settings.load(), SettingsFile::LoadResult::DamagedKept);
    settings.setValue("BravixPort", 1234);
    EXPECT_FALSE(settings.save());
    EXPECT_EQ(file.loadFileAsString(), "not settings");
    EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1);
}

TEST_F(SettingsFileTest, ReadsValuesAnOlderWriterKeptAsElements)
{
    const auto file = folder.getChildFile("Tessiv.settings");
    ASSERT_TRUE(file.replaceWithText("<PROPERTIES><VALUE name=\"Mix\"><mix level=\"3\"/></VALUE>"
                                     "<VALUE name=\"Port\" val=\"99\"/></PROPERTIES>"));
    SettingsFile settings(file);
    ASSERT_EQ(settings.load(), SettingsFile::LoadResult::Loaded);
    EXPECT_EQ(settings.getValue("Mix"), "<mix level=\"3\"/>");
    EXPECT_EQ(settings.getValue("Port"), "99");
    EXPECT_EQ(settings.getValue("port", "none"), "none") << "keys are case-sensitive";

    // Written back, every value is an attribute.
    settings.setValue("Port", 100);
    ASSERT_TRUE(settings.save());
    const auto xml = juce::parseXML(file);
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getChildByAttribute("name", "Mix")->getStringAttribute("val"), "<mix level=\"3\"/>");
    EXPECT_EQ(xml->getChildByAttribute("name", "Port")->getStringAttribute("val"), "100");

    // An element after text inside such a value: JUCE's single-line writer read address zero on
    // it. It is still taken, as XML with the same elements and text.
    const juce::String mixed = "<mix>level<a><b/></a>text<c x=\"1\"/></mix>";
    ASSERT_TRUE(file.replaceWithText("<PROPERTIES><VALUE name=\"Mixed\">" + mixed + "</VALUE></PROPERTIES>"));
    SettingsFile withText(file);
    ASSERT_EQ(withText.load(), SettingsFile::LoadResult::Loaded);
    const auto read = juce::parseXML(withText.getValue("Mixed"));
    ASSERT_NE(read, nullptr) << withText.getValue("Mixed");
    EXPECT_TRUE(read->isEquivalentTo(juce::parseXML(mixed).get(), false)) << withText.getValue("Mixed");
}

} // namespace
