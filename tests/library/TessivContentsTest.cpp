#include "library/LibraryRig.h"
#include "support/RecordingVolumes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>

using namespace tessiv::test;

namespace {

// Four takes whose times and lengths give each order its own result, with ties on both.
class LibraryOrderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        struct Take
        {
            const char* name;
            std::int64_t samples;
            std::int64_t createdMs;
        };
        for (const Take& t : { Take { "REC1.WAV", 4800, 3000 }, Take { "REC2.WAV", 9600, 1000 },
                               Take { "REC3.WAV", 9600, 2000 }, Take { "REC4.WAV", 2400, 2000 } })
            rig.times.set(volume.addWav(t.name, t.samples, 48000, 16).getFullPathName(), t.createdMs);
    }

    TemporaryFolder temporary;
    RecorderVolume volume { temporary / "volume" };
    LibraryRig rig;
};

TEST_F(LibraryOrderTest, SortsFourWaysWithNamesBreakingTies)
{
    ASSERT_EQ(rig.scan(volume.folder()), 4);
    EXPECT_EQ(rig.names(), (std::vector<juce::String> { "REC1", "REC4", "REC3", "REC2" })); // Latest
    struct Case
    {
        TessivContents::SortType sort;
        std::vector<juce::String> order;
    };
    const Case cases[] = {
        { TessivContents::Oldest, { "REC2", "REC3", "REC4", "REC1" } },
        { TessivContents::Longest, { "REC3", "REC2", "REC1", "REC4" } },
        { TessivContents::Shortest, { "REC4", "REC1", "REC3", "REC2" } },
        { TessivContents::Latest, { "REC1", "REC4", "REC3", "REC2" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(int(c.sort));
        rig.changes.clear();
        rig.library->Sort.set(c.sort);
        EXPECT_EQ(rig.names(), c.order);
        EXPECT_EQ(rig.changes, std::vector<int> { 4 });
    }

    // A value outside the four leaves the order as it is.
    rig.library->Sort.set(TessivContents::SortType(7));
    EXPECT_EQ(rig.names(), (std::vector<juce::String> { "REC1", "REC4", "REC3", "REC2" }));
}

TEST_F(LibraryOrderTest, TheCurrentRecordFollowsItsFileThroughSortsAndRescans)
{
    ASSERT_EQ(rig.scan(volume.folder()), 4); // Latest: REC1 REC4 REC3 REC2
    std::vector<std::pair<char, int>> heard;
    sigslot::scoped_connection changing =
        rig.library->CurrentIndexChanging.connect([&](int i) { heard.push_back({ 'g', i }); });
    sigslot::scoped_connection changed = rig.library->CurrentIndexChanged.connect([&](int i) { heard.push_back({ 'd', i }); });

    rig.select(3); // REC2
    EXPECT_EQ(rig.library->SelectedName.get(), "REC2");
    heard.clear();
    rig.library->Sort.set(TessivContents::Oldest);
    EXPECT_EQ(rig.library->CurrentIndex, 0);
    EXPECT_EQ((heard), (std::vector<std::pair<char, int>> { { 'g', 0 }, { 'd', 0 } }));

    // The file's time changes so that it moves; a rescan finds it at its new place.
    rig.times.set(volume.folder().getChildFile("REC2.WAV").getFullPathName(), 9000);
    ASSERT_EQ(rig.rescan(), 4);
    EXPECT_EQ(rig.library->GetRecording(rig.library->CurrentIndex).name, "REC2");
    EXPECT_EQ(rig.library->CurrentIndex, 3);

    // Gone from the volume: nothing is current, and both signals say so.
    ASSERT_TRUE(volume.folder().getChildFile("REC2.WAV").deleteFile());
    heard.clear();
    ASSERT_EQ(rig.rescan(), 3);
    EXPECT_EQ(rig.library->CurrentIndex, -1);
    EXPECT_EQ((heard), (std::vector<std::pair<char, int>> { { 'g', -1 }, { 'd', -1 } }));
    EXPECT_EQ(rig.library->SelectedName.get(), "");
    EXPECT_EQ(rig.library->SelectedColour.get(), -1);
}

TEST_F(LibraryOrderTest, TickedRecordsShowAsMultipleWithTheFirstOnesColour)
{
    ASSERT_EQ(rig.scan(volume.folder()), 4);
    rig.select(1);
    rig.library->SelectedColour.set(6); // REC4 gets colour 6
    rig.select(2);
    rig.library->SelectedColour.set(2); // REC3 gets colour 2

    rig.library->TickedIndexes = { 1 };
    rig.select(-2);
    EXPECT_EQ(rig.library->SelectedName.get(), "REC4");
    EXPECT_EQ(rig.library->SelectedColour.get(), 6);

    rig.library->TickedIndexes = { 2, 1 };
    rig.select(-2);
    EXPECT_EQ(rig.library->SelectedName.get(), "Multiple recordings");
    EXPECT_EQ(rig.library->SelectedColour.get(), 2);
    EXPECT_EQ(rig.library->GetColour(rig.library->GetRecording(1)), 2) << "the new colour goes to every ticked record";
    EXPECT_EQ(rig.library->GetName(rig.library->GetRecording(2)), "REC3") << "several are never renamed together";

    // Ticks and indexes beyond the list touch nothing, least of all the shared empty record.
    rig.library->TickedIndexes = { 9 };
    rig.select(-2);
    rig.library->SelectedColour.set(11);
    rig.select(9);
    rig.library->SelectedName.set("Nobody");
    rig.library->SelectedColour.set(10);
    EXPECT_EQ(rig.library->GetRecording(9).colour, 0);
    EXPECT_EQ(rig.library->GetRecording(9).name, "");

    // A rescan drops the ticks and the several-records selection.
    ASSERT_EQ(rig.rescan(), 4);
    EXPECT_TRUE(rig.library->TickedIndexes.empty());
    EXPECT_EQ(rig.library->CurrentIndex, -1);
}

TEST(LibraryRecords, IndexesOutsideTheListGiveTheSharedEmptyRecord)
{
    TemporaryFolder temporary;
    RecorderVolume volume(temporary / "volume");
    volume.addWav("REC1.WAV", 480, 48000, 16);
    LibraryRig rig;
    ASSERT_EQ(rig.scan(volume.folder()), 1);
    for (const int index : { -1, -2, 1, 1000 })
    {
        SCOPED_TRACE(index);
        const auto& record = rig.library->GetRecording(index);
        EXPECT_EQ(&record, &rig.library->GetRecording(-1));
        EXPECT_EQ(record.timeReference, -1);
        EXPECT_TRUE(record.files.isEmpty());
        EXPECT_TRUE(record.name.isEmpty());
        EXPECT_EQ(record.sampleRate, 0.0);
        EXPECT_EQ(record.markers.sampleRate, 0.0);
    }
}

TEST(LibraryRecords, AMissingFolderHandsOverAnEmptyList)
{
    LibraryRig rig;
    TemporaryFolder temporary;
    EXPECT_EQ(rig.scan(temporary / "absent"), 0);
    EXPECT_EQ(rig.changes, (std::vector<int> { -1, 0 }));
    EXPECT_EQ(rig.library->NewCount.get(), 0);
}

TEST(LibraryRecords, TheFolderNameDecidesTheKindOfVolume)
{
    struct Case
    {
        const char* volumeName;
        bool console;
    };
    for (const auto& c : { Case { "Sonvex", true }, Case { "Sonvex.backup", true }, Case { "sonvex", false },
                           Case { "SONVEX", false } })
    {
        SCOPED_TRACE(c.volumeName);
        TemporaryFolder temporary;
        ConsoleVolume volume(temporary.get(), c.volumeName);
        volume.addRecording("Take", ".wav", 0.1);
        LibraryRig rig;
        EXPECT_EQ(rig.scan(volume.folder()), c.console ? 1 : 0);
        EXPECT_EQ(rig.library->GetRecording(0).isConsoleRecording, c.console);
    }
}

TEST(LibraryRecords, ChangingTheFolderEmptiesTheListBeforeTheNewOne)
{
    TemporaryFolder temporary;
    RecorderVolume first(temporary / "first");
    RecorderVolume second(temporary / "second");
    for (int i = 1; i <= 3; ++i)
        first.addWav("REC" + juce::String(i) + ".WAV", 480, 48000, 16);
    second.addWav("REC9.WAV", 480, 48000, 16);
    LibraryRig rig;
    ASSERT_EQ(rig.scan(first.folder()), 3);

    // The new folder is set while the list of the first is still there: it goes at once.
    rig.changes.clear();
    rig.library->ContentsPath.set(second.folder().getFullPathName());
    EXPECT_EQ(rig.library->GetRecordingCount(), 0);
    ASSERT_FALSE(rig.changes.empty());
    EXPECT_EQ(rig.changes.front(), -1);
    ASSERT_TRUE(pumpUntil([&] { return rig.changes.back() >= 0; }));
    EXPECT_EQ(rig.names(), std::vector<juce::String> { "REC9" });
}

TEST(LibraryRecords, AListPostedToADestroyedLibraryIsDropped)
{
    TemporaryFolder temporary;
    RecorderVolume volume(temporary / "volume");
    volume.addWav("REC1.WAV", 480, 48000, 16);
    LibraryRig rig;
    rig.library.reset();

    // The library lives in memory of the test's own, which is overwritten once it is destroyed:
    // a hand-over that still reached it would run on garbage.
    alignas(TessivContents) static unsigned char storage[sizeof(TessivContents)];
    auto* library = new (storage) TessivContents(rig.formats, rig.settings.get(), rig.times);
    library->ContentsPath.set(volume.folder().getFullPathName());
    ASSERT_TRUE(library->waitForThreadToExit(30000)); // the list is posted, not yet delivered
    library->~TessivContents();
    std::memset(storage, 0xA5, sizeof(storage));
    pumpMessages(100);
    std::memset(storage, 0, sizeof(storage));
}

} // namespace
