/*
 * Builds the folders of a console volume in a temporary directory, scans them with a library and
 * checks the records, then edits names and colours and checks what reaches a recording's Meta.xml.
 * An edit goes through the selected recording: rig.select chooses it, SelectedName and
 * SelectedColour change its record at once, and the write to the volume follows apart from the
 * caller, so tests call waitForMetadataWrites before they read the file. The HeldConsoleWrites
 * fixture swaps in an opener that can hold or refuse writes to one path, to test that gap between
 * record and file.
 */
#include "library/LibraryRig.h"
#include "platform/FileOpener.h"
#include "support/MessageThreadWatchdog.h"
#include "support/RecordingVolumes.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

#include <mutex>

using namespace tessiv::test;

namespace {

// Finds a record by the folder of its first file, since names are what the tests change. The
// pointer goes into the library's own list, so look it up again after a rescan; it is null when no
// record lies in that folder.
const RecordingInfo* consoleRecord(TessivContents& library, const juce::String& folderName)
{
    for (int i = 0; i < library.GetRecordingCount(); ++i)
        if (const auto& r = library.GetRecording(i); juce::File(r.files[0]).getParentDirectory().getFileName() == folderName)
            return &r;
    return nullptr;
}

// Runs xmllint on a file: its standard output, or "<failed>" when it reports an error.
juce::String lintConsoleXml(const juce::StringArray& arguments, const juce::File& file)
{
    juce::StringArray command { findTool("xmllint") };
    command.addArray(arguments);
    command.add(file.getFullPathName());
    int code = -1;
    const auto output = runTool(command, &code);
    return code == 0 ? output.trimEnd() : juce::String("<failed>");
}

// The lines written to the log while it lives (from any thread).
class CapturedLog final : public juce::Logger
{
public:
    // JUCE has one current logger per process and does not own it, so the object registers itself
    // and has to take itself out again before it dies. Only one may live at a time, as the
    // destructor leaves no logger rather than the previous one.
    CapturedLog() { juce::Logger::setCurrentLogger(this); }
    ~CapturedLog() override { juce::Logger::setCurrentLogger(nullptr); }

    juce::StringArray lines()
    {
        // Returns a copy made under the lock, so a caller can walk the lines while another thread
        // still logs.
        const std::lock_guard<std::mutex> g(lock);
        return written;
    }

private:
    void logMessage(const juce::String& message) override
    {
        const std::lock_guard<std::mutex> g(lock);
        written.add(message);
    }

    std::mutex lock;
    juce::StringArray written;
};

class ConsoleScanTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Only the first line of the identifier counts, so this show and Zeta Copy share uuid-a,
        // and the one listed first wins. The icon text is read as a number despite its line break.
        volume.addShow("Morning Show", juce::String("uuid-a\nsecond line"), juce::String("7\n"));
        volume.addShow("Zeta Copy", juce::String("uuid-a"), juce::String("9")); // same identifier, listed later
        volume.addShow("No Icon", juce::String("uuid-b"), std::nullopt);
        volume.addShow("Empty", juce::String(""), juce::String("2"));

        volume.addRecording("Both", ".wav", 0.5, ConsoleVolume::metaXml("Interview", 5, true, "uuid-a"));
        volume.addRecording("Both", ".mp3", 0.5);
        // Written by hand because the tags differ in case from those of metaXml; they are still
        // matched, so the name Loud and colour 11 are read.
        volume.addRecording("Mp3", ".mp3", 1.0,
                            juce::String("<cereal><VALUE0><NAME>Loud</NAME><Colour>11</Colour>"
                                         "<multichannel>True</multichannel><showUUID>uuid-b</showUUID></VALUE0></cereal>"));
        // The text breaks off inside an element, so the record falls back to the mix's file name,
        // Stereo Mix.
        volume.addRecording("Broken", ".wav", 0.25, juce::String("<cereal><value0><name>Never closed"));
        volume.addRecording("NoShow", ".wav", 0.25, ConsoleVolume::metaXml("Lost", -3, false, "uuid-unknown"));
        volume.addRecording("EmptyShow", ".wav", 0.25, ConsoleVolume::metaXml("Blank", 1, false, ""));
        // Of two value0 elements the first gives the name, and the root's own name does not
        // matter.
        volume.addRecording("Second", ".wav", 0.25,
                            juce::String("<x><value0><name>First</name></value0><value0><name>Second</name></value0></x>"));
        // A Meta.xml without a mix beside it makes no record, so a scan finds six: Both, Mp3,
        // Broken, NoShow, EmptyShow and Second.
        volume.folder().getChildFile("NoMix").createDirectory();
        volume.folder().getChildFile("NoMix").getChildFile("Meta.xml").replaceWithText(
            ConsoleVolume::metaXml("Ghost", 1, false, ""));
    }

    // The order of these members matters: the volume is built inside the temporary folder, and in
    // the reverse order of destruction the library goes first, while the files it uses still
    // exist.
    TemporaryFolder temporary;
    ConsoleVolume volume { temporary.get() };
    LibraryRig rig;
};

TEST_F(ConsoleScanTest, RecordsTakeTheirMixAndTheirMetaXml)
{
    ASSERT_EQ(rig.scan(volume.folder()), 6);

    struct Expected
    {
        const char* folder;
        const char* name;
        const char* show;
        int icon, colour;
        bool multichannel, uncompressed;
        const char* mix;
    };
    const Expected cases[] = {
        { "Both", "Interview", "Morning Show", 7, 5, true, true, "Stereo Mix.wav" },
        { "Mp3", "Loud", "", 0, 11, false, false, "Stereo Mix.mp3" }, // "True" is not "true"; no icon: no show
        { "Broken", "Stereo Mix", "", 0, 0, false, true, "Stereo Mix.wav" },
        { "NoShow", "Lost", "", 0, -3, false, true, "Stereo Mix.wav" },
        { "EmptyShow", "Blank", "Empty", 2, 1, false, true, "Stereo Mix.wav" },
        { "Second", "First", "", 0, 0, false, true, "Stereo Mix.wav" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.folder);
        const auto* r = consoleRecord(*rig.library, c.folder);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->name, c.name);
        EXPECT_EQ(r->showName, c.show);
        EXPECT_EQ(r->showIcon, c.icon);
        EXPECT_EQ(r->colour, c.colour);
        EXPECT_EQ(r->multichannel, c.multichannel);
        EXPECT_EQ(r->uncompressed, c.uncompressed);
        EXPECT_TRUE(r->isConsoleRecording);
        EXPECT_EQ(r->files, juce::StringArray(volume.folder().getChildFile(c.folder).getChildFile(c.mix).getFullPathName()));
        EXPECT_EQ(r->sampleRate, 48000.0);
        EXPECT_GT(r->duration, 0.2);
        EXPECT_EQ(r->timeReference, -1);
        EXPECT_EQ(r->lengthInSamples, 0u);
        EXPECT_TRUE(r->chapters.empty());
        // In console mode the name and colour are the record's own.
        EXPECT_EQ(rig.library->GetName(*r), c.name);
        EXPECT_EQ(rig.library->GetColour(*r), c.colour);
    }

    const auto* both = consoleRecord(*rig.library, "Both");
    const juce::String key = "Interview : " + quor::formatLocalisedDate(both->creationTime, true, false) + " : "
                           + quor::formatRecordingTime(float(both->duration), false, false) + " : Multitrack";
    EXPECT_EQ(juce::String::fromUTF8(both->key.c_str()), key);
    EXPECT_GT(both->creationTime, 0);
}

// An icon and a colour past int read as 0, where the C library's atoi was undefined.
TEST(ConsoleScan, NumbersPastAnIntReadAsZero)
{
    TemporaryFolder temporary;
    ConsoleVolume volume { temporary.get() };
    LibraryRig rig;
    // 4294967303 is 2 to the power of 32 plus 7, and the colour below is that power plus 5. Cut
    // down to 32 bits they would read as 7 and 5, so the expected zeros tell a range check from a
    // wrap-around.
    volume.addShow("Past Int", juce::String("uuid-p"), juce::String("4294967303"));
    volume.addRecording("PastInt", ".wav", 0.25,
                        ConsoleVolume::metaXml("Huge", 7, false, "uuid-p").replace("<colour>7<", "<colour>4294967301<"));
    ASSERT_EQ(rig.scan(volume.folder()), 1);
    const auto& r = rig.library->GetRecording(0);
    EXPECT_EQ(r.showName, "Past Int");
    EXPECT_EQ(r.showIcon, 0);
    EXPECT_EQ(r.colour, 0);
}

TEST_F(ConsoleScanTest, RecordsWithoutAShowComeFirstThenShowsByName)
{
    ASSERT_EQ(rig.scan(volume.folder()), 6);
    std::vector<juce::String> shows;
    for (int i = 0; i < rig.library->GetRecordingCount(); ++i)
        shows.push_back(rig.library->GetRecording(i).showName);
    // Mp3, Broken, NoShow and Second have no show; EmptyShow belongs to Empty and Both to Morning
    // Show. Zeta Copy is absent because its identifier is already taken.
    EXPECT_EQ(shows, (std::vector<juce::String> { "", "", "", "", "Empty", "Morning Show" }));
}

TEST_F(ConsoleScanTest, FifosOnTheVolumeAreLeftOutWithoutHoldingTheScan)
{
    // A mix that is a FIFO: no recording. A "Meta.xml" that is one: the mix's own name. A show's
    // "icon" that is one: no show.
    volume.folder().getChildFile("Piped").createDirectory();
    // Opening a FIFO for reading normally blocks until a writer comes, and none comes here, so a
    // scan that opened one like a plain file would never end.
    Fifo mix(volume.folder().getChildFile("Piped").getChildFile("Stereo Mix.wav"));
    volume.addRecording("PipedMeta", ".wav", 0.25);
    Fifo meta(volume.folder().getChildFile("PipedMeta").getChildFile("Meta.xml"));
    const auto show = volume.addShow("Piped Show", juce::String("uuid-p"), std::nullopt);
    Fifo icon(show.getChildFile("icon"));
    volume.addRecording("InPipedShow", ".wav", 0.25, ConsoleVolume::metaXml("Held", 2, false, "uuid-p"));
    ASSERT_TRUE(mix.made() && meta.made() && icon.made());

    // The six of SetUp plus PipedMeta and InPipedShow; Piped has no mix to count.
    ASSERT_EQ(rig.scan(volume.folder()), 8);
    EXPECT_EQ(consoleRecord(*rig.library, "Piped"), nullptr);
    const auto* named = consoleRecord(*rig.library, "PipedMeta");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->name, "Stereo Mix");
    const auto* held = consoleRecord(*rig.library, "InPipedShow");
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->name, "Held");
    EXPECT_EQ(held->showName, "");
}

TEST_F(ConsoleScanTest, RenamingAndColouringRewriteMetaXmlOnlyWhenItChanges)
{
    ASSERT_EQ(rig.scan(volume.folder()), 6);
    // Compares addresses, so a folder without a record gives -1: consoleRecord is then null and
    // equals no element. The index is looked up again at each use instead of being kept across
    // edits.
    auto indexOf = [&](const char* folder)
    {
        for (int i = 0; i < rig.library->GetRecordingCount(); ++i)
            if (&rig.library->GetRecording(i) == consoleRecord(*rig.library, folder))
                return i;
        return -1;
    };
    const auto meta = volume.folder().getChildFile("NoShow").getChildFile("Meta.xml");
    const auto original = meta.loadFileAsString();

    rig.select(indexOf("NoShow")); // the same name and colour: nothing is written
    EXPECT_EQ(meta.loadFileAsString(), original);

    // The ampersand has to be escaped in the file; xmllint gives it back decoded, so the
    // comparison is with the plain name.
    rig.library->SelectedName.set("Kitchen & Garden");
    rig.library->SelectedColour.set(4);
    ASSERT_TRUE(rig.library->waitForMetadataWrites(30000));
    EXPECT_EQ(lintConsoleXml({ "--xpath", "string(//value0/name)" }, meta), "Kitchen & Garden");
    EXPECT_EQ(lintConsoleXml({ "--xpath", "string(//value0/colour)" }, meta), "4");
    EXPECT_EQ(lintConsoleXml({ "--xpath", "string(//value0/showUUID)" }, meta), "uuid-unknown");
    const auto rewritten = meta.loadFileAsString();
    EXPECT_TRUE(rewritten.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n")) << rewritten;
    EXPECT_EQ(rig.library->GetRecording(indexOf("NoShow")).name, "Kitchen & Garden");
    EXPECT_FALSE(rig.library->GetRecordingNamesFile().exists()) << "console names stay on the console";

    // A damaged "Meta.xml" is left alone; the record in memory still takes the name.
    const auto broken = volume.folder().getChildFile("Broken").getChildFile("Meta.xml");
    const auto brokenText = broken.loadFileAsString();
    rig.select(indexOf("Broken"));
    rig.library->SelectedName.set("Fixed");
    rig.library->SelectedColour.set(3);
    ASSERT_TRUE(rig.library->waitForMetadataWrites(30000));
    EXPECT_EQ(broken.loadFileAsString(), brokenText);
    EXPECT_EQ(rig.library->GetRecording(indexOf("Broken")).name, "Fixed");

    // A "Meta.xml" without a "colour" element is never extended.
    const auto second = volume.folder().getChildFile("Second").getChildFile("Meta.xml");
    const auto secondText = second.loadFileAsString();
    rig.select(indexOf("Second"));
    rig.library->SelectedColour.set(8);
    ASSERT_TRUE(rig.library->waitForMetadataWrites(30000));
    EXPECT_EQ(second.loadFileAsString(), secondText);

    // After a rescan the console's file gives the new name.
    ASSERT_EQ(rig.rescan(), 6);
    EXPECT_NE(consoleRecord(*rig.library, "NoShow"), nullptr);
    EXPECT_EQ(consoleRecord(*rig.library, "NoShow")->name, "Kitchen & Garden");
    EXPECT_EQ(consoleRecord(*rig.library, "NoShow")->colour, 4);
}

// A console's volume that reads but does not answer writes: renaming and colouring return at
// once, and once it answers the file holds the last name and colour.
class HeldConsoleWrites : public ConsoleScanTest
{
protected:
    // The scan runs with the usual opener and only then is the held one put in, so holding affects
    // the writes of edits and not the scan of the volume.
    void SetUp() override
    {
        ConsoleScanTest::SetUp();
        ASSERT_EQ(rig.scan(volume.folder()), 6);
        rig.library->opener = held;
        rig.library->clock = &held->clock();
    }

    void TearDown() override
    {
        // Comes before the wait, which could otherwise only run into its limit on a write still
        // held.
        held->releaseAll();
        if (rig.library != nullptr)
        {
            EXPECT_TRUE(rig.library->waitForMetadataWrites(30000));
        }
    }

    int indexOf(const char* folder)
    {
        for (int i = 0; i < rig.library->GetRecordingCount(); ++i)
            if (&rig.library->GetRecording(i) == consoleRecord(*rig.library, folder))
                return i;
        return -1;
    }

    juce::String stored(const char* tag) { return lintConsoleXml({ "--xpath", juce::String("string(//value0/") + tag + ")" }, meta); }

    // Only paths are formed here, which works before SetUp has made the files: the base class, and
    // with it volume, is constructed before these members.
    const juce::File meta = volume.folder().getChildFile("NoShow").getChildFile("Meta.xml");
    const juce::String path = meta.getFullPathName();
    // Shared, because a held write may still need the opener after the library has gone.
    std::shared_ptr<platform::HeldFileOpener> held = std::make_shared<platform::HeldFileOpener>();
};

TEST_F(HeldConsoleWrites, EditsReturnAtOnceAndTheFileTakesTheLastNameAndColourInOrder)
{
    const auto original = meta.loadFileAsString();
    held->holdWrites(path);
    rig.select(indexOf("NoShow"));

    MessageThreadWatchdog watchdog;
    watchdog.doing("renaming and colouring a console recording whose volume does not write");
    rig.library->SelectedName.set("First");
    ASSERT_TRUE(pumpUntil([&] { return held->waiting(path) == 1; })) << "the first write waits on the volume";
    // These come while "First" is being written: they wait behind it, as one write.
    rig.library->SelectedColour.set(6);
    rig.library->SelectedName.set("Second");
    rig.library->SelectedColour.set(9);
    rig.library->SelectedName.set("Third");
    EXPECT_EQ(rig.library->GetRecording(indexOf("NoShow")).name, "Third") << "the record takes the name at once";
    EXPECT_EQ(rig.library->GetRecording(indexOf("NoShow")).colour, 9);
    // A short limit, since this wait is meant to run out; afterwards the file must still have its
    // old text.
    EXPECT_FALSE(rig.library->waitForMetadataWrites(100)) << "the volume still holds the write";
    EXPECT_EQ(meta.loadFileAsString(), original);

    // Once released, First is written and then the merged edit, so the file ends with Third and 9;
    // Second and 6 are superseded before their turn comes.
    held->release(path);
    ASSERT_TRUE(rig.library->waitForMetadataWrites(30000));
    EXPECT_EQ(stored("name"), "Third");
    EXPECT_EQ(stored("colour"), "9");
    EXPECT_EQ(stored("showUUID"), "uuid-unknown");
}

TEST_F(HeldConsoleWrites, TheLibrarysEndLeavesAHeldWriteToFinishAlone)
{
    held->holdWrites(path);
    rig.select(indexOf("NoShow"));
    MessageThreadWatchdog watchdog;
    watchdog.doing("closing the library while a rename waits on the volume");
    rig.library->SelectedName.set("After the end");
    ASSERT_TRUE(pumpUntil([&] { return held->waiting(path) == 1; }));
    rig.library.reset(); // waits its while on the held clock, which runs out at once

    held->release(path);
    // With the library gone there is nothing left to wait on, so the file itself is watched.
    ASSERT_TRUE(pumpUntil([&] { return meta.loadFileAsString().contains("After the end"); }))
        << "the write lands once the volume answers";
}

TEST_F(HeldConsoleWrites, AnEditThatDoesNotLandIsLoggedAndTheRecordKeepsIt)
{
    CapturedLog log;
    struct Case
    {
        const char* folder;
        const char* why;
    };
    // "Broken" is damaged; "NoShow" loses its "Meta.xml" after the scan.
    const Case cases[] = { { "Broken", "holds no such value as plain text" }, { "NoShow", "cannot be read" } };
    // Deleted after the scan, so the record exists and its file does not. Broken keeps its file,
    // which gives the other reason.
    meta.deleteFile();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.folder);
        rig.select(indexOf(c.folder));
        rig.library->SelectedName.set(juce::String("Renamed ") + c.folder);
        ASSERT_TRUE(rig.library->waitForMetadataWrites(30000));
        const auto file = volume.folder().getChildFile(c.folder).getChildFile("Meta.xml").getFullPathName();
        EXPECT_TRUE(log.lines().contains(ConsoleMetadataWriter::failureText(file, juce::String("it ") + c.why)))
            << log.lines().joinIntoString("\n");
        EXPECT_EQ(rig.library->GetRecording(indexOf(c.folder)).name, juce::String("Renamed ") + c.folder);
    }
}

// A volume that refuses the write (read-only, or full): the failure is logged with the file and
// why, the file keeps its bytes and the record the user's name, and a later edit lands once the
// volume takes writes again.
TEST_F(HeldConsoleWrites, ARefusedReplaceIsLoggedAndALaterEditStillLands)
{
    CapturedLog log;
    const auto original = meta.loadFileAsString();
    // Unlike a hold, a refusal makes the write end at once with an error, so the wait that follows
    // succeeds although nothing was written.
    held->refuseWrites(path);
    rig.select(indexOf("NoShow"));
    rig.library->SelectedName.set("Refused");
    ASSERT_TRUE(rig.library->waitForMetadataWrites(30000));
    EXPECT_TRUE(log.lines().contains(ConsoleMetadataWriter::failureText(path, "it could not be written")))
        << log.lines().joinIntoString("\n");
    EXPECT_EQ(meta.loadFileAsString(), original);
    EXPECT_EQ(rig.library->GetRecording(indexOf("NoShow")).name, "Refused");

    held->release(path);
    rig.library->SelectedName.set("Accepted");
    ASSERT_TRUE(rig.library->waitForMetadataWrites(30000));
    EXPECT_EQ(stored("name"), "Accepted");
    EXPECT_EQ(stored("colour"), "-3");
    EXPECT_EQ(stored("showUUID"), "uuid-unknown");
    int failures = 0;
    // Cutting the text at its last colon leaves the part that does not depend on the reason, so a
    // failure of this file is counted whatever its cause. Only Refused may have added one.
    for (const auto& line : log.lines())
        failures += line.startsWith(ConsoleMetadataWriter::failureText(path, {}).upToLastOccurrenceOf(":", false, false)) ? 1 : 0;
    EXPECT_EQ(failures, 1) << "the later edit failed too: " << log.lines().joinIntoString("\n");
}

// A rename the volume refused, then only a colour once it takes writes again: the file holds both,
// as the record does. Before, the colour's write carried the colour alone and the file kept its
// old name for good while the window showed the new one.
TEST_F(HeldConsoleWrites, AnEditAfterARefusedOneWritesWhatTheRefusedOneCouldNot)
{
    CapturedLog log;
    held->refuseWrites(path);
    rig.select(indexOf("NoShow"));
    rig.library->SelectedName.set("Refused");
    ASSERT_TRUE(rig.library->waitForMetadataWrites(30000));
    // Shows that the refusal took effect; without this, the check after the colour edit could pass
    // on a name written too early.
    ASSERT_NE(stored("name"), "Refused");

    held->release(path);
    // Only the colour is edited, so the name can reach the file only if it is still carried over
    // from the refused edit.
    rig.library->SelectedColour.set(6);
    ASSERT_TRUE(rig.library->waitForMetadataWrites(30000));
    EXPECT_EQ(stored("name"), "Refused");
    EXPECT_EQ(stored("colour"), "6");
    EXPECT_EQ(stored("showUUID"), "uuid-unknown");
    const auto& record = rig.library->GetRecording(indexOf("NoShow"));
    EXPECT_EQ(record.name, "Refused");
    EXPECT_EQ(record.colour, 6);
}

TEST_F(ConsoleScanTest, ConsoleNamesBecomeOneFileNameInsideTheExportFolder)
{
    // The names come from Meta.xml, which is free to hold path separators and parent steps; a file
    // name made from them must not lead out of the chosen folder.
    volume.addRecording("Escape", ".wav", 0.1, ConsoleVolume::metaXml("../../.config/autostart/x", 0, false, ""));
    volume.addRecording("Dots", ".wav", 0.1, ConsoleVolume::metaXml("..", 0, false, ""));
    ASSERT_EQ(rig.scan(volume.folder()), 8);
    const auto exportFolder = temporary / "exports";
    for (const char* folder : { "Escape", "Dots", "Both" })
    {
        SCOPED_TRACE(folder);
        const auto name = rig.library->GetExportName(*consoleRecord(*rig.library, folder));
        EXPECT_FALSE(name.containsChar('/'));
        EXPECT_FALSE(name.startsWithChar('.'));
        // getChildFile resolves parent steps, so the parent equals the export folder only if the
        // name is a single plain entry.
        EXPECT_EQ(exportFolder.getChildFile(name).getParentDirectory(), exportFolder);
    }
    // An ordinary name passes through unchanged.
    EXPECT_EQ(rig.library->GetExportName(*consoleRecord(*rig.library, "Both")), "Interview");
}

} // namespace
