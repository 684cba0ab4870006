/*
 * Tests the library's folder scan and the steps that turn files into takes. The fixture tests
 * write files into a temporary volume, start a scan through the rig, pump the message loop until
 * the list is handed over, and check the records, some of them against ffprobe and stat. The plain
 * tests pass records built in memory to joinContinuedFiles and makeChapters, so lengths near the
 * integer limits need no files. Order counts in the fixture tests: files, file times and the
 * opener are in place before ContentsPath is set, because that starts the scan. A value of zero or
 * more in rig.changes marks a finished hand-over.
 */
#include "library/LibraryRig.h"
#include "platform/FileOpener.h"
#include "support/MessageThreadWatchdog.h"
#include "support/RecordingVolumes.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>

using namespace tessiv::test;

namespace {

// Asks ffprobe for values the scan is then compared with, so the expected numbers do not come from
// the library's own readers. The output format drops section wrappers and key names, which leaves
// the bare value, such as "4800024"; trim removes the line end so that it can be compared as text.
juce::String probe(const juce::StringArray& entries, const juce::File& file)
{
    juce::StringArray command { findTool("ffprobe"), "-v", "error" };
    command.addArray(entries);
    command.addArray({ "-of", "default=nw=1:nk=1", file.getFullPathName() });
    return runTool(command).trim();
}

// Birth time as stat prints it, in milliseconds; the modification time where there is none.
std::int64_t statCreationMs(const juce::File& file)
{
    // The format asks for three decimals, as in "1700000000.123". Where stat knows no birth time
    // the text does not read as a number above zero, and the modification time is asked for
    // instead.
    const auto birth = runTool({ findTool("stat"), "--format=%.3W", file.getFullPathName() }).trim();
    const auto text = birth.getDoubleValue() > 0
                          ? birth
                          : runTool({ findTool("stat"), "--format=%.3Y", file.getFullPathName() }).trim();
    // Seconds and fraction are read as two integers, so no floating-point rounding can move the
    // result by a millisecond: "1700000000.123" gives 1700000000 * 1000 + 123 = 1700000000123.
    // This relies on the fraction having exactly three digits.
    return text.upToFirstOccurrenceOf(".", false, false).getLargeIntValue() * 1000
         + text.fromFirstOccurrenceOf(".", false, false).getLargeIntValue();
}

// Returns a pointer to the library's own record, or null when no take has that name; with equal
// names the first in list order wins. Use the pointer before starting another scan, which replaces
// the list.
const RecordingInfo* findRecord(TessivContents& library, const juce::String& name)
{
    for (int i = 0; i < library.GetRecordingCount(); ++i)
        if (library.GetRecording(i).name == name)
            return &library.GetRecording(i);
    return nullptr;
}

class RecorderScanTest : public ::testing::Test
{
protected:
    // Declared before the rig and so destroyed after it: the library is gone before the folder
    // with its volumes is.
    TemporaryFolder temporary;
    LibraryRig rig;
};

// One scan over good, damaged and unrelated files. Six takes remain: REC1, REC2, REC3, REC5, rec7
// and REC9. REC4 is text, REC6 has no companion, REC8 is noise, and notes.txt has no recording's
// extension.
TEST_F(RecorderScanTest, ListsReadableTakesWithTheToolsLengthsTimesAndReferences)
{
    RecorderVolume volume(temporary / "volume");
    const auto rec1 = volume.addWav("REC1.WAV", 12345, 48000, 24);
    ASSERT_TRUE(volume.setTimeReference(rec1, 4800000 + 24)); // 100 s and half a millisecond
    const auto rec2 = volume.addWav("REC2.WAV", 44100, 44100, 32, 2);
    const auto rec3 = volume.addMp3("REC3.MP3", 1.0);
    volume.folder().getChildFile("REC4.WAV").replaceWithText("not a recording");
    volume.addUqz("REC5.UQZ", 3);
    volume.addEqz("PEA5.EQZ", 0, 0);
    volume.addUqz("REC6.UQZ", 2); // no companion: not a take
    const auto lower = volume.addWav("rec7.wav", 4800, 48000, 16);
    volume.folder().getChildFile("notes.txt").replaceWithText("REC");
    // Damaged files: a UQZ take is left out; a damaged companion only loses its granules.
    juce::Random noise(27);
    // The seed is fixed, so the noise is the same on each run and a failure can be repeated.
    juce::MemoryBlock bytes(4000);
    noise.fillBitsRandomly(bytes.getData(), bytes.getSize());
    volume.folder().getChildFile("REC8.UQZ").replaceWithData(bytes.getData(), bytes.getSize());
    volume.folder().getChildFile("PEA8.EQZ").replaceWithData(bytes.getData(), bytes.getSize());
    volume.addWav("REC9.WAV", 4800, 48000, 16);
    volume.folder().getChildFile("PEA9.EQZ").replaceWithData(bytes.getData(), 100);

    ASSERT_EQ(rig.scan(volume.folder()), 6);
    EXPECT_EQ(rig.library->Scanning.get(), false);
    EXPECT_EQ(findRecord(*rig.library, "REC8"), nullptr);
    ASSERT_NE(findRecord(*rig.library, "REC9"), nullptr);
    // Zero stands for granules that are not known. It also keeps the take from being joined to a
    // neighbour, as the "granules are zero" case further down shows.
    EXPECT_EQ(findRecord(*rig.library, "REC9")->firstGranule, 0u);

    const auto* wav = findRecord(*rig.library, "REC1");
    ASSERT_NE(wav, nullptr);
    // For a WAV, ffprobe counts duration_ts in single sample periods, so it equals lengthInSamples
    // without any conversion.
    EXPECT_EQ(juce::String(juce::int64(wav->lengthInSamples)), probe({ "-show_entries", "stream=duration_ts" }, rec1));
    EXPECT_EQ(probe({ "-show_entries", "format_tags=time_reference" }, rec1), "4800024");
    // The file stores the reference in samples, the record holds it in whole milliseconds: 4800024
    // / 48 = 100000.5, and the half is dropped.
    EXPECT_EQ(wav->timeReference, 100000);
    EXPECT_EQ(wav->creationTime, statCreationMs(rec1));
    EXPECT_TRUE(wav->uncompressed);
    EXPECT_FALSE(wav->isFloat32);
    EXPECT_DOUBLE_EQ(wav->duration, 12345.0 / 48000.0);
    EXPECT_EQ(wav->files, juce::StringArray(rec1.getFullPathName()));
    EXPECT_FALSE(wav->isConsoleRecording);

    const auto* floating = findRecord(*rig.library, "REC2");
    ASSERT_NE(floating, nullptr);
    EXPECT_EQ(juce::String(juce::int64(floating->lengthInSamples)),
              probe({ "-show_entries", "stream=duration_ts" }, rec2));
    EXPECT_TRUE(floating->isFloat32);
    EXPECT_EQ(floating->sampleRate, 44100.0);
    EXPECT_EQ(floating->timeReference, -1); // no bext chunk

    const auto* mp3 = findRecord(*rig.library, "REC3");
    ASSERT_NE(mp3, nullptr);
    EXPECT_FALSE(mp3->uncompressed);
    EXPECT_EQ(mp3->timeReference, -1);
    // Both values are in seconds. The two readers need to agree only within 60 ms here, while the
    // WAV lengths above must match exactly.
    EXPECT_NEAR(mp3->duration, probe({ "-show_entries", "format=duration" }, rec3).getDoubleValue(), 0.06);
    EXPECT_EQ(mp3->creationTime, statCreationMs(rec3));

    const auto* uqz = findRecord(*rig.library, "REC5");
    ASSERT_NE(uqz, nullptr);
    EXPECT_GT(uqz->lengthInSamples, 0u);
    EXPECT_DOUBLE_EQ(uqz->duration, double(uqz->lengthInSamples) / 48000.0);
    EXPECT_TRUE(uqz->uncompressed); // a PCM recording

    EXPECT_NE(findRecord(*rig.library, "rec7"), nullptr) << "the extensions match whatever their case";
    EXPECT_EQ(findRecord(*rig.library, "rec7")->creationTime, statCreationMs(lower));
    EXPECT_EQ(findRecord(*rig.library, "REC4"), nullptr);
    EXPECT_EQ(findRecord(*rig.library, "REC6"), nullptr);
}

// Opening a FIFO to read normally blocks until something opens it to write, and nothing here does.
// A scan that opened one like a plain file would therefore not reach its hand-over.
TEST_F(RecorderScanTest, FifosNamedLikeRecordingsOrCompanionsAreLeftOutWithoutHoldingTheScan)
{
    RecorderVolume volume(temporary / "volume");
    volume.addWav("REC1.WAV", 4800, 48000, 16);
    Fifo take(volume.folder().getChildFile("REC2.WAV"));
    // A take whose level-and-event companion is a FIFO has no companion, so it is no take.
    volume.addUqz("REC3.UQZ", 2);
    Fifo companion(volume.folder().getChildFile("PEA3.EQZ"));
    // A WAV take's companion only adds dropouts: the take stays, without them.
    volume.addWav("REC4.WAV", 4800, 48000, 16);
    Fifo dropouts(volume.folder().getChildFile("PEA4.EQZ"));
    // Checked first because the count below would also be 2 if no FIFO existed: REC2 would be
    // absent and REC3 would have no companion. The test would then pass without having met a FIFO.
    ASSERT_TRUE(take.made() && companion.made() && dropouts.made());

    EXPECT_EQ(rig.scan(volume.folder()), 2);
    auto names = rig.names();
    // Sorted so that the comparison depends on which takes are listed and not on their order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<juce::String> { "REC1", "REC4" }));
}

TEST_F(RecorderScanTest, AVolumeThatDoesNotAnswerHoldsTheScanNotTheWindow)
{
    // The held opener stands for the volume: the scan's look into the folder returns only once
    // the test lets it.
    RecorderVolume volume(temporary / "volume");
    volume.addWav("REC1.WAV", 4800, 48000, 16);
    const auto folder = volume.folder().getFullPathName();
    const auto held = std::make_shared<platform::HeldFileOpener>();
    held->hold(folder);
    // Set before the path, so that the scan started below already looks into the folder through
    // the held opener.
    rig.library->opener = held;
    std::vector<bool> scanning;
    sigslot::scoped_connection watch = rig.library->Scanning.changed.connect([&](bool b) { scanning.push_back(b); });
    MessageThreadWatchdog watchdog;

    watchdog.doing("listing a volume that does not answer");
    rig.changes.clear();
    // Sets the path directly instead of calling rig.scan, which waits for a hand-over that cannot
    // come before the folder is released.
    rig.library->ContentsPath.setAlways(folder);
    // One waiter proves that the scan has reached the folder. Without this step the checks below
    // could run before the scan had started and would show nothing.
    ASSERT_TRUE(pumpUntil([&] { return held->waiting(folder) == 1; }));
    pumpMessages(50);
    EXPECT_FALSE(rig.library->Scanning.get()) << "nothing is known of the folder yet";
    // A negative value may arrive while the list is still open; only a count of zero or more would
    // mean that a list was handed over.
    EXPECT_TRUE(rig.changes.empty() || rig.changes.back() < 0);

    held->release(folder);
    ASSERT_TRUE(pumpUntil([&] { return !rig.changes.empty() && rig.changes.back() >= 0; }));
    EXPECT_EQ(rig.changes.back(), 1);
    EXPECT_EQ(scanning, (std::vector<bool> { true, false })) << "loading once the folder answered, then listed";
}

TEST_F(RecorderScanTest, AnotherFolderWhileTheScanWaitsForADeadVolumeIsListedAtOnce)
{
    // The scan of the first folder waits for its volume (the held opener); the user picks another
    // folder meanwhile, and then comes back to the first. Neither change waits for the held scan,
    // and what it finds once its volume answers never replaces the list shown.
    RecorderVolume dead(temporary / "dead");
    dead.addWav("REC1.WAV", 4800, 48000, 16);
    // Two takes here against one in the other folder, so the record count alone tells which
    // folder's list is shown.
    dead.addWav("REC2.WAV", 4800, 48000, 16);
    RecorderVolume other(temporary / "other");
    other.addWav("REC7.WAV", 4800, 48000, 16);
    const auto deadFolder = dead.folder().getFullPathName();
    const auto held = std::make_shared<platform::HeldFileOpener>();
    held->hold(deadFolder);
    rig.library->opener = held;
    MessageThreadWatchdog watchdog;

    watchdog.doing("a folder whose volume does not answer");
    rig.library->ContentsPath.setAlways(deadFolder);
    ASSERT_TRUE(pumpUntil([&] { return held->waiting(deadFolder) == 1; }));

    watchdog.doing("another folder while the scan waits");
    rig.changes.clear();
    rig.library->ContentsPath.setAlways(other.folder().getFullPathName());
    ASSERT_TRUE(pumpUntil([&] { return ! rig.changes.empty() && rig.changes.back() >= 0; }));
    EXPECT_EQ(rig.changes.back(), 1);
    ASSERT_NE(findRecord(*rig.library, "REC7"), nullptr);

    // Back to the dead folder while its first scan still waits: a second scan waits beside it.
    watchdog.doing("the dead folder again");
    rig.library->ContentsPath.setAlways(deadFolder);
    ASSERT_TRUE(pumpUntil([&] { return held->waiting(deadFolder) == 2; }));
    watchdog.doing("the other folder again");
    rig.changes.clear();
    rig.library->ContentsPath.setAlways(other.folder().getFullPathName());
    ASSERT_TRUE(pumpUntil([&] { return ! rig.changes.empty() && rig.changes.back() >= 0; }));

    // The volume answers: both stopped scans end, and their lists reach nothing.
    watchdog.doing("the dead volume answers");
    held->release(deadFolder);
    // No waiter left means both held looks into the folder have returned; only from here on can
    // their scans go on to an end.
    ASSERT_TRUE(pumpUntil([&] { return held->waiting(deadFolder) == 0; }));
    rig.changes.clear();
    // Gives a late hand-over time to arrive through the message loop. One that came during the
    // wait above was cleared from the changes, but would still show in the checks below as two
    // records instead of REC7 alone.
    pumpMessages(200);
    EXPECT_TRUE(rig.changes.empty()) << "a stopped scan handed its list over";
    ASSERT_EQ(rig.library->GetRecordingCount(), 1);
    EXPECT_EQ(rig.library->GetRecording(0).name, "REC7");
    EXPECT_FALSE(rig.library->Scanning.get());
}

// Pins the exact text of a record's key, part by part. A change of a separator, of the order or of
// the time format gives the same recording a different key.
TEST_F(RecorderScanTest, KeysJoinNameDateLengthKindFramesAndDevice)
{
    RecorderVolume volume(temporary / "volume");
    const auto rec1 = volume.addWav("REC1.WAV", 48000 * 75, 48000, 16);
    // A fixed creation time, put in through the rig's fake file times, makes the date part of the
    // key predictable.
    rig.times.set(rec1.getFullPathName(), 1700000000123);
    ASSERT_EQ(rig.scan(volume.folder(), "12345678:6"), 1);

    const auto& record = rig.library->GetRecording(0);
    EXPECT_EQ(record.creationTime, 1700000000123);
    // The file has 48000 * 75 = 3600000 frames, which gives both "01:15" and the frame total. The
    // device key follows the total with no separator between them. The date goes through
    // formatLocalisedDate, so the expected text follows the local settings as well.
    const juce::String expected = "REC1 : " + quor::formatLocalisedDate(1700000000123, true, false)
                                + " : 01:15 : Uncompressed : TotalFrames: 3600000" + "12345678:6";
    EXPECT_EQ(juce::String::fromUTF8(record.key.c_str()), expected);
}

TEST_F(RecorderScanTest, MarkersComeFromTheFileAndDropoutsFromItsCompanion)
{
    RecorderVolume volume(temporary / "volume");
    // A WAV without a companion: its own cues serve both, so its dropout is listed twice.
    const auto wav = volume.addWav("REC1.WAV", 48000 * 4, 48000, 16);
    // The second value of each cue says whether it is a dropout: a plain marker at 1 s and a
    // dropout at 2 s of a 4 s file.
    ASSERT_TRUE(appendWavCues(wav, { { 48000, false }, { 96000, true } }));
    // A UQZ take: the EQZ companion (15.625 levels a second) holds its events.
    volume.addUqz("REC2.UQZ", 2);
    // The events come one for each second, and an event shows up at the end of its second: the
    // marker at index 1 is expected near 2 s (sample 96000), the dropout at index 2 near 3 s
    // (sample 144000).
    volume.addEqz("PEA2.EQZ", 0, 0, { EqzEvent::none, EqzEvent::marker, EqzEvent::dropout });
    ASSERT_EQ(rig.scan(volume.folder()), 2);

    struct Entry
    {
        int start, dropout;
        double position;
        bool operator==(const Entry&) const = default;
    };
    auto entries = [](const RecordingInfo& r)
    {
        std::vector<Entry> out;
        for (const auto& m : r.markers.markers)
            out.push_back({ m.isStart, m.isDropout, m.position });
        return out;
    };

    const auto* own = findRecord(*rig.library, "REC1");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(entries(*own), (std::vector<Entry> { { 1, 0, 0 }, { 0, 0, 48000 }, { 0, 1, 96000 }, { 0, 1, 96000 } }));
    // The separate dropout list holds the dropout once, although the marker list above has it
    // twice.
    ASSERT_EQ(own->markers.dropouts.size(), 1u);
    EXPECT_EQ(own->markers.dropouts[0].start, 96000);
    EXPECT_EQ(own->markers.sampleRate, 48000);
    // Only the start and the plain marker open chapters. The dropout at 96000 opens none, so the
    // second chapter runs on to the end at 192000.
    EXPECT_EQ(own->chapters, (std::vector<TessivContents::ChapterInfo> { { 2, 0, 48000 }, { 1, 48000, 192000 } }));

    const auto* coded = findRecord(*rig.library, "REC2");
    ASSERT_NE(coded, nullptr);
    // The marker at second 2 and the dropout at second 3, in samples at 48 kHz; the companion
    // is also the marker source, so the dropout comes twice.
    const auto list = entries(*coded);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0], (Entry { 1, 0, 0 }));
    EXPECT_EQ(list[1].dropout, 0);
    // A position taken from the companion is only as fine as its levels: one level spans 48000 /
    // 15.625 = 3072 samples, which is the tolerance.
    EXPECT_NEAR(list[1].position, 96000, 48000.0 / 15.625);
    EXPECT_EQ(list[2].dropout, 1);
    EXPECT_EQ(list[3].dropout, 1);
    EXPECT_NEAR(list[2].position, 144000, 48000.0 / 15.625);
}

// The folder's own name holds "REC", ".UQZ" and ".WAV", the texts that are rewritten to find a
// companion. The rewriting must touch the file name alone: a replacement across the whole path
// would point to a folder that does not exist, and the UQZ file, left without a companion, would
// not be listed.
TEST_F(RecorderScanTest, CompanionsAreFoundInFoldersWhoseNamesHoldTheRewrittenTexts)
{
    RecorderVolume volume(temporary / "RECORDINGS.UQZ.WAV");
    volume.addUqz("REC1.UQZ", 2);
    volume.addEqz("PEA1.EQZ", 0, 0, { EqzEvent::marker });
    ASSERT_EQ(rig.scan(volume.folder()), 1);
    EXPECT_EQ(rig.library->GetRecording(0).markers.markers.size(), 2u); // the start and the marker

    const juce::String folder = volume.folder().getFullPathName() + "/";
    EXPECT_EQ(TessivContents::markerSourcePath(folder + "REC1.UQZ"), folder + "PEA1.EQZ");
    EXPECT_EQ(TessivContents::markerSourcePath(folder + "REC1.WAV"), folder + "REC1.WAV");
    // Works on the name alone: there is no REC1.MP3 in the folder, yet the next line gets a path
    // for it. markerCompanionPath below does look at the disk, and gives back the recording itself
    // when the companion is missing.
    EXPECT_EQ(TessivContents::eqzCompanionPath(folder + "REC1.WAV"), folder + "PEA1.EQZ");
    EXPECT_EQ(TessivContents::eqzCompanionPath(folder + "REC1.MP3"), folder + "PEA1.EQZ");
    EXPECT_EQ(TessivContents::markerCompanionPath(folder + "REC1.WAV"), folder + "PEA1.EQZ");
    EXPECT_EQ(TessivContents::markerCompanionPath(folder + "REC9.WAV"), folder + "REC9.WAV"); // none there
}

// Two files become one take only if the second number follows the first, both are of the same
// kind, and the first file's last granule equals the second's first and is not zero. Each case but
// the first and the last breaks one of these conditions.
TEST_F(RecorderScanTest, ContinuedFilesJoinOnlyWhenNumberKindAndGranulesFollow)
{
    struct Case
    {
        const char* what;
        const char* first;
        const char* second;
        std::uint64_t firstEnd, secondBegin;
        int takes;
    };
    // In the last case plain text order would put REC10 before REC9, and the pair would not be
    // seen as consecutive; the numbers have to be compared by value.
    const Case cases[] = {
        { "granules meet", "REC1.WAV", "REC2.WAV", 5000, 5000, 1 },
        { "granules differ", "REC1.WAV", "REC2.WAV", 5000, 5001, 2 },
        { "granules are zero", "REC1.WAV", "REC2.WAV", 0, 0, 2 },
        { "another kind of file", "REC1.MP3", "REC2.WAV", 5000, 5000, 2 },
        { "numbers as numbers", "REC9.WAV", "REC10.WAV", 5000, 5000, 1 },
    };
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case gets a folder of its own, so files from an earlier case cannot add takes or
        // join with the new ones.
        RecorderVolume volume(temporary / ("volume" + juce::String(++n)));
        for (const auto* name : { c.first, c.second })
        {
            const juce::File file = volume.folder().getChildFile(name);
            if (file.hasFileExtension(".MP3"))
                volume.addMp3(name, 0.5);
            else
                volume.addWav(name, 24000, 48000, 16);
        }
        // Builds the companion's name, for example "REC10.WAV" to "PEA10.EQZ".
        const auto pea = [](const char* name) { return juce::String(name).replace("REC", "PEA").upToLastOccurrenceOf(".", false, false) + ".EQZ"; };
        volume.addEqz(pea(c.first), 1000, c.firstEnd);
        volume.addEqz(pea(c.second), c.secondBegin, 9000);
        ASSERT_EQ(rig.scan(volume.folder()), c.takes);
        if (c.takes == 1)
        {
            const auto& take = rig.library->GetRecording(0);
            EXPECT_EQ(take.files.size(), 2);
            // Two files of 24000 samples each add up to 48000, one second at 48 kHz.
            EXPECT_EQ(take.lengthInSamples, 48000u);
            EXPECT_DOUBLE_EQ(take.duration, 1.0);
            EXPECT_EQ(take.name, juce::File(c.first).getFileNameWithoutExtension());
            // The joined take keeps the last granule of its first file, 5000 in the first case,
            // and not the 9000 of the second.
            EXPECT_EQ(take.lastGranule, c.firstEnd);
        }
    }
}

// Builds a record as a scan would give it, for one file at 48 kHz. The path only supplies a name
// and a number, and no such file is needed. The markers carry neither the start nor the dropout
// flag, not even one at position 0.
RecordingInfo takePart(const char* file, std::uint64_t first, std::uint64_t last, std::uint64_t length,
                       std::vector<double> markers = {})
{
    RecordingInfo r;
    r.files = juce::StringArray(juce::String("/v/") + file);
    r.name = juce::File(r.files[0]).getFileNameWithoutExtension();
    r.firstGranule = first;
    r.lastGranule = last;
    r.lengthInSamples = length;
    r.duration = double(length) / 48000;
    r.sampleRate = 48000;
    r.markers.sampleRate = 48000;
    for (const double m : markers)
        r.markers.markers.push_back({ 0, 0, m });
    return r;
}

TEST(RecorderTakes, JoinInListOrderAndMoveTheLaterMarkers)
{
    // Listed in the opposite order, the pair stays apart.
    EXPECT_EQ(TessivContents::joinContinuedFiles({ takePart("REC2.WAV", 50, 90, 10), takePart("REC1.WAV", 10, 50, 10) }).size(), 2u);

    // Each file is matched against the one just before it, not against the take: after REC2 joins,
    // REC3 begins at 90, which is REC2's last granule and not REC1's 50. REC3's own last granule
    // of 0 does no harm, as nothing follows it.
    const auto joined = TessivContents::joinContinuedFiles(
        { takePart("REC1.WAV", 10, 50, 1000, { 0, 200 }), takePart("REC2.WAV", 50, 90, 500, { 0, 100 }),
          takePart("REC3.WAV", 90, 0, 100, { 0, 50 }) });
    ASSERT_EQ(joined.size(), 1u);
    std::vector<double> positions;
    for (const auto& m : joined[0].markers.markers)
        positions.push_back(m.position);
    // Each later part loses its first entry (its start) and moves by the length before it.
    EXPECT_EQ(positions, (std::vector<double> { 0, 200, 1100, 1550 }));
    // 1000 + 500 + 100 samples. The offsets used above are the sums before each part: 1000 + 100 =
    // 1100 for REC2's marker and 1500 + 50 = 1550 for REC3's.
    EXPECT_EQ(joined[0].lengthInSamples, 1600u);
    EXPECT_EQ(joined[0].files.size(), 3);
}

// A reader can give lengths up to the largest int64 (a WAV's 64-bit data size claims what it
// likes): parts whose sum would pass that stay takes of their own, each with its own length,
// where three such parts wrapped to one take shorter than any of them.
TEST(RecorderTakes, PartsThatWouldPassTheLongestTakeStartTakesOfTheirOwn)
{
    constexpr auto longest = std::uint64_t(std::numeric_limits<std::int64_t>::max());
    // Numbers and granules follow on, so only the length keeps these parts separate. With longest
    // = 2^63 - 1, three of them summed in 64 bits would wrap to 2^63 - 3, two samples less than
    // one part.
    const auto joined = TessivContents::joinContinuedFiles({ takePart("REC1.WAV", 10, 50, longest, { 0, 100 }),
                                                             takePart("REC2.WAV", 50, 90, longest, { 0, 100 }),
                                                             takePart("REC3.WAV", 90, 130, longest) });
    ASSERT_EQ(joined.size(), 3u);
    for (const auto& take : joined)
    {
        EXPECT_EQ(take.lengthInSamples, longest);
        EXPECT_EQ(take.files.size(), 1);
    }
    // A part that starts its own take keeps its markers as they were: the position is still 100,
    // not moved by the length of the take before.
    EXPECT_EQ(joined[1].markers.markers.back().position, 100.0);

    // Up to the longest take they still join.
    const auto half = longest / 2;
    // The limit itself is allowed: the first two parts add up to exactly the longest take and
    // join, and the single sample of REC3 would pass it, so it stands alone.
    const auto whole = TessivContents::joinContinuedFiles(
        { takePart("REC1.WAV", 10, 50, half), takePart("REC2.WAV", 50, 90, longest - half),
          takePart("REC3.WAV", 90, 130, 1) });
    ASSERT_EQ(whole.size(), 2u);
    EXPECT_EQ(whole[0].lengthInSamples, longest);
    EXPECT_EQ(whole[1].lengthInSamples, 1u);
}

// A number past int is no recorder's: such a file starts a take of its own, whatever follows it.
TEST(RecorderTakes, FilesNumberedPastAnIntNeverJoin)
{
    // The second pair catches a number cut to 32 bits: 4294967304 is 2^32 + 8 and would turn into
    // 8, which seems to follow 7. The granules of each pair meet, so the number alone must keep
    // the files apart.
    for (const auto& [first, second] : { std::pair { "REC2147483648.WAV", "REC2147483649.WAV" },
                                         std::pair { "REC7.WAV", "REC4294967304.WAV" },
                                         std::pair { "REC4294967295.WAV", "REC1.WAV" } })
        EXPECT_EQ(TessivContents::joinContinuedFiles({ takePart(first, 10, 50, 10), takePart(second, 50, 90, 10) }).size(), 2u)
            << first << " then " << second;
    // 2147483647 is the largest int and still counts as a number, so the rule begins exactly one
    // above it.
    EXPECT_EQ(TessivContents::joinContinuedFiles({ takePart("REC2147483646.WAV", 10, 50, 10),
                                                   takePart("REC2147483647.WAV", 50, 90, 10) }).size(), 1u);
}

TEST(RecorderTakes, ChaptersAreThirtyMinuteBlocksWithTheirMarkers)
{
    using Chapter = TessivContents::ChapterInfo;
    // Samples in a thirty-minute block at 48 kHz: 86400000.
    constexpr std::uint64_t step = 48000ull * 1800;
    struct Mark
    {
        double position;
        int start, dropout;
    };
    struct Case
    {
        const char* what;
        std::uint64_t length;
        std::vector<Mark> marks;
        std::vector<Chapter> chapters;
    };
    // The first value of a chapter tells what opened it: 0 a block border, 1 a plain marker, 2 a
    // start. A length gives length / step + 1 blocks, rounded down, which is why an exact multiple
    // ends with an empty one; a take shorter than one block gets chapters from its markers only.
    // In the chain case the 500 comes first in the list, so 100 and 300 lie before the current
    // chapter's begin and cut nothing.
    const Case cases[] = {
        { "a short take has only its markers", 48000 * 60, { { 0, 1, 0 }, { 4800, 0, 0 }, { 9600, 0, 1 } },
          { { 2, 0, 4800 }, { 1, 4800, 48000 * 60 } } },
        { "a short take without markers has none", 48000 * 60, {}, {} },
        { "a start at 0 cuts the first chapter to nothing", step + 100, { { 0, 1, 0 }, { step + 50, 0, 0 } },
          { { 0, 0, 0 }, { 2, 0, step }, { 0, step, step + 50 }, { 1, step + 50, step + 100 } } },
        { "markers chain in list order within their block", step * 2 - 1, { { 500, 0, 0 }, { 100, 0, 0 }, { 300, 0, 0 } },
          { { 0, 0, 500 }, { 1, 500, step }, { 0, step, step * 2 - 1 } } },
        { "an exact multiple ends with an empty block", step * 2, {},
          { { 0, 0, step }, { 0, step, step * 2 }, { 0, step * 2, step * 2 } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        RecordingInfo r;
        r.sampleRate = 48000;
        r.lengthInSamples = c.length;
        r.markers.sampleRate = 48000;
        for (const auto& m : c.marks)
            r.markers.markers.push_back({ std::uint8_t(m.start), std::uint8_t(m.dropout), m.position });
        TessivContents::makeChapters(r);
        EXPECT_EQ(r.chapters, c.chapters);
    }

    // No sample rate is set, so the length of a block in samples cannot be worked out, and no
    // chapters are made.
    RecordingInfo noRate;
    noRate.lengthInSamples = 1000;
    TessivContents::makeChapters(noRate);
    EXPECT_TRUE(noRate.chapters.empty());
}

// A damaged file can claim a length of millions of chapters; the take gets the first 100,000
// blocks, each inside the take.
TEST(RecorderTakes, ADamagedLengthStopsAtTheBoundOfChapterBlocks)
{
    // At one sample a second a block is 1800 samples, so 2^62 samples would ask for more than
    // 10^15 blocks. The last one kept has index 99999 and runs from 179998200 to 180000000.
    RecordingInfo r;
    r.sampleRate = 1;
    r.lengthInSamples = std::uint64_t(1) << 62;
    r.markers.sampleRate = 1;
    TessivContents::makeChapters(r);
    ASSERT_EQ(r.chapters.size(), 100000u);
    EXPECT_EQ(r.chapters.back(), (TessivContents::ChapterInfo { 0, 99999ull * 1800, 100000ull * 1800 }));
}

// Continued files can add up to a length near the largest number: the last block ends at the
// take's end, never before its start.
TEST(RecorderTakes, TheLastBlockOfTheLongestTakeEndsAtItsEnd)
{
    // The rate is a power of two, so a double holds it exactly. The length is just under 4096 *
    // 2^52 samples and a block is 1800 * 2^52, which gives two full blocks and a part of a third.
    // The third block's full end, 5400 * 2^52, does not fit in 64 bits and would wrap to 1304 *
    // 2^52, before its start at 3600 * 2^52; it has to be cut at the take's length.
    RecordingInfo r;
    r.sampleRate = double(std::uint64_t(1) << 52);
    r.lengthInSamples = std::numeric_limits<std::uint64_t>::max();
    r.markers.sampleRate = r.sampleRate;
    TessivContents::makeChapters(r);
    const std::uint64_t step = 1800ull << 52;
    EXPECT_EQ(r.chapters, (std::vector<TessivContents::ChapterInfo> {
                              { 0, 0, step }, { 0, step, 2 * step }, { 0, 2 * step, r.lengthInSamples } }));
}

TEST_F(RecorderScanTest, AnHourAt48kHzMakesThreeChapterBlocks)
{
    RecorderVolume volume(temporary / "volume");
    const auto take = volume.addSparseWav("REC1.WAV", 48000ll * 3600);
    // Confirms with ffprobe that the file really declares an hour, 48000 * 3600 samples, before
    // the scan's result is judged by it.
    ASSERT_EQ(probe({ "-show_entries", "stream=duration_ts" }, take), "172800000");
    ASSERT_EQ(rig.scan(volume.folder()), 1);
    const auto& record = rig.library->GetRecording(0);
    EXPECT_EQ(record.lengthInSamples, 172800000u);
    // An hour is exactly two blocks of 86400000 samples, so the third chapter is the empty block
    // at the end, as in the "exact multiple" case above, here reached through a scanned file.
    EXPECT_EQ(record.chapters, (std::vector<TessivContents::ChapterInfo> {
                                   { 0, 0, 86400000 }, { 0, 86400000, 172800000 }, { 0, 172800000, 172800000 } }));
}

} // namespace
