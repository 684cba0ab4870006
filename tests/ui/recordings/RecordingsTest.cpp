// The recordings list: row texts, chapter rows, selection by click and tick, the selection
// panel's buttons and sort box, show groups across rebuilds, and the colour filter.
#include "BrowserRig.h"

#include "ui/recordings/RecordingListPanel.h"
#include "ui/recordings/RecordingSelectionPanel.h"
#include "ui/recordings/Recordings.h"

#include "support/PixelProbe.h"

#include <gtest/gtest.h>

namespace {

using namespace tessiv::test;
using Row = Recordings::RecordingItem;

// Fills in a record by hand, so what a row shows follows from these fields and no scan is needed.
// Callers change single fields afterwards; the duration is set directly and is not read from the
// path.
RecordingInfo recordOf(double seconds)
{
    RecordingInfo r;
    r.name = "REC1";
    r.files.add("/nowhere/REC1.WAV");
    r.duration = seconds;
    r.sampleRate = 48000;
    r.creationTime = 1709647629000; // 2024-03-05 14:07:09 UTC
    r.uncompressed = true;
    r.key = "k";
    return r;
}

// A column with no list behind it, for rows made from records written here.
struct Column
{
    // Declared first because the list takes references to this library and player; members are
    // destroyed in reverse order, so the list goes before them.
    BrowserRig rig;
    // -1 stands for no colour filter, the value the New button puts back in
    // SelectionButtonsTickNewAllAndNone.
    Property_Base<int> filter { -1 };
    sigslot::signal_st<> expandAll;
    Recordings list { *rig.library, *rig.player, filter, expandAll };

    // The row gets references to this column's list, library and player, so it has to be destroyed
    // before the column. The tests declare the column first, which gives that order.
    std::unique_ptr<Row> row(const RecordingInfo& r) { return std::make_unique<Row>(list, r, *rig.library, *rig.player); }
};

// Fixture with a real panel over a scanned folder. Tests fill the volume first and then set the
// panel's path, which starts the scan that builds the rows.
struct ListTest : ::testing::Test
{
    BrowserRig rig;
    Property_Base<BaseSessionInfo::UID> device { BaseSessionInfo::UID(BaseSessionInfo::LumoTx, 7) };
    // Passed to the panel by SetUp, so it has to outlive it. Calling it unticks all rows, as
    // SelectionButtonsTickNewAllAndNone checks.
    sigslot::signal_st<> selectNone;
    std::unique_ptr<RecordingListPanel> panel;
    juce::File volume = rig.volumes / "REC";

    void SetUp() override
    {
        panel = std::make_unique<RecordingListPanel>(*rig.library, *rig.player, selectNone, device);
        // These are also the bounds OneRecordingShowsNoSelectionPanel expects the list to fill
        // when it has the panel to itself.
        panel->setBounds(0, 0, 450, 394);
    }
    // Destroys the panel while the rig, the device property and the signal it was given still
    // exist, whatever the order of the members.
    void TearDown() override { panel.reset(); }

    Recordings& list() { return panel->getRecordings(); }
    RecordingSelectionPanel& selection() { return panel->getSelectionPanel(); }

    // Three takes of 1, 3 and 2 seconds, made in that order a minute apart.
    void listThreeTakes()
    {
        // The lengths are out of step with the creation times on purpose: sorting by date and
        // sorting by length then give four different orders.
        RecorderVolume v(volume);
        const std::int64_t base = 1709647629000;
        int i = 0;
        for (int seconds : { 1, 3, 2 })
        {
            const auto f = v.addWav("REC" + juce::String(++i) + ".WAV", 48000 * seconds, 48000, 16);
            // Sets the creation time explicitly, as files written one after another could share a
            // time. The increment above has already run, so REC1 gets base + 60000 and REC3 base +
            // 180000.
            rig.times.set(f.getFullPathName(), base + 60000 * i);
        }
        // Emptied before the path is set, so that what is waited for afterwards comes from this
        // scan and not from earlier changes.
        rig.changes.clear();
        panel->path.set(volume.getFullPathName());
        // The helper has to return void, because a failing ASSERT returns from it at once.
        ASSERT_EQ(rig.waitForScan(), 3);
        finishAnimations();
    }

    // Lets every row's opening or closing run to its end on the row's clock.
    void finishAnimations()
    {
        // One step is enough per row: the clock is put 100 seconds ahead, and a step that
        // overshoots stops at the target height and ends the timer. The clock is shared by all
        // rows, so it is put back after each step.
        for (auto& row : list().rows)
            if (row->isTimerRunning())
            {
                const auto saved = Row::nowMs;
                Row::nowMs = [] { return juce::Time::currentTimeMillis() + 100000; };
                row->timerCallback();
                Row::nowMs = saved;
            }
    }

    // Calls the list's own mouse handler with an event placed on the row, so no window or message
    // loop is involved. The index is not checked: the row must exist.
    void click(int rowIndex, int y = 10)
    {
        auto& row = *list().rows[(size_t) rowIndex];
        list().mouseDown(mouseAt(row, { 200, y }));
    }

    // Follows the order of the list's row objects, not their positions on screen, so hidden rows
    // are included.
    juce::StringArray names()
    {
        juce::StringArray n;
        for (auto& row : list().rows)
            n.add(row->nameLabel.getText());
        return n;
    }
};

TEST(RecordingRows, ShowKindLengthAndDateAsTheRecordSays)
{
    Column column;
    struct Case
    {
        double seconds;
        bool console, multichannel, float32, uncompressed;
        const char* kind;
        const char* length;
    };
    // The kinds have an order of precedence: a console recording is Stereo or Multitrack though it
    // is uncompressed too, and 32-bit wins over Uncompressed. Lengths drop fractions, so 0.5 s
    // gives 00:00, and hours appear from 3600 s on: 7384 = 2 * 3600 + 3 * 60 + 4 gives 2:03:04.
    const Case cases[] = {
        { 7384, false, false, false, true, "Uncompressed", "2:03:04" },
        { 59, false, false, false, false, "Compressed", "00:59" },
        { 3600, false, false, true, true, "32-bit", "1:00:00" },
        { 0.5, true, false, false, true, "Stereo", "00:00" },
        { 61, true, true, false, true, "Multitrack", "01:01" },
    };
    for (const auto& c : cases)
    {
        auto r = recordOf(c.seconds);
        r.isConsoleRecording = c.console;
        r.multichannel = c.multichannel;
        r.isFloat32 = c.float32;
        r.uncompressed = c.uncompressed;
        const auto rowRow = column.row(r);
        auto& row = *rowRow;
        EXPECT_EQ(row.kindLabel.getText(), c.kind) << c.seconds;
        EXPECT_EQ(row.lengthLabel.getText(), c.length) << c.seconds;
        // The record's time is 14:07 UTC, so the text has to come out without a shift to another
        // time zone.
        EXPECT_EQ(row.dateLabel.getText(), "3/5/24, 2:07 PM") << c.seconds;
        EXPECT_EQ(row.getDescription(), "REC1 3/5/24, 2:07 PM " + juce::String(c.length) + " " + c.kind);
    }

    // The clock time depends on when the test runs, so just the fixed parts of the text are
    // checked: the word in place of the date and the half of the day.
    auto today = recordOf(10);
    today.creationTime = juce::Time::currentTimeMillis();
    const auto rowRow = column.row(today);
    auto& row = *rowRow;
    const auto text = row.dateLabel.getText();
    EXPECT_TRUE(text.startsWith("TODAY, ")) << text;
    EXPECT_TRUE(text.endsWith(" AM") || text.endsWith(" PM")) << text;
}

// A name the recorder or the console gave (its file's or its metadata's) is shown and described
// on the row's one line, as is the show it belongs to; the record keeps it as it came.
TEST(RecordingRows, ANameWithLineBreaksOrBidirectionalControlsIsShownOnOneLine)
{
    Column column;
    auto r = recordOf(59);
    // Each control character becomes one space and runs are not merged: the lone line feed gives
    // one space, the CR LF pair two, and the right-to-left override one more after the space
    // already there. Left in, the override would make the end read as exe.wav.
    r.name = juce::String::fromUTF8("Take\n2\r\nof \xe2\x80\xae" "vaw.exe");
    const auto row = column.row(r);
    EXPECT_EQ(row->nameLabel.getText(), "Take 2  of  vaw.exe");
    EXPECT_TRUE(row->getDescription().startsWith("Take 2  of  vaw.exe ")) << row->getDescription();

    Recordings::ShowItem show(juce::String::fromUTF8("Morning\nShow"), 0);
    show.setSize(300, 40);
    const auto image = render(show, juce::Colours::black);
    // The area runs from x = 85 to the right edge at 300 over the full height, so a name broken in
    // two would leave a second band of ink.
    EXPECT_EQ(inkBands(image, juce::Colours::black, { 85, 0, 215, 40 }), 1) << "the show's name, drawn on one line";
}

// A recording with a time reference shows the orange clock across its 19-pixel box beside the
// length; one without shows none.
TEST(RecordingRows, ATimedRecordingShowsItsClockAcrossItsBox)
{
    Column column;
    // Draws a 450 by 60 row and counts the orange pixels in the square from (362, 26) to (380,
    // 44). The colour limits are wide, so blended edge pixels can count too.
    const auto orangePixels = [&](std::int64_t timeReference) {
        auto r = recordOf(61);
        r.timeReference = timeReference;
        const auto row = column.row(r);
        row->setSize(450, 60);
        const auto image = tessiv::test::render(*row);
        int n = 0;
        for (int y = 26; y < 45; ++y)
            for (int x = 362; x < 381; ++x)
            {
                const auto c = image.getPixelAt(x, y);
                n += c.getRed() > 0xc0 && c.getGreen() > 0x70 && c.getGreen() < 0xc0 && c.getBlue() < 0x50;
            }
        return n;
    };
    // 40 of the box's 361 pixels is a loose lower limit: it asks for a drawn clock without fixing
    // its exact shape.
    EXPECT_GE(orangePixels(48000), 40) << "the clock's ring and hands";
    // -1 marks a record without a time reference.
    EXPECT_EQ(orangePixels(-1), 0);
}

TEST(RecordingRows, ChapterRowsAreTitledAndTimedInListOrder)
{
    Column column;
    struct Case
    {
        // The first number in a chapter is its kind (2 the start, 0 a chapter, 1 a marker),
        // followed by its first and last sample positions.
        std::vector<TessivContents::ChapterInfo> chapters;
        std::vector<const char*> titles;
    };
    // Chapters and markers are counted separately, and the start takes the first chapter number.
    // So start, chapter, chapter ends with Chapter 3, while a marker between two chapters leaves
    // the second one as Chapter 2.
    const Case cases[] = {
        { { { 2, 0, 48000 }, { 0, 48000, 96000 }, { 0, 96000, 144000 } }, { "Start", "Chapter 2", "Chapter 3" } },
        { { { 1, 48000 * 61, 48000 * 62 }, { 1, 48000 * 70, 48000 * 71 } }, { "Marker 1", "Marker 2" } },
        { { { 0, 0, 10 }, { 1, 5, 6 }, { 0, 10, 20 } }, { "Chapter 1", "Marker 1", "Chapter 2" } },
    };
    for (const auto& c : cases)
    {
        auto r = recordOf(100);
        r.chapters = c.chapters;
        const auto rowRow = column.row(r);
        auto& row = *rowRow;
        // Fatal, because the loop below indexes the rows by the number of titles.
        ASSERT_EQ(row.chapterRows.size(), c.titles.size());
        for (size_t i = 0; i < c.titles.size(); ++i)
            EXPECT_EQ(row.chapterRows[i]->titleLabel.getText(), c.titles[i]);
        EXPECT_TRUE(row.expandButton.isVisible());
    }
    auto r = recordOf(100);
    // The time shown is the start position divided by the sample rate: 48000 * 61 / 48000 = 61 s,
    // shown as 01:01.
    r.chapters = { { 1, 48000 * 61, 48000 * 62 } };
    const auto markedRow = column.row(r);
    auto& marked = *markedRow;
    EXPECT_EQ(marked.chapterRows[0]->timeLabel.getText(), "01:01");
    // A rate of zero cannot be divided by; the row has to fall back to 00:00.
    r.sampleRate = 0;
    const auto noRateRow = column.row(r);
    auto& noRate = *noRateRow;
    EXPECT_EQ(noRate.chapterRows[0]->timeLabel.getText(), "00:00");
    const auto plainRow = column.row(recordOf(5));
    auto& plain = *plainRow;
    EXPECT_FALSE(plain.expandButton.isVisible()) << "nothing to open";
}

TEST(RecordingRows, OpeningAndClosingMoveTheHeightAtTheChaptersSpeed)
{
    Column column;
    auto r = recordOf(100);
    r.chapters = { { 2, 0, 10 }, { 0, 10, 20 }, { 0, 20, 30 }, { 0, 30, 40 }, { 0, 40, 50 } };
    std::int64_t now = 1000;
    const auto saved = Row::nowMs;
    // The clock is shared by all rows and this one refers to a local variable, so it must be put
    // back before the test ends. The checks in between are EXPECTs, which let a failing test still
    // reach that line.
    Row::nowMs = [&now] { return now; };
    const auto rowRow = column.row(r);
    auto& row = *rowRow;
    // Starts from height 0, so the first step shows the jump to 64 after just 33 ms, which is
    // faster than the opening speed used below.
    row.setBounds(0, 0, 400, 0);
    now += 33;
    row.timerCallback();
    EXPECT_EQ(row.getHeight(), 64) << "a new row settles at its closed height on its first step";
    EXPECT_FALSE(row.isTimerRunning());

    row.expanded.set(true); // 5 entries: 1 pixel per millisecond, towards 79 + 150
    // 100 ms at 1 pixel per millisecond takes the height from 64 to 164.
    now += 100;
    row.timerCallback();
    EXPECT_EQ(row.getHeight(), 164);
    // Another 100 ms would reach 264, so this step must stop at the target of 229 and end the
    // timer.
    now += 100;
    row.timerCallback();
    EXPECT_EQ(row.getHeight(), 229);
    EXPECT_FALSE(row.isTimerRunning());
    row.expanded.set(false);
    // Closing runs at the same speed: 229 - 40 = 189.
    now += 40;
    row.timerCallback();
    EXPECT_EQ(row.getHeight(), 189);
    Row::nowMs = saved;
}

TEST_F(ListTest, ClicksSelectLoadAndKeepTheSelection)
{
    listThreeTakes();
    click(0);
    EXPECT_EQ(rig.currentIndex(), 0);
    EXPECT_EQ(rig.player->files.get(), list().rows[0]->files);
    EXPECT_TRUE(list().rows[0]->isCurrent.get());
    // A first click selects the whole recording, from 0 to the player's length. The check that the
    // length is above zero keeps an empty player from passing.
    EXPECT_EQ(rig.library->SelectionStart.get(), 0u);
    EXPECT_EQ(rig.library->SelectionEnd.get(), rig.player->GetLength());
    EXPECT_GT(rig.player->GetLength(), 0u);

    // Moves the start and the play position away from what a fresh load would give, so a reload by
    // the second click would show.
    rig.library->SelectionStart.set(100);
    rig.player->SetPosition(500);
    click(0);
    EXPECT_EQ(rig.library->SelectionStart.get(), 100u) << "a second click keeps the selection";

    click(1);
    EXPECT_EQ(rig.currentIndex(), 1);
    EXPECT_FALSE(list().rows[0]->isCurrent.get());
    // Two pixels above the bottom of the content, below the last row, with the content itself as
    // the event's source.
    list().mouseDown(mouseAt(list().content, { 200, list().content.getHeight() - 2 }));
    EXPECT_EQ(rig.currentIndex(), -1) << "empty space clears the selection";
    EXPECT_TRUE(rig.player->files.get().isEmpty()) << "nothing stays loaded";
}

TEST_F(ListTest, TicksMoveTheSelectionToSeveralAndBack)
{
    listThreeTakes();
    click(0);
    list().rows[0]->expanded.set(true);
    // Goes through the tick box with a synchronous notification, as a user's tick would; later
    // steps set the row's property directly, and both ways have to update the library.
    list().rows[1]->tickBox.setToggleState(true, juce::sendNotificationSync);
    // -2 stands for the ticked state, even with a single tick. The row that was current is not
    // ticked along with it, so the list below holds just row 1.
    EXPECT_EQ(rig.currentIndex(), -2);
    EXPECT_EQ(rig.library->TickedIndexes, std::vector<int>({ 1 }));
    EXPECT_EQ(list().tickedCount.get(), 1);
    EXPECT_FALSE(list().rows[2]->expandButton.isEnabled());
    EXPECT_FALSE(list().rows[0]->expanded.get()) << "ticking closes open rows";
    click(2);
    EXPECT_EQ(rig.currentIndex(), -2) << "clicks change nothing while rows are ticked";
    list().rows[2]->ticked.set(true);
    EXPECT_EQ(rig.library->TickedIndexes, std::vector<int>({ 1, 2 }));
    EXPECT_TRUE(selection().noneButton.isEnabled());

    // Removing the last tick leaves nothing selected; the row that was current before the ticks
    // does not come back.
    list().rows[1]->ticked.set(false);
    list().rows[2]->ticked.set(false);
    EXPECT_EQ(rig.currentIndex(), -1);
    EXPECT_TRUE(list().rows[2]->expandButton.isEnabled());
    EXPECT_FALSE(selection().noneButton.isEnabled());
}

TEST_F(ListTest, TheOnlyTickedRecordingTakesTheNameTypedForItInItsRowAndTheNamesFile)
{
    listThreeTakes();
    list().rows[1]->tickBox.setToggleState(true, juce::sendNotificationSync);
    ASSERT_EQ(rig.currentIndex(), -2);
    // What the export panel's name editor sets once the user has typed.
    rig.library->SelectedName.set("Typed");
    EXPECT_EQ(list().rows[1]->name.get(), "Typed");
    EXPECT_EQ(rig.library->GetName(rig.library->GetRecording(1)), "Typed");
    // Read straight after the name is set, with no messages pumped, so the library has to write
    // the file at once.
    const auto stored = rig.library->GetRecordingNamesFile().loadFileAsString();
    EXPECT_TRUE(stored.contains("\"Typed\"")) << stored;

    // Several ticked recordings are never renamed together.
    list().rows[2]->ticked.set(true);
    // With two rows ticked the typed name must reach neither: row 1 keeps Typed, and row 2 keeps
    // the name the library already had for it.
    rig.library->SelectedName.set("Both");
    EXPECT_EQ(list().rows[1]->name.get(), "Typed");
    EXPECT_EQ(rig.library->GetName(rig.library->GetRecording(2)), list().rows[2]->name.get());
    EXPECT_NE(list().rows[2]->name.get(), "Both");
}

TEST_F(ListTest, SelectionButtonsTickNewAllAndNone)
{
    listThreeTakes();
    EXPECT_TRUE(selection().isVisible());
    EXPECT_EQ(selection().newButton.getButtonText(), "New (3)");
    // Marking a recording as exported takes it out of the new ones, so the count on the button
    // drops from 3 to 2 without a rescan.
    rig.library->MarkExported(rig.library->GetRecording(1));
    EXPECT_EQ(selection().newButton.getButtonText(), "New (2)");
    EXPECT_EQ(selection().newButton.getDescription(), "Select 2 new recordings.");

    // No take has been given this colour, so the filter would hide the rows about to be ticked;
    // pressing New has to remove it.
    panel->colourFilter.set(4);
    selection().newButton.triggerClick();
    // triggerClick posts the click as a message, so nothing has happened until the messages are
    // pumped.
    pumpMessages();
    EXPECT_EQ(panel->colourFilter.get(), -1);
    // Index 1 was exported above, so New leaves it out, while All takes it in.
    EXPECT_EQ(rig.library->TickedIndexes, std::vector<int>({ 0, 2 }));
    selection().allButton.triggerClick();
    pumpMessages();
    EXPECT_EQ(rig.library->TickedIndexes, std::vector<int>({ 0, 1, 2 }));
    selectNone(); // the right panel's request
    EXPECT_TRUE(rig.library->TickedIndexes.empty());
    EXPECT_EQ(rig.currentIndex(), -1);

    rig.library->MarkExported(rig.library->GetRecording(0));
    rig.library->MarkExported(rig.library->GetRecording(2));
    // With nothing new left the button drops the count altogether and is disabled.
    EXPECT_EQ(selection().newButton.getButtonText(), "New");
    EXPECT_FALSE(selection().newButton.isEnabled());
}

TEST_F(ListTest, TheSortBoxOrdersTheRows)
{
    listThreeTakes();
    struct Case
    {
        int id;
        const char* order;
    };
    // Lengths 1, 3 and 2 s, made in the order REC1, REC2, REC3.
    const Case cases[] = { { 2, "REC1 REC2 REC3" }, { 3, "REC2 REC3 REC1" }, { 4, "REC1 REC3 REC2" }, { 1, "REC3 REC2 REC1" } };
    for (const auto& c : cases)
    {
        // The rows are reordered later, through the message loop. Emptying the changes first makes
        // the wait below end on this sort's own change.
        rig.changes.clear();
        selection().sortBox.setSelectedId(c.id, juce::sendNotificationSync);
        // Box ids are one above the sort values, since a ComboBox uses id 0 for no choice.
        EXPECT_EQ(rig.library->Sort.get(), c.id - 1);
        ASSERT_TRUE(pumpUntil([&] { return !rig.changes.empty(); }));
        EXPECT_EQ(names().joinIntoString(" "), c.order) << c.id;
    }
    // The other direction: a sort set in the library moves the box. The last case left it at id 1,
    // so reaching 3 is a real change.
    rig.library->Sort.set(TessivContents::Longest);
    EXPECT_EQ(selection().sortBox.getSelectedId(), 3);
}

TEST_F(ListTest, ANewPathClearsTheSelectionAndRescansEvenWhenUnchanged)
{
    listThreeTakes();
    click(1);
    rig.changes.clear();
    // setAlways announces the path although it is the same. The selection and the rows must be
    // gone as soon as it returns, before the new scan has delivered anything.
    panel->path.setAlways(volume.getFullPathName());
    EXPECT_EQ(rig.currentIndex(), -1);
    EXPECT_TRUE(list().rows.empty());
    EXPECT_EQ(rig.library->DeviceKey.get(), "7type6");
    EXPECT_EQ(rig.waitForScan(), 3);
    EXPECT_EQ(list().rows.size(), 3u);
}

TEST_F(ListTest, OneRecordingShowsNoSelectionPanel)
{
    RecorderVolume v(volume);
    // 4800 samples at 48000 Hz make a recording of a tenth of a second.
    v.addWav("REC1.WAV", 4800, 48000, 16);
    rig.changes.clear();
    panel->path.set(volume.getFullPathName());
    ASSERT_EQ(rig.waitForScan(), 1);
    EXPECT_FALSE(selection().isVisible());
    EXPECT_EQ(list().getBounds(), juce::Rectangle<int>(0, 0, 450, 394));
}

TEST_F(ListTest, ColoursFollowTheSelectionAndTheFilterFollowsTheColour)
{
    listThreeTakes();
    click(0);
    // The library's selected colour is written to the current row, here row 0, and leaves the
    // others uncoloured.
    rig.library->SelectedColour.set(3);
    EXPECT_EQ(list().rows[0]->colour, 3);
    panel->colourFilter.set(3);
    EXPECT_EQ(selection().colourFilterControl.selectedColour.get(), 3) << "the control follows the panel's value";
    EXPECT_TRUE(list().rows[0]->isVisible());
    EXPECT_FALSE(list().rows[1]->isVisible());
    // Recolouring the current row while its old colour is the filter would hide it, so the filter
    // moves from 3 to 5 with it.
    rig.library->SelectedColour.set(5);
    EXPECT_EQ(panel->colourFilter.get(), 5) << "the current row stays visible";
    EXPECT_TRUE(list().rows[0]->isVisible());

    // The opposite direction: a choice made in the control reaches the panel's filter. No row has
    // colour 7, so the current one is hidden.
    selection().colourFilterControl.selectedColour.set(7);
    EXPECT_EQ(panel->colourFilter.get(), 7);
    EXPECT_EQ(rig.currentIndex(), -1) << "a filter that hides the current row clears the selection";
}

TEST_F(ListTest, ClosedShowsStayClosedAcrossRebuilds)
{
    ConsoleVolume v(rig.volumes.get());
    v.addShow("Alpha", juce::String("uuid-a"), juce::String("3"));
    v.addShow("Beta", juce::String("uuid-b"), juce::String("4"));
    v.addRecording("One", ".wav", 0.25, ConsoleVolume::metaXml("One", 1, false, "uuid-a"));
    v.addRecording("Two", ".wav", 0.25, ConsoleVolume::metaXml("Two", 2, false, "uuid-b"));
    rig.changes.clear();
    panel->path.set(v.folder().getFullPathName());
    ASSERT_EQ(rig.waitForScan(), 2);
    finishAnimations();
    ASSERT_EQ(list().headers.size(), 2u);
    // Taken from the first header instead of written out, so the test does not depend on which
    // show is listed first.
    const auto alpha = list().headers[0]->showName;
    // Looks the row up afresh on each call, since a rescan rebuilds the rows and a kept reference
    // would dangle. One recording per show makes the match unique.
    const auto rowUnder = [&](const juce::String& show) -> Row& {
        for (auto& row : list().rows)
            if (row->showName == show)
                return *row;
        throw std::runtime_error("no row");
    };
    list().headers[0]->expandButton.triggerClick();
    pumpMessages();
    EXPECT_FALSE(list().headers[0]->expanded.get());
    EXPECT_FALSE(rowUnder(alpha).isVisible());

    rig.changes.clear();
    // Rebuilds headers and rows from the same folder; the closed state has to be carried over by
    // the show's name.
    rig.library->StartScan();
    ASSERT_EQ(rig.waitForScan(), 2);
    ASSERT_EQ(list().headers.size(), 2u);
    for (auto& h : list().headers)
        EXPECT_EQ(h->expanded.get(), h->showName != alpha) << h->showName;
    EXPECT_FALSE(rowUnder(alpha).isVisible());
    auto& open = rowUnder(list().headers[1]->showName);
    // The closed show adds its header but no row height, so the open show's row lies directly
    // below two headers.
    EXPECT_EQ(open.getY(), 2 * Recordings::headerHeight) << "a closed show keeps its header";
    EXPECT_EQ(open.nameLabel.getX(), 44 + Recordings::showIndent) << "rows of a show are indented";

    panel->expandAllShows();
    EXPECT_TRUE(rowUnder(alpha).isVisible());
}

TEST_F(ListTest, ChapterClicksSelectTheirSpanAndShiftWidensIt)
{
    listThreeTakes();
    click(0);
    auto r = recordOf(3);
    // Borrows a scanned take's file, so the player has something real to load when a chapter is
    // clicked.
    r.files = list().rows[1]->files;
    r.chapters = { { 2, 0, 48000 }, { 0, 48000, 96000 }, { 0, 96000, 144000 } };
    Row row(list(), r, *rig.library, *rig.player);
    // This row was built beside the list's own rows, so its current state is set by hand; bold
    // chapters depend on it.
    row.isCurrent.set(true);
    auto& second = *row.chapterRows[1];
    second.triggerClick();
    pumpMessages();
    EXPECT_EQ(rig.player->files.get(), r.files);
    // The click replaces the whole-recording selection with the chapter's own span and loads the
    // row's file in place of row 0's.
    EXPECT_EQ(rig.library->SelectionStart.get(), 48000u);
    EXPECT_EQ(rig.library->SelectionEnd.get(), 96000u);
    EXPECT_TRUE(second.isBold());
    EXPECT_FALSE(row.chapterRows[2]->isBold());

    int notified = 0;
    // The connection is declared after the counter it refers to, so it is cut before the counter
    // goes away.
    sigslot::scoped_connection c = rig.library->SelectionEnd.changed.connect([&](std::uint64_t) { ++notified; });
    // Called directly, because triggerClick has no way to pass the Shift key. The start stays at
    // the second chapter's 48000 and the end moves to the third's 144000, in a single
    // notification.
    row.chapterRows[2]->clicked(juce::ModifierKeys(juce::ModifierKeys::shiftModifier));
    EXPECT_EQ(rig.library->SelectionStart.get(), 48000u);
    EXPECT_EQ(rig.library->SelectionEnd.get(), 144000u);
    EXPECT_EQ(notified, 1);
    EXPECT_TRUE(row.chapterRows[2]->isBold());
    row.isCurrent.set(false);
    EXPECT_FALSE(row.chapterRows[2]->isBold());
}

TEST_F(ListTest, OnlyConsoleRowsOpenANameEditorAndItsTextBecomesTheName)
{
    listThreeTakes();
    auto r = recordOf(3);
    // Two rows from the same record, differing just in the console flag, show that the flag alone
    // decides whether the name can be edited.
    Row device(list(), r, *rig.library, *rig.player);
    EXPECT_FALSE(device.nameLabel.isEditableOnDoubleClick());
    r.isConsoleRecording = true;
    Row console(list(), r, *rig.library, *rig.player);
    EXPECT_TRUE(console.nameLabel.isEditableOnDoubleClick());
    EXPECT_FALSE(console.nameLabel.isEditableOnSingleClick());

    click(0);
    console.nameLabel.showEditor();
    auto* editor = console.nameLabel.getCurrentTextEditor();
    ASSERT_NE(editor, nullptr);
    editor->setText("", false);
    // Text inserted at the caret passes through the editor's input filter as typing does, whereas
    // setText bypasses it. The dot, slash and colon are dropped, leaving abcd.
    editor->insertTextAtCaret("a.b/c:d");
    EXPECT_EQ(editor->getText(), "abcd");
    editor->setText("Interview", false);
    editor->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
    // The editor may close through the message loop, so the test waits for it. The editor pointer
    // must not be used after this.
    pumpUntil([&] { return console.nameLabel.getCurrentTextEditor() == nullptr; });
    EXPECT_EQ(console.nameLabel.getCurrentTextEditor(), nullptr);
    EXPECT_EQ(rig.library->SelectedName.get(), "Interview") << "Escape hands the text on too";
}

TEST_F(ListTest, TabbingOntoARowSelectsItOnlyWhileOneRecordingIsCurrent)
{
    listThreeTakes();
    struct Case
    {
        int before; // -1 nothing, -2 ticked, else a row
        int after;
    };
    const Case cases[] = { { -1, -1 }, { -2, -2 }, { 0, 2 } };
    for (const auto& c : cases)
    {
        // Ticking a row is how the -2 state comes about; the other states are set by index.
        if (c.before == -2)
            list().rows[1]->ticked.set(true);
        else
            Recordings::SelectIndex(*rig.library, c.before);
        // A marker value: it survives when focus changes nothing, and turns to 0 when the row is
        // selected and its whole length taken.
        rig.library->SelectionStart.set(7);
        // Called directly with the cause of the focus change, so no real keyboard focus or window
        // is needed.
        list().rows[2]->focusGained(juce::Component::focusChangedByTabKey);
        EXPECT_EQ(rig.currentIndex(), c.after) << c.before;
        if (c.after == 2)
        {
            EXPECT_EQ(rig.player->files.get(), list().rows[2]->files);
            EXPECT_EQ(rig.library->SelectionStart.get(), 0u);
            EXPECT_EQ(rig.library->SelectionEnd.get(), rig.player->GetLength());
        }
        else
            EXPECT_EQ(rig.library->SelectionStart.get(), 7u) << c.before;
        // Clears the tick of the -2 case, so the next case does not start in the ticked state; in
        // the other cases it changes nothing.
        list().rows[1]->ticked.set(false);
    }
    Recordings::SelectIndex(*rig.library, 0);
    // A mouse click also brings focus, but there the list's mouse handler does the selecting, so
    // the focus change itself must leave row 0 current.
    list().rows[1]->focusGained(juce::Component::focusChangedByMouseClick);
    EXPECT_EQ(rig.currentIndex(), 0) << "only the Tab key selects";
}

} // namespace
