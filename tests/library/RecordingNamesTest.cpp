#include "library/LibraryRig.h"
#include "support/RecordingVolumes.h"
#include "support/Tools.h"

#include "audio/export/AudioExporter.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace tessiv::test;

namespace {

juce::String jqOutput(const juce::String& filter, const juce::File& file)
{
    int code = -1;
    const auto out = runTool({ findTool("jq"), "-c", filter, file.getFullPathName() }, &code);
    return code == 0 ? out.trim() : juce::String("<failed>");
}

class RecordingNamesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int i = 1; i <= 3; ++i)
            rig.times.set(volume.addWav("REC" + juce::String(i) + ".WAV", 480 * i, 48000, 16).getFullPathName(),
                          1000 * i);
        ASSERT_EQ(rig.scan(volume.folder(), "42:6"), 3); // Latest: REC3 REC2 REC1
        namesFile = rig.library->GetRecordingNamesFile();
    }

    std::string keyOf(int index) { return rig.library->GetRecording(index).key; }

    TemporaryFolder temporary;
    RecorderVolume volume { temporary / "volume" };
    LibraryRig rig;
    juce::File namesFile;
};

TEST_F(RecordingNamesTest, NamesColoursAndMarksAreWrittenAsThreeArraysAndComeBackAfterARescan)
{
    EXPECT_EQ(namesFile.getParentDirectory(), rig.settings.get());
    EXPECT_EQ(namesFile.getFileName(), "Tessiv Recording Names.settings");

    rig.select(1);
    rig.library->SelectedName.set(juce::String::fromUTF8("Interview \xc3\xa9t\xc3\xa9"));
    rig.library->SelectedColour.set(9);
    rig.library->MarkExported(rig.library->GetRecording(0));

    EXPECT_EQ(jqOutput("keys_unsorted", namesFile), "[\"table\",\"colours\",\"exported\"]");
    EXPECT_EQ(jqOutput(".table | map(.value)", namesFile), juce::String::fromUTF8("[\"Interview \xc3\xa9t\xc3\xa9\"]"));
    EXPECT_TRUE(jqHolds(namesFile, ".colours == [{\"key\": \"" + juce::String(keyOf(1)) + "\", \"value\": 9}]"));
    EXPECT_TRUE(jqHolds(namesFile, ".exported == [\"" + juce::String(keyOf(0)) + "\"]"));
    juce::StringArray lines;
    lines.addLines(namesFile.loadFileAsString());
    EXPECT_TRUE(lines[1].startsWith("    \"table\"")) << "four spaces of indentation: " << lines[1];
    EXPECT_EQ(rig.library->NewCount.get(), 2);

    // The keys are rebuilt from the same file, date, length and device: the names come back.
    ASSERT_EQ(rig.rescan(), 3);
    EXPECT_EQ(rig.library->GetName(rig.library->GetRecording(1)), juce::String::fromUTF8("Interview \xc3\xa9t\xc3\xa9"));
    EXPECT_EQ(rig.library->GetColour(rig.library->GetRecording(1)), 9);
    EXPECT_EQ(rig.library->NewCount.get(), 2);

    // Another device key makes other keys: the same files are new there.
    ASSERT_EQ(rig.scan(volume.folder(), "43:6"), 3);
    EXPECT_EQ(rig.library->GetName(rig.library->GetRecording(1)), "REC2");
    EXPECT_EQ(rig.library->NewCount.get(), 3);
}

TEST_F(RecordingNamesTest, TheOnlyTickedRecordTakesANewNameAndSeveralNeverDo)
{
    rig.library->TickedIndexes = { 1 };
    rig.select(-2);
    rig.library->SelectedName.set("Typed");
    EXPECT_EQ(rig.library->GetName(rig.library->GetRecording(1)), "Typed");
    EXPECT_TRUE(jqHolds(namesFile, ".table == [{\"key\": \"" + juce::String(keyOf(1)) + "\", \"value\": \"Typed\"}]"));

    rig.library->TickedIndexes = { 0, 2 };
    rig.select(-2);
    rig.library->SelectedName.set("Both");
    EXPECT_EQ(rig.library->GetName(rig.library->GetRecording(0)), "REC3");
    EXPECT_EQ(rig.library->GetName(rig.library->GetRecording(2)), "REC1");
    EXPECT_TRUE(jqHolds(namesFile, ".table | length == 1"));
}

TEST_F(RecordingNamesTest, EditsThatChangeNothingLeaveTheFileAlone)
{
    rig.select(0);
    rig.library->SelectedName.set("Take one");
    ASSERT_TRUE(namesFile.existsAsFile());
    ASSERT_TRUE(namesFile.deleteFile());

    rig.library->SelectedName.set(""); // an empty name is never stored
    rig.library->SelectedColour.set(rig.library->GetColour(rig.library->GetRecording(0)));
    EXPECT_FALSE(namesFile.exists());
    EXPECT_EQ(rig.library->GetName(rig.library->GetRecording(0)), "Take one");

    rig.library->MarkExported(rig.library->GetRecording(2));
    const auto once = namesFile.loadFileAsString();
    rig.library->MarkExported(rig.library->GetRecording(2));
    EXPECT_EQ(namesFile.loadFileAsString(), once);
    EXPECT_TRUE(jqHolds(namesFile, ".exported | length == 1"));
    EXPECT_EQ(rig.library->NewCount.get(), 2);
}

TEST_F(RecordingNamesTest, UnreadableNamesFilesGiveEmptyTables)
{
    rig.select(0);
    rig.library->SelectedName.set("Kept");
    rig.select(-1); // nothing current: a rescan stores nothing by itself
    const auto key = juce::String(keyOf(0)).replace("\"", "\\\"");
    struct Case
    {
        const char* what;
        juce::String text;
        const char* name; // the first record's name after a rescan
        int newCount;
    };
    const Case cases[] = {
        { "complete", "{\"table\":[{\"key\":\"" + key + "\",\"value\":\"Kept\"}],\"colours\":[],\"exported\":[\"" + key + "\"]}",
          "Kept", 2 },
        { "first of two keys wins",
          "{\"table\":[{\"key\":\"" + key + "\",\"value\":\"First\"},{\"key\":\"" + key
              + "\",\"value\":\"Second\"}],\"colours\":[],\"exported\":[]}",
          "First", 3 },
        { "members in another order", "{\"exported\":[],\"colours\":[],\"table\":[{\"key\":\"" + key + "\",\"value\":\"Moved\"}]}",
          "Moved", 3 },
        { "colours missing", "{\"table\":[{\"key\":\"" + key + "\",\"value\":\"Lost\"}],\"exported\":[\"" + key + "\"]}",
          "REC3", 3 },
        { "a colour of the wrong type",
          "{\"table\":[{\"key\":\"" + key + "\",\"value\":\"Lost\"}],\"colours\":[{\"key\":\"a\",\"value\":\"red\"}],\"exported\":[]}",
          "REC3", 3 },
        { "not JSON", "{\"table\": [", "REC3", 3 },
        // The parser goes down a call per level: this deep, it ran out of stack.
        { "nested a million deep", juce::String::repeatedString("[", 1000000), "REC3", 3 },
        // Once a crash in the parser's conversion of the number, which it took for one in range.
        { "a colour with hundreds of zeros before its first digit",
          "{\"table\":[{\"key\":\"" + key + "\",\"value\":\"Lost\"}],\"colours\":[{\"key\":\"" + key
              + "\",\"value\":0." + juce::String::repeatedString("0", 350) + "5}],\"exported\":[]}",
          "REC3", 3 },
        { "empty", "", "REC3", 3 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(namesFile.replaceWithText(c.text));
        ASSERT_EQ(rig.rescan(), 3);
        EXPECT_EQ(rig.library->GetName(rig.library->GetRecording(0)), c.name);
        EXPECT_EQ(rig.library->NewCount.get(), c.newCount);
    }
}

TEST_F(RecordingNamesTest, ADamagedFileIsKeptAsideBeforeTheNextSave)
{
    const juce::String damaged = "{\"table\": [{\"key\": \"half a file";
    ASSERT_TRUE(namesFile.replaceWithText(damaged));
    ASSERT_EQ(rig.rescan(), 3);
    EXPECT_EQ(namesFile.loadFileAsString(), damaged) << "reading never touches the file";

    rig.select(0);
    rig.library->SelectedName.set("New name");
    EXPECT_TRUE(jqHolds(namesFile, ".table[0].value == \"New name\""));
    const auto aside = rig.library->GetDamagedNamesCopy();
    ASSERT_TRUE(aside.existsAsFile());
    EXPECT_EQ(aside.getParentDirectory(), namesFile.getParentDirectory());
    EXPECT_EQ(aside.loadFileAsString(), damaged);
}

TEST_F(RecordingNamesTest, SavesReplaceTheFileInsteadOfWritingIntoIt)
{
    rig.select(0);
    rig.library->SelectedName.set("First");
    // Another name for the same file sees only what the file held when it was linked.
    const auto link = temporary / "names-link";
    ASSERT_EQ(::link(namesFile.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8()), 0);
    const auto before = link.loadFileAsString();
    rig.library->SelectedName.set("Second");
    EXPECT_TRUE(jqHolds(namesFile, ".table[0].value == \"Second\""));
    EXPECT_EQ(link.loadFileAsString(), before);
    EXPECT_EQ(namesFile.getParentDirectory().findChildFiles(juce::File::findFiles, false, "*.saving").size(), 0);
}

TEST(RecordingFileNames, NamesBecomeOneLegalFileName)
{
    struct Case
    {
        juce::String name, legal;
    };
    const Case cases[] = {
        { "Interview", "Interview" },
        { "../../.config/autostart/x", "config autostart x" },
        { "..", "Recording" },
        { ".", "Recording" },
        { "", "Recording" },
        { "  .hidden take ", "hidden take" },
        { "a/b\\c", "abc" },
        { juce::String("tab\there\nnew"), "tabherenew" },
        { juce::String::repeatedString("x", 300), juce::String::repeatedString("x", 128) },
        { juce::String::repeatedString(juce::String::fromUTF8("\xc3\xa9"), 300), juce::String::repeatedString(juce::String::fromUTF8("\xc3\xa9"), 100) },
    };
    const TemporaryFolder folder;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto legal = TessivContents::legalFileName(c.name);
        EXPECT_FALSE(legal.containsAnyOf("/\\"));
        EXPECT_EQ(folder.get().getChildFile(legal).getParentDirectory(), folder.get());
        EXPECT_EQ(legal.removeCharacters(" "), c.legal.removeCharacters(" "));
    }
}

TEST_F(RecordingNamesTest, NamesFromTheNamesFileAreMadeLegalForExports)
{
    rig.select(0);
    rig.library->SelectedName.set("../../escape");
    EXPECT_EQ(rig.library->GetName(rig.library->GetRecording(0)), "../../escape");
    const auto exportName = rig.library->GetExportName(rig.library->GetRecording(0));
    EXPECT_FALSE(exportName.containsChar('/'));
    EXPECT_FALSE(exportName.startsWithChar('.'));
}

TEST_F(RecordingNamesTest, DeletingRemovesOnlyTheRecordsOwnRegularFiles)
{
    const auto outside = temporary / "outside.WAV";
    ASSERT_TRUE(outside.replaceWithText("keep me"));
    const auto linked = volume.folder().getChildFile("REC8.WAV");
    ASSERT_TRUE(outside.createSymbolicLink(linked, true));
    const auto folder = volume.folder().getChildFile("REC9.WAV");
    ASSERT_TRUE(folder.createDirectory());
    ASSERT_TRUE(folder.getChildFile("inside").replaceWithText("keep me"));

    RecordingInfo record = rig.library->GetRecording(0); // REC3
    const juce::File own(record.files[0]);
    record.files.addArray({ linked.getFullPathName(), folder.getFullPathName(), outside.getFullPathName(),
                            volume.folder().getFullPathName() + "/../outside.WAV", "relative.WAV" });
    EXPECT_EQ(rig.library->DeleteRecordingFiles(record), 1);
    EXPECT_FALSE(own.exists());
    EXPECT_TRUE(outside.existsAsFile());
    EXPECT_TRUE(linked.isSymbolicLink());
    EXPECT_TRUE(folder.getChildFile("inside").existsAsFile());
    EXPECT_EQ(rig.rescan(), 2);
}

TEST(RecordingFileNames, ConsoleRecordingsAreDeletedOnlyInsideTheirFolderOnTheVolume)
{
    TemporaryFolder temporary;
    ConsoleVolume volume(temporary.get());
    const auto mix = volume.addRecording("Take", ".wav", 0.1, ConsoleVolume::metaXml("Take", 1, true, ""));
    // A recording folder that is a link to a folder elsewhere is not the volume's.
    const auto elsewhere = temporary / "elsewhere";
    elsewhere.createDirectory();
    ASSERT_TRUE(elsewhere.getChildFile("Stereo Mix.wav").replaceWithText("keep me"));
    ASSERT_TRUE(elsewhere.createSymbolicLink(volume.folder().getChildFile("Linked"), true));

    LibraryRig rig;
    ASSERT_EQ(rig.scan(volume.folder()), 2);
    for (int i = 0; i < 2; ++i)
        rig.library->DeleteRecordingFiles(rig.library->GetRecording(i));
    EXPECT_FALSE(mix.exists());
    EXPECT_TRUE(mix.getSiblingFile("Meta.xml").existsAsFile()) << "only the mix is deleted";
    EXPECT_TRUE(elsewhere.getChildFile("Stereo Mix.wav").existsAsFile());
}

class ExportMarksTest : public RecordingNamesTest
{
protected:
    void TearDown() override
    {
        thread.stopThread(5000);
    }

    AudioExporter::ExportItem itemFor(int index, const juce::String& name)
    {
        AudioExporter::ExportItem item;
        item.files = rig.library->GetRecording(index).files;
        item.folder = outputs.getFullPathName();
        item.destination = outputs.getChildFile(name).getFullPathName();
        return item;
    }

    // Runs an export of `items` for the first two records and waits for its end.
    AudioExporter::State run(const std::vector<AudioExporter::ExportItem>& items)
    {
        outputs.createDirectory();
        AudioExporter exporter(rig.formats);
        exporter.settings.set({ ".wav", 48000, 0, 24, 0, 1, 0 });
        ExportMarks marks(*rig.library, exporter);
        std::optional<AudioExporter::State> ended;
        sigslot::scoped_connection finished = exporter.exportFinished.connect([&](AudioExporter::State s) { ended = s; });
        EXPECT_TRUE(exporter.ConvertFile(items));
        marks.Expect({ rig.library->GetRecording(0), rig.library->GetRecording(1) });
        EXPECT_TRUE(marks.IsWaiting());
        EXPECT_EQ(rig.library->NewCount.get(), 3) << "nothing is marked while it is written";
        thread.startThread();
        pumpUntil([&] { return ended.has_value(); });
        EXPECT_FALSE(marks.IsWaiting());
        return ended.value_or(AudioExporter::Idle);
    }

    juce::File outputs = temporary / "exports";
    juce::TimeSliceThread thread { "Tessiv Background" };
};

TEST_F(ExportMarksTest, RecordsAreMarkedWhenTheExporterHasWrittenThem)
{
    ASSERT_EQ(run({ itemFor(0, "a"), itemFor(1, "b") }), AudioExporter::Done);
    EXPECT_EQ(rig.library->NewCount.get(), 1);
    EXPECT_TRUE(jqHolds(namesFile, ".exported == [\"" + juce::String(keyOf(0)) + "\", \"" + juce::String(keyOf(1)) + "\"]"));
}

TEST_F(ExportMarksTest, AFailedExportMarksNothing)
{
    auto missing = itemFor(1, "b");
    missing.files = juce::StringArray((temporary / "gone.WAV").getFullPathName());
    ASSERT_EQ(run({ itemFor(0, "a"), missing }), AudioExporter::Error);
    EXPECT_EQ(rig.library->NewCount.get(), 3);
    EXPECT_FALSE(namesFile.exists());
}

} // namespace
