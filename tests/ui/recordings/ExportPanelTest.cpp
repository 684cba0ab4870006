// The export panel: the name filter, the platform rules, the export button's text and colour,
// export jobs written into a temporary folder (checked with ffprobe), outputs confined to the
// chosen folder, export marks set only once the exporter has written the files, and deletion.
#include "BrowserRig.h"

#include "platform/FileLooks.h"
#include "platform/FileOpener.h"
#include "support/MessageThreadWatchdog.h"

#include "ui/kit/Palette.h"
#include "ui/recordings/ExportPanel.h"
#include "ui/recordings/RecordingNameFilter.h"
#include "ui/recordings/Recordings.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace tessiv::test;

// Asks ffprobe for one entry, such as "stream=codec_name", and returns its bare value: nw=1 drops
// the section wrappers and nk=1 the key, so the answer reads "pcm_f32le" and not
// "codec_name=pcm_f32le". The closing newline is trimmed because the tests compare the result as a
// whole string.
juce::String probeOutput(const juce::File& file, const char* entries)
{
    return runTool({ findTool("ffprobe"), "-v", "error", "-show_entries", entries, "-of", "default=nw=1:nk=1",
                     file.getFullPathName() })
        .trim();
}

// One export panel over the rig's library, player and exporter. The tests press the panel's own
// buttons; the folder dialog is replaced by a function that notes where it would open and hands
// back `answer`.
struct ExportPanelTest : ::testing::Test
{
    BrowserRig rig;
    // The two halves of a deletion: the panel emits the first when Delete is pressed, and the
    // tests emit the second themselves, in the role of the confirmation dialog.
    sigslot::signal_st<> deleteRequested, deleteConfirmed;
    std::unique_ptr<ExportPanel> panel;
    TemporaryFolder outputs;
    // What the folder chooser answers: a folder, or nothing (cancelled).
    std::optional<juce::File> answer;
    int chooserOpened = 0;
    // Written at each opening of the chooser, cancelled ones included, and kept until the next
    // one.
    juce::File chooserStart;

    void SetUp() override
    {
        panel = std::make_unique<ExportPanel>(*rig.exporter, *rig.player, *rig.library, deleteRequested,
                                              deleteConfirmed);
        panel->setBounds(0, 255, 750, 394);
        // Where the system's chooser starts for the starts the panel hands it.
        panel->chooseFolder = [this](const juce::String&, const ChooserStart& start,
                                     std::function<void(const juce::File&)> chosen) {
            ++chooserOpened;
            chooserStart = chooserStartFor(start);
            // A null juce::File tells the panel that the chooser was cancelled. The answer is
            // copied at this point, so changing `answer` before the callback runs does not alter a
            // chooser that is already open.
            const auto result = answer.value_or(juce::File());
            // Posted instead of called directly, so the panel receives its folder after its click
            // handler has returned, as from a dialog that does not block.
            juce::MessageManager::callAsync([chosen, result] { chosen(result); });
        };
        pumpMessages(); // the boxes' first notifications
    }
    // Destroys the panel while the whole fixture still lives. By declaration order alone,
    // `outputs` and the chooser fields, which the panel's chooseFolder reaches through `this`,
    // would be destroyed before it.
    void TearDown() override { panel.reset(); }

    // Makes one recording current with a selection from its start to its end, which the panel
    // treats as the whole recording and not as a partial selection.
    void select(int index)
    {
        Recordings::SelectIndex(*rig.library, index);
        // The player needs the files before GetLength is read below; in the other order the
        // selection would end at the length of whatever was loaded before.
        rig.player->files.set(rig.library->GetRecording(index).files);
        rig.library->SelectionStart.set(0);
        rig.library->SelectionEnd.set(rig.player->GetLength());
    }

    // Presses Export with the chooser answering `folder`, and waits for the exporter's end.
    std::optional<AudioExporter::State> exportInto(const juce::File& folder)
    {
        // `answer` stays set afterwards, so a test that wants a cancelled chooser next has to
        // reset it first.
        answer = folder;
        // Counted before the click, so the end of an earlier export is not taken for this one's.
        // triggerClick only posts the click, hence the pumping that follows.
        const auto before = rig.finished.size();
        panel->exportButton.triggerClick();
        // If no export ends within 120 s the result is empty, which equals no State, so a
        // comparison with Done or Error fails instead of reading an old result.
        if (!pumpUntil([&] { return rig.finished.size() > before; }, 120000))
            return std::nullopt;
        return rig.finished.back();
    }
};

// The filter removes characters and does nothing else: "a.b/c:d" closes up to "abcd", and the
// second case keeps the space that stood before its run of dropped symbols, since nothing is
// trimmed.
TEST(RecordingNameFilter, KeepsAllButTheFileNameCharacters)
{
    juce::TextEditor editor;
    RecordingNameFilter filter;
    const std::pair<const char*, const char*> cases[] = {
        { "a.b/c:d", "abcd" },
        { "Take \"1\" #2 @home, ok; <x> *^|?\\", "Take 1 2 home ok x " },
        { "Ünïcode Name", "Ünïcode Name" },
    };
    // Both sides go through CharPointer_UTF8 because juce::String takes a plain char pointer as
    // ASCII, which would spoil the accented case.
    for (const auto& [typed, kept] : cases)
        EXPECT_EQ(filter.filterNewText(editor, juce::CharPointer_UTF8(typed)), juce::String(juce::CharPointer_UTF8(kept)));
    const juce::String longName = juce::String::repeatedString("n", 300);
    EXPECT_EQ(filter.filterNewText(editor, longName), longName) << "no length limit";
}

// The state right after construction, with an empty library: the 32-bit Float preset is in force,
// its boxes are locked, and export, delete, colour and name editing are off because there is no
// recording to apply them to.
TEST_F(ExportPanelTest, SettlesOnThirtyTwoBitFloatWithNothingSelected)
{
    EXPECT_EQ(panel->platformBox.getText(), "32-bit Float");
    EXPECT_EQ(panel->formatBox.getSelectedId(), 1);
    EXPECT_EQ(panel->bitDepthBox.getText(), "32 bit float");
    EXPECT_FALSE(panel->bitDepthBox.isEnabled());
    EXPECT_FALSE(panel->bitRateBox.isVisible());
    EXPECT_EQ(panel->bitLabel.getText(), "Bit Depth");
    for (auto* box : { &panel->formatBox, &panel->rateBox, &panel->loudnessBox, &panel->gainModeBox })
        EXPECT_FALSE(box->isEnabled());
    EXPECT_FALSE(panel->exportButton.isEnabled());
    EXPECT_FALSE(panel->deleteButton.isEnabled());
    EXPECT_FALSE(panel->colourSlider.isEnabled());
    // JUCE stores a component's alpha in one byte, so half transparency reads back as 128/255,
    // about 0.502, and a comparison with 0.5f would fail.
    EXPECT_FLOAT_EQ(panel->colourSlider.getAlpha(), 128.0f / 255.0f);
    EXPECT_FALSE(panel->editButton.isVisible());
    EXPECT_FALSE(panel->nameLabel.isEditable());
    // Compared as a whole struct, so the values behind disabled and hidden boxes are checked as
    // well as those the user can see.
    const auto s = panel->CurrentSettings();
    EXPECT_EQ(s, (AudioExporter::ExportSettings { ".wav", 48000, 256, 32, 0, 1, 0 }));
}

// A preset writes its values into the boxes and locks them; Custom unlocks them and keeps what the
// last preset left. The format decides whether the bit rate or the bit depth box shows.
TEST_F(ExportPanelTest, PresetsAndCustomChoicesSetTheBoxes)
{
    struct Case
    {
        int platform;
        const char* name;
        int format, rate, bitRate, bitDepth, loudness;
    };
    // From "Custom" with 192 kbps and 24 bit chosen: a preset without a bit rate (0) or depth
    // leaves that box as it was.
    const Case cases[] = {
        { 3, "Spotify", 1, 48000, 192, 24, 4 },
        { 4, "iTunes", 2, 44100, 256, 24, 6 },
        { 7, "Buzzsprout", 2, 44100, 192, 24, 6 },
    };
    for (const auto& c : cases)
    {
        // Each round starts from Custom with the same two values. Without that, the 256 that
        // iTunes sets would still be in the box when Buzzsprout, which has no bit rate of its own,
        // is expected to show 192.
        panel->platformBox.setSelectedId(2, juce::sendNotificationSync);
        // Seeded without a notification, so the preset chosen next is the first change the panel
        // reacts to.
        panel->bitRateBox.setSelectedId(192, juce::dontSendNotification);
        panel->bitDepthBox.setSelectedId(24, juce::dontSendNotification);
        panel->platformBox.setSelectedId(c.platform, juce::sendNotificationSync);
        pumpMessages();
        EXPECT_EQ(panel->platformBox.getText(), c.name);
        EXPECT_EQ(panel->formatBox.getSelectedId(), c.format) << c.name;
        EXPECT_EQ(panel->rateBox.getSelectedId(), c.rate) << c.name;
        EXPECT_EQ(panel->bitRateBox.getSelectedId(), c.bitRate) << c.name;
        EXPECT_EQ(panel->bitDepthBox.getSelectedId(), c.bitDepth) << c.name;
        EXPECT_EQ(panel->loudnessBox.getSelectedId(), c.loudness) << c.name;
        EXPECT_FALSE(panel->formatBox.isEnabled()) << c.name;
    }
    // The panel is still on Buzzsprout, the last case. Its loudness box has id 6 while the
    // settings carry -16: the ids are positions in the box, and CurrentSettings turns them into
    // targets.
    EXPECT_EQ(panel->CurrentSettings().loudnessTarget, -16);

    panel->platformBox.setSelectedId(2, juce::sendNotificationSync);
    // The 2 comes from Buzzsprout, the preset in force before. With this format the bit rate box
    // shows; the switch to format 1 further down brings the bit depth box back in its place.
    EXPECT_EQ(panel->formatBox.getSelectedId(), 2) << "Custom keeps every choice";
    EXPECT_TRUE(panel->formatBox.isEnabled());
    EXPECT_TRUE(panel->rateBox.isEnabled());
    EXPECT_TRUE(panel->loudnessBox.isEnabled());
    EXPECT_TRUE(panel->gainModeBox.isEnabled());
    EXPECT_TRUE(panel->bitRateBox.isVisible());
    EXPECT_FALSE(panel->bitDepthBox.isVisible());
    EXPECT_EQ(panel->bitLabel.getText(), "Bit Rate");
    panel->formatBox.setSelectedId(1, juce::sendNotificationSync);
    EXPECT_TRUE(panel->bitDepthBox.isEnabled());
    EXPECT_EQ(panel->bitLabel.getText(), "Bit Depth");

    // 44100 is chosen first so that the jump to 48000 can be seen. Had the rate stood at 48000
    // already, the check after the gain mode change would pass whether or not the panel forces it.
    panel->rateBox.setSelectedId(44100, juce::sendNotificationSync);
    panel->gainModeBox.setSelectedId(3, juce::sendNotificationSync);
    pumpMessages();
    EXPECT_EQ(panel->rateBox.getSelectedId(), 48000) << "Dynamic gain works at 48 kHz";
    EXPECT_FALSE(panel->rateBox.isEnabled());
    EXPECT_EQ(panel->CurrentSettings().gainMode, 3);
}

// The text depends on the selection first and the platform second: a real part of the recording
// gives "Export Selection" on either platform, while the whole recording or an empty range falls
// back to the platform's own text.
TEST_F(ExportPanelTest, TheExportButtonSaysWhatWillBeExported)
{
    RecorderVolume v(rig.volumes / "REC");
    // Three seconds at 48 kHz are 144000 samples, so the range from 48000 to 96000 used below lies
    // strictly inside and cannot be taken for the whole recording.
    v.addWav("REC1.WAV", 48000 * 3, 48000, 16);
    v.addWav("REC2.WAV", 48000 * 3, 48000, 16);
    ASSERT_EQ(rig.scan(v.folder()), 2);
    select(0);
    const auto length = rig.player->GetLength();
    ASSERT_GT(length, 96000u);
    struct Case
    {
        int platform;
        std::uint64_t start, end;
        const char* text;
        int colour;
    };
    // The last row has equal start and end. Such an empty range counts as no selection, so the
    // button reads "Export", stays enabled and has the same colour as for the whole recording.
    const Case cases[] = {
        { 1, 0, length, "Export 32-bit Float", 43 },  { 3, 0, length, "Export", 44 },
        { 3, 48000, 96000, "Export Selection", 43 },  { 1, 48000, 96000, "Export Selection", 43 },
        { 3, 5000, 5000, "Export", 44 },
    };
    // No messages are pumped between the changes and the checks, so the panel has to update the
    // button within the notifications themselves.
    for (const auto& c : cases)
    {
        panel->platformBox.setSelectedId(c.platform, juce::sendNotificationSync);
        rig.library->SelectionStart.set(c.start);
        rig.library->SelectionEnd.set(c.end);
        EXPECT_EQ(panel->exportButton.getButtonText(), c.text) << c.start << "-" << c.end;
        EXPECT_EQ(panel->exportButton.findColour(juce::TextButton::buttonColourId), paletteColour(c.colour));
        EXPECT_TRUE(panel->exportButton.isEnabled());
    }
    panel->platformBox.setSelectedId(3, juce::sendNotificationSync);
    rig.library->SelectionStart.set(48000);
    rig.library->SelectionEnd.set(96000);
    std::vector<RecordingInfo> records;
    // Two recordings are listed but just the current one yields a job. The library keeps the
    // selection in samples and the job in milliseconds: 48000 samples at 48 kHz become 1000, and
    // 96000 become 2000.
    const auto jobs = panel->MakeJobs(outputs.get(), records);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].start, 1000u);
    EXPECT_EQ(jobs[0].end, 2000u);
}

TEST_F(ExportPanelTest, ExportsTheSelectionIntoTheChosenFolderAndMarksItWhenWritten)
{
    RecorderVolume v(rig.volumes / "REC");
    v.addWav("REC1.WAV", 48000 * 3, 48000, 24);
    ASSERT_EQ(rig.scan(v.folder()), 1);
    select(0);
    rig.library->SelectionStart.set(48000);
    rig.library->SelectionEnd.set(96000);
    ASSERT_EQ(rig.library->NewCount.get(), 1);

    // Optional, so that a start signal that did not arrive (empty) is told apart from one that
    // arrived with no marks set (0).
    std::optional<size_t> marksAtStart;
    // Declared after the variable it writes, so the connection is cut before that variable goes
    // out of scope.
    sigslot::scoped_connection started = rig.exporter->exportStarted.connect(
        [&](AudioExporter::State) { marksAtStart = rig.library->ExportedKeys.size(); });
    ASSERT_EQ(exportInto(outputs.get()), AudioExporter::Done) << rig.exporter->lastError;
    EXPECT_EQ(marksAtStart, std::optional<size_t>(0)) << "nothing is marked before the file is written";

    const auto out = outputs / "REC1.wav";
    ASSERT_TRUE(out.existsAsFile());
    // The source has 24 bits; the preset in force is 32-bit Float, so the result has to be
    // little-endian float PCM whatever the source's depth.
    EXPECT_EQ(probeOutput(out, "stream=codec_name"), "pcm_f32le");
    EXPECT_EQ(probeOutput(out, "stream=sample_rate"), "48000");
    // Samples 48000 to 96000 are one second of a three-second source, so a file of about 3.0 would
    // mean that the selection was ignored.
    EXPECT_NEAR(probeOutput(out, "format=duration").getDoubleValue(), 1.0, 0.01);
    EXPECT_EQ(panel->exportDirectory, outputs.get().getFullPathName());
    EXPECT_EQ(rig.library->ExportedKeys.size(), 1u);
    EXPECT_EQ(rig.library->NewCount.get(), 0);

    const auto before = rig.finished.size();
    answer.reset();
    panel->exportButton.triggerClick();
    // There is no event to wait for when nothing should happen, so the messages are pumped for a
    // while to give an unwanted export the chance to show.
    pumpMessages(100);
    EXPECT_EQ(rig.finished.size(), before) << "a cancelled chooser exports nothing";
    EXPECT_EQ(chooserStart, outputs.get()) << "the chooser opens at the last folder";
}

// The file is deleted after the scan, so the panel still offers the recording and the failure
// arises in the exporter. Neither an export mark nor a lower count of new recordings may result,
// or the user would take the recording for saved.
TEST_F(ExportPanelTest, AFailedExportMarksNothing)
{
    RecorderVolume v(rig.volumes / "REC");
    const auto wav = v.addWav("REC1.WAV", 48000, 48000, 16);
    ASSERT_EQ(rig.scan(v.folder()), 1);
    select(0);
    ASSERT_TRUE(wav.deleteFile());
    const auto state = exportInto(outputs.get());
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(*state, AudioExporter::Error);
    EXPECT_TRUE(rig.library->ExportedKeys.empty());
    EXPECT_EQ(rig.library->NewCount.get(), 1);
}

TEST_F(ExportPanelTest, FoldersOnAMountThatDoesNotAnswerCountAsGoneWithoutWaiting)
{
    // The recording is gone too, so that the export ends in its error and writes nothing where
    // it goes instead (the documents folder).
    RecorderVolume v(rig.volumes / "REC");
    const auto wav = v.addWav("REC1.WAV", 48000, 48000, 16);
    ASSERT_EQ(rig.scan(v.folder()), 1);
    select(0);
    ASSERT_TRUE(wav.deleteFile());

    const auto dead = outputs / "dead";
    ASSERT_TRUE(dead.createDirectory());
    platform::HeldFileLook held;
    // From here a look at this folder gets no answer until release is called, although the folder
    // itself exists on disk.
    held.hold(dead.getFullPathName().toStdString());
    panel->folderLooks = std::make_unique<platform::FileLooks>(held.look(), platform::FileLooks::defaultPatience,
                                                               &held.clock());
    // These looks are shared beyond the fixture, unlike the panel's own, so they are replaced
    // separately here and put back at the end of the test.
    chooserStartLooks() = platform::FileLooks(held.look(), platform::FileLooks::defaultPatience, &held.clock());
    panel->exportDirectory = dead.getFullPathName();
    const auto documents = juce::File::getSpecialLocation(juce::File::userDocumentsDirectory);
    // The documents folder, or home where there is none.
    const auto documentsStart = chooserStartFor(documents);

    MessageThreadWatchdog watchdog;
    watchdog.doing("exporting from and into a folder whose mount does not answer");
    // The dead folder plays both parts: it is the remembered folder the chooser would start in,
    // and it is also the answer the chooser gives. The first must turn into the documents start,
    // the second into the documents folder as destination.
    EXPECT_EQ(exportInto(dead), AudioExporter::Error);
    EXPECT_EQ(chooserStart, documentsStart) << "the chooser does not open in the folder that does not answer";
    EXPECT_EQ(panel->exportDirectory, documents.getFullPathName());
    held.release(dead.getFullPathName().toStdString());
    // Puts the shared looks back on the listing look, so that later tests do not go on asking
    // `held`, which ends with this one.
    chooserStartLooks() = platform::FileLooks(platform::FileLooks::listingLook);
}

// The last folder and the documents folder both on a mount that stopped answering (a home on a
// network mount): the chooser's start costs one patience in all, and starts in the last folder
// again once the mount answers.
TEST_F(ExportPanelTest, TheChoosersStartWaitsOnePatienceForAMountThatDoesNotAnswer)
{
    RecorderVolume v(rig.volumes / "REC");
    v.addWav("REC1.WAV", 4800, 48000, 16);
    ASSERT_EQ(rig.scan(v.folder()), 1);
    select(0);
    const auto last = outputs / "last";
    ASSERT_TRUE(last.createDirectory());
    const auto documents = juce::File::getSpecialLocation(juce::File::userDocumentsDirectory);
    platform::HeldFileLook held { platform::FileLooks::listingLook };
    for (const auto& f : { last, documents })
        held.hold(f.getFullPathName().toStdString());
    // The panel's looks and the chooser's share the held looks' clock, which counts every wait.
    panel->folderLooks = std::make_unique<platform::FileLooks>(held.look(), platform::FileLooks::defaultPatience,
                                                               &held.clock());
    chooserStartLooks() = platform::FileLooks(held.look(), platform::FileLooks::defaultPatience, &held.clock());
    panel->exportDirectory = last.getFullPathName();

    MessageThreadWatchdog watchdog;
    watchdog.doing("opening the export chooser over a mount that does not answer");
    answer.reset();
    // Measured on the held looks' own clock, so the limit checked below concerns the waits that
    // were counted and not the speed of the machine.
    const auto before = held.clock().nowMs();
    panel->exportButton.triggerClick();
    // The click is only posted by triggerClick, so the chooser has not been opened until messages
    // have been pumped.
    ASSERT_TRUE(pumpUntil([&] { return chooserOpened == 1; }));
    EXPECT_LE(held.clock().nowMs() - before, platform::FileLooks::defaultPatience.count())
        << "one patience for the chooser's start, not one for each look";
    // Last folder and documents folder are both held, which leaves the home folder as the start.
    EXPECT_EQ(chooserStart, juce::File::getSpecialLocation(juce::File::userHomeDirectory));

    for (const auto& f : { last, documents })
        held.release(f.getFullPathName().toStdString());
    watchdog.doing("opening the export chooser once the mount answers");
    const auto end = juce::Time::getMillisecondCounter() + 10000;
    // A released look need not have its answer ready at once, so the chooser is opened again and
    // again until its start is right or 10 s have passed. `answer` is still empty, so each of
    // these openings is cancelled and exports nothing.
    while (chooserStart != last && juce::Time::getMillisecondCounter() < end)
    {
        panel->exportButton.triggerClick();
        pumpMessages(1);
    }
    EXPECT_EQ(chooserStart, last) << "the chooser starts in the last folder again";
    chooserStartLooks() = platform::FileLooks(platform::FileLooks::listingLook);
}

TEST_F(ExportPanelTest, TickedRecordingsExportWholeAndConsoleNamesStayInsideTheFolder)
{
    ConsoleVolume v(rig.volumes.get());
    // The title comes from the recording's metadata, which the panel uses for the output name.
    // Joined to the folder as it is, this one would climb two levels up.
    v.addRecording("A", ".wav", 1.0, ConsoleVolume::metaXml("../../escaped", 1, false, ""));
    v.addRecording("B", ".wav", 0.5, ConsoleVolume::metaXml("Plain", 2, false, ""));
    ASSERT_EQ(rig.scan(v.folder()), 2);
    EXPECT_TRUE(panel->deleteButton.isVisible()) << "the console's volume";
    {
        // The lock covers the ticks and the index so that no reader sees one without the other. It
        // is released before the signal below, which has to be emitted by hand because the fields
        // were written directly.
        const std::lock_guard<std::recursive_mutex> l(rig.library->CurrentIndexLock);
        rig.library->TickedIndexes = { 0, 1 };
        rig.library->CurrentIndex = -2;
    }
    rig.library->CurrentIndexChanged(-2);
    EXPECT_EQ(panel->exportButton.getButtonText(), "Export 32-bit Float");
    EXPECT_FALSE(panel->editButton.isVisible());

    // Two levels down, so that a name that climbs out lands in the temporary folder still.
    const auto chosen = outputs.get().getChildFile("in").getChildFile("here");
    ASSERT_TRUE(chosen.createDirectory());
    std::vector<RecordingInfo> records;
    const auto jobs = panel->MakeJobs(chosen, records);
    ASSERT_EQ(jobs.size(), 2u);
    // With ticked recordings the job has no end at all, instead of an end computed from a length;
    // the exporter then reads until the file runs out.
    for (size_t i = 0; i < jobs.size(); ++i)
    {
        EXPECT_EQ(jobs[i].folder, chosen.getFullPathName());
        EXPECT_EQ(jobs[i].start, 0u);
        EXPECT_FALSE(jobs[i].end.has_value()) << "read to the recording's end";
        EXPECT_TRUE(juce::File(jobs[i].destination).isAChildOf(chosen)) << jobs[i].destination;
    }

    ASSERT_EQ(exportInto(chosen), AudioExporter::Done) << rig.exporter->lastError;
    // Searched from the top of the temporary folder, not from `chosen`: with `chosen` at in/here,
    // "../../escaped" would land directly in `outputs`, where this search finds it and the parent
    // check below rejects it.
    const auto written = outputs.get().findChildFiles(juce::File::findFiles, true);
    EXPECT_EQ(written.size(), 2);
    for (const auto& f : written)
        EXPECT_EQ(f.getParentDirectory(), chosen) << f.getFullPathName();
    EXPECT_EQ(rig.library->ExportedKeys.size(), 2u);
}

TEST_F(ExportPanelTest, WholeRecordingsExportToTheirLastSample)
{
    // Lengths in no whole number of milliseconds: a whole recording, ticked or selected from its
    // start to its end, is written with every sample of its source, copied or normalised.
    RecorderVolume v(rig.volumes / "REC");
    // 48017 samples last 1000.35 ms and 24031 last 500.65 ms. An end cut to whole milliseconds
    // would give 48000 and 24000 samples, losing the last 17 and 31.
    const juce::File sources[] = { v.addWav("REC1.WAV", 48000 + 17, 48000, 24), v.addWav("REC2.WAV", 24000 + 31, 48000, 24) };
    ASSERT_EQ(rig.scan(v.folder()), 2);
    // For a WAV stream ffprobe counts duration_ts in units of one sample, so this is an exact
    // sample count and not a rounded time.
    const auto samplesOf = [](const juce::File& f) { return probeOutput(f, "stream=duration_ts"); };
    for (const auto& source : sources)
        ASSERT_EQ(samplesOf(source).getLargeIntValue(), source == sources[0] ? 48017 : 24031);

    struct Case
    {
        const char* what;
        bool ticked;
        int platform; // 1 "32-bit Float", copied; 3 "Spotify", normalised to 24 bit
    };
    const Case cases[] = {
        { "ticked, copied", true, 1 },
        { "ticked, normalised", true, 3 },
        { "selected from start to end, copied", false, 1 },
        { "selected from start to end, normalised", false, 3 },
    };
    int n = 0;
    for (const auto& c : cases)
    {
        panel->platformBox.setSelectedId(c.platform, juce::sendNotificationSync);
        pumpMessages();
        if (c.ticked)
        {
            {
                const std::lock_guard<std::recursive_mutex> l(rig.library->CurrentIndexLock);
                rig.library->TickedIndexes = { 0, 1 };
                rig.library->CurrentIndex = -2;
            }
            rig.library->CurrentIndexChanged(-2);
        }
        else
        {
            // The ticks of the earlier rounds have to go before a single recording is selected,
            // since these rounds must export that one alone.
            rig.library->TickedIndexes.clear();
            select(0);
            // Confirms that a selection from start to end is taken as the whole recording; "Export
            // Selection" here would mean that the round tests a different path.
            ASSERT_EQ(panel->exportButton.getButtonText(), c.platform == 1 ? "Export 32-bit Float" : "Export");
        }
        // A new folder for each round, named 0 to 3, so that a file written by one round cannot
        // satisfy the checks of the next.
        const auto into = outputs / juce::String(n++);
        ASSERT_TRUE(into.createDirectory());
        ASSERT_EQ(exportInto(into), AudioExporter::Done) << c.what << ": " << rig.exporter->lastError;
        // Asks the library which source stands at index 0 instead of assuming that the scan lists
        // REC1 first.
        const juce::File selected(rig.library->GetRecording(0).files[0]);
        for (const auto& source : sources)
        {
            const auto out = into.getChildFile(source.getFileNameWithoutExtension() + ".wav");
            if (!c.ticked && source != selected)
            {
                EXPECT_FALSE(out.exists()) << c.what;
                continue;
            }
            EXPECT_EQ(samplesOf(out), samplesOf(source)) << c.what << ": " << out.getFileName();
        }
    }
}

TEST_F(ExportPanelTest, AMultichannelRecordingExportsEachFileIntoAFolderOfItsName)
{
    ConsoleVolume v(rig.volumes.get());
    const auto mix = v.addRecording("Take", ".wav", 0.5, ConsoleVolume::metaXml("Band", 3, true, ""));
    // The upper-case extension and the text file test the track listing: .WAV has to be accepted
    // in either case and written as .wav, and notes.txt has to be left out.
    ASSERT_TRUE(mix.copyFileTo(mix.getSiblingFile("Track 1.WAV")));
    ASSERT_TRUE(mix.copyFileTo(mix.getSiblingFile("Track 2.wav")));
    ASSERT_TRUE(mix.getSiblingFile("notes.txt").replaceWithText("not a recording"));
    ASSERT_EQ(rig.scan(v.folder()), 1);
    select(0);
    std::vector<RecordingInfo> records;
    const auto jobs = panel->MakeJobs(outputs.get(), records);
    ASSERT_EQ(jobs.size(), 1u);
    const auto band = outputs / "Band";
    // The job names just the recording's own file and sets eachTrack; its sibling tracks are found
    // later, by the exporter. Making the job thus neither lists the folder nor creates one.
    EXPECT_TRUE(jobs[0].eachTrack);
    EXPECT_EQ(jobs[0].folder, band.getFullPathName());
    EXPECT_EQ(jobs[0].files, juce::StringArray(records[0].files[0]));
    EXPECT_FALSE(band.exists()) << "the folder is made by the export, on its thread";

    // Normalised: only the recording's own file is brought to the target, the other tracks keep
    // their level (they are copies of it, so the loudness tells them apart).
    panel->platformBox.setSelectedId(3, juce::sendNotificationSync); // Spotify, -14 LUFS
    pumpMessages();
    ASSERT_EQ(exportInto(outputs.get()), AudioExporter::Done) << rig.exporter->lastError;
    const auto written = band.findChildFiles(juce::File::findFiles, false);
    juce::StringArray names;
    for (const auto& f : written)
        names.add(f.getFileName());
    // A directory listing comes in no fixed order, so the names are sorted before they are
    // compared.
    names.sort(true);
    EXPECT_EQ(names, juce::StringArray({ "Stereo Mix.wav", "Track 1.wav", "Track 2.wav" }));
    // Largest deviation from zero in the first channel, whichever sign it has: a range from -0.5
    // to 0.3 gives 0.5.
    const auto peak = [](const juce::File& f) {
        juce::WavAudioFormat wav;
        // The stream is released to the reader, which then owns it; the `true` has JUCE delete it
        // as well when no reader can be made.
        std::unique_ptr<juce::AudioFormatReader> reader(wav.createReaderFor(f.createInputStream().release(), true));
        if (reader == nullptr)
            return -1.0f;
        juce::Range<float> ranges[2];
        reader->readMaxLevels(0, reader->lengthInSamples, ranges, 2);
        return std::max(ranges[0].getEnd(), -ranges[0].getStart());
    };
    EXPECT_LT(peak(band.getChildFile("Stereo Mix.wav")), 0.6f * peak(mix)) << "the recording's own file is normalised";
    EXPECT_NEAR(peak(band.getChildFile("Track 1.wav")), peak(mix), 0.02f);
    EXPECT_NEAR(peak(band.getChildFile("Track 2.wav")), peak(mix), 0.02f);
}

TEST_F(ExportPanelTest, TheTracksOfARecordingOnAVolumeThatDoesNotAnswerAreListedWithoutTheWindow)
{
    // The held opener stands for the volume: the listing of the recording's folder returns only
    // once the test lets it.
    ConsoleVolume v(rig.volumes.get());
    const auto mix = v.addRecording("Take", ".wav", 0.5, ConsoleVolume::metaXml("Band", 3, true, ""));
    ASSERT_TRUE(mix.copyFileTo(mix.getSiblingFile("Track 1.WAV")));
    ASSERT_EQ(rig.scan(v.folder()), 1);
    select(0);
    const auto held = std::make_shared<platform::HeldFileOpener>();
    const auto volumeFolder = mix.getParentDirectory().getFullPathName();
    held->hold(volumeFolder);
    // Shared with the exporter, so the test keeps a handle through which it can let the listing go
    // on.
    rig.exporter->opener = held;

    MessageThreadWatchdog watchdog;
    watchdog.doing("exporting the tracks of a recording whose volume does not answer");
    // Done by hand instead of through exportInto, which would wait for an end that cannot come
    // before the release below.
    answer = outputs.get();
    const auto before = rig.finished.size();
    panel->exportButton.triggerClick();
    // Waits until the listing is really stuck. Checked any earlier, the busy state could hold just
    // because the export had not got that far.
    ASSERT_TRUE(pumpUntil([&] { return held->waiting(volumeFolder) == 1; }));
    pumpMessages(100);
    EXPECT_TRUE(rig.exporter->IsBusy());
    EXPECT_EQ(rig.finished.size(), before);

    held->release(volumeFolder);
    ASSERT_TRUE(pumpUntil([&] { return rig.finished.size() > before; }, 120000));
    EXPECT_EQ(rig.finished.back(), AudioExporter::Done) << rig.exporter->lastError;
    // The mix and its one track: the listing that was held back is still used in full after the
    // release.
    EXPECT_EQ((outputs / "Band").getNumberOfChildFiles(juce::File::findFiles), 2);
}

TEST_F(ExportPanelTest, DeletionRemovesTheSelectedFilesAndRescans)
{
    ConsoleVolume v(rig.volumes.get());
    v.addRecording("A", ".wav", 0.5, ConsoleVolume::metaXml("A", 1, false, ""));
    v.addRecording("B", ".wav", 0.5, ConsoleVolume::metaXml("B", 2, false, ""));
    ASSERT_EQ(rig.scan(v.folder()), 2);
    int requests = 0;
    sigslot::scoped_connection c = deleteRequested.connect([&] { ++requests; });
    select(1);
    // Copied before the deletion, because the rescan changes what stands at index 1.
    const auto doomed = rig.library->GetRecording(1).files;
    panel->deleteButton.triggerClick();
    pumpMessages();
    EXPECT_EQ(requests, 1) << "Delete only asks";
    EXPECT_TRUE(juce::File(doomed[0]).existsAsFile());
    // Forgets the changes reported so far, so that waitForScan answers for the scan that follows
    // the deletion and not for the one above.
    rig.changes.clear();
    deleteConfirmed();
    // The deletion runs on another thread, so its effect is waited for and not expected when the
    // signal returns.
    EXPECT_TRUE(pumpUntil([&] { return !juce::File(doomed[0]).existsAsFile(); }));
    EXPECT_EQ(rig.waitForScan(), 1);

    RecorderVolume other(rig.volumes / "REC");
    other.addWav("REC1.WAV", 4800, 48000, 16);
    ASSERT_EQ(rig.scan(other.folder()), 1);
    EXPECT_FALSE(panel->deleteButton.isVisible()) << "not a console's volume";
}

TEST_F(ExportPanelTest, DeletionOnAVolumeThatDoesNotAnswerHoldsOnlyItsOwnThread)
{
    // The held opener stands for the volume: the deletion of the held file returns only once
    // the test lets it.
    ConsoleVolume v(rig.volumes.get());
    v.addRecording("A", ".wav", 0.5, ConsoleVolume::metaXml("A", 1, false, ""));
    v.addRecording("B", ".wav", 0.5, ConsoleVolume::metaXml("B", 2, false, ""));
    ASSERT_EQ(rig.scan(v.folder()), 2);
    select(1);
    const auto doomed = rig.library->GetRecording(1).files[0];
    const auto held = std::make_shared<platform::HeldFileOpener>();
    held->hold(doomed);
    // Here the library gets the held opener, not the exporter: deleting is the library's work.
    rig.library->opener = held;

    MessageThreadWatchdog watchdog;
    watchdog.doing("deleting a recording whose volume does not answer");
    rig.changes.clear();
    deleteConfirmed();
    ASSERT_TRUE(pumpUntil([&] { return held->waiting(doomed) == 1; }));
    // Gives a scan started too early time to show up in `changes`. Such a scan would still find
    // the doomed file and list it again.
    pumpMessages(50);
    EXPECT_TRUE(juce::File(doomed).existsAsFile());
    EXPECT_TRUE(rig.changes.empty()) << "no scan before the deletion has ended";

    held->release(doomed);
    EXPECT_EQ(rig.waitForScan(), 1);
    EXPECT_FALSE(juce::File(doomed).existsAsFile());
}

TEST_F(ExportPanelTest, TheNameAndColourFollowTheCurrentRecording)
{
    RecorderVolume v(rig.volumes / "REC");
    v.addWav("REC1.WAV", 4800, 48000, 16);
    ASSERT_EQ(rig.scan(v.folder()), 1);
    select(0);
    EXPECT_EQ(panel->nameLabel.getText(), "REC1");
    EXPECT_TRUE(panel->editButton.isVisible());
    EXPECT_TRUE(panel->nameLabel.isEditableOnSingleClick());
    EXPECT_TRUE(panel->colourSlider.isEnabled());
    panel->colourSlider.setValue(6.0, juce::sendNotificationSync);
    EXPECT_EQ(rig.library->SelectedColour.get(), 6);
    panel->nameLabel.showEditor();
    auto* editor = panel->nameLabel.getCurrentTextEditor();
    ASSERT_NE(editor, nullptr);
    editor->setText("", false);
    // insertTextAtCaret goes through the editor's input filter, as typing does, whereas setText
    // bypasses it. "Interview: part/2" therefore loses its colon and slash and becomes "Interview
    // part2".
    editor->insertTextAtCaret("Interview: part/2");
    // `false` means that the edited text is not discarded, so closing the editor commits the name
    // to the library.
    panel->nameLabel.hideEditor(false);
    EXPECT_EQ(rig.library->SelectedName.get(), "Interview part2");
    EXPECT_EQ(panel->nameLabel.getText(), "Interview part2");
}

} // namespace
