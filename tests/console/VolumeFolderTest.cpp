/*
 * Builds a small directory tree on disk for each test and drives VolumeFolder against it, with
 * links, a fifo and odd names placed where a path lookup could leave the volume. Folders are
 * opened one name at a time from the root, and files are created, read, moved or removed through
 * the folder that holds them. Results are then checked by listing the real directories,
 * independently of VolumeFolder. The tests share the fixture's tree and change it as they go, so
 * the order of steps within a test matters.
 */
#include "console/VolumeFolder.h"

#include "support/FixtureTree.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <set>

namespace fs = std::filesystem;
using tessiv::test::FixtureTree;
using Entry = VolumeFolder::Entry;

namespace {

// A volume "vol" with a pad folder and a file, beside a folder "outside" that nothing done
// through the volume may touch.
struct VolumeFolderFixture : ::testing::Test
{
    FixtureTree t;
    void SetUp() override
    {
        // The regular files come first because mkfifo creates no parent directories and needs
        // "vol" to exist.
        t.write("vol/1/sound.wav", "old sound");
        t.write("outside/keep.txt", "keep");
        ::mkfifo(t.path("vol/fifo").c_str(), 0600);
        t.link("vol/out", t.path("outside"));
        // This target is relative and stays inside the volume, so the tests show that links are
        // refused as such, not only when they lead outside.
        t.link("vol/inner", "1");
        t.link("vol/1/linked.wav", t.path("outside/keep.txt"));
    }
    std::set<std::string> entriesOf(const std::string& relative) const
    {
        std::set<std::string> names;
        // The iterator skips "." and "..", does not descend, and gives a link under its own name;
        // the set makes the comparison independent of directory order.
        for (const auto& e : fs::directory_iterator(t.path(relative)))
            names.insert(e.path().filename().string());
        return names;
    }
    bool outsideIntact() const
    {
        // The size 4 is the length of "keep": a file added beside it, or a truncation through a
        // link, makes this false.
        return entriesOf("outside") == std::set<std::string> { "keep.txt" }
               && fs::file_size(t.path("outside/keep.txt")) == 4;
    }
    VolumeFolder root() const { return VolumeFolder::openRoot(juce::String(t.path("vol"))); }
};

} // namespace

TEST_F(VolumeFolderFixture, EntriesAreSeenWithoutFollowingLinks)
{
    const auto vol = root();
    ASSERT_TRUE(vol.isValid());
    struct Case
    {
        const char* name;
        Entry entry;
    };
    // "1/sound.wav" does exist on disk, yet it counts as missing because entry takes a single
    // name, not a path.
    for (const auto& c : { Case { "1", Entry::Folder }, Case { "out", Entry::Link }, Case { "inner", Entry::Link },
                           Case { "fifo", Entry::Other }, Case { "gone", Entry::Missing },
                           Case { "..", Entry::Missing }, Case { "1/sound.wav", Entry::Missing },
                           Case { "", Entry::Missing } })
    {
        EXPECT_EQ(vol.entry(c.name), c.entry) << c.name;
    }
    EXPECT_EQ(vol.openFolder("1", false).entry("sound.wav"), Entry::RegularFile);
    EXPECT_EQ(vol.openFolder("1", false).entry("linked.wav"), Entry::Link);

    // A root that is itself a link is refused too.
    t.link("volume-link", t.path("vol"));
    EXPECT_FALSE(VolumeFolder::openRoot(juce::String(t.path("volume-link"))).isValid());
    EXPECT_FALSE(VolumeFolder::openRoot("vol").isValid());
}

TEST_F(VolumeFolderFixture, LinksAreNeverOpenedOrMadeInto)
{
    const auto vol = root();
    for (const auto* name : { "out", "inner", "..", ".", "1/..", "fifo" })
    {
        SCOPED_TRACE(name);
        EXPECT_FALSE(vol.openFolder(name, false).isValid());
        // Asking for creation must not turn a refused name into a folder, so each name is tried
        // both ways.
        EXPECT_FALSE(vol.openFolder(name, true).isValid());
    }
    const auto pad = vol.openFolder("1", false);
    ASSERT_TRUE(pad.isValid());
    EXPECT_FALSE(pad.openFile("linked.wav").isOpen());
    EXPECT_FALSE(vol.openFile("fifo").isOpen()); // and the open does not wait for a writer
    EXPECT_FALSE(pad.createFile("linked.wav").isOpen());
    // Creating fails on a name already taken, even by a regular file; the nine bytes read below
    // show that the old content survived.
    EXPECT_FALSE(pad.createFile("sound.wav").isOpen());
    // An invalid folder can still be called and gives a file that is not open, so calls can be
    // chained.
    EXPECT_FALSE(vol.openFolder("out", false).createFile("x.wav").isOpen());

    auto file = pad.openFile("sound.wav");
    ASSERT_TRUE(file.isOpen());
    EXPECT_EQ(file.size(), 9);
    // Zero filling leaves a terminator after the 9 bytes read, which the std::string built from
    // the buffer relies on.
    char buffer[32] {};
    EXPECT_EQ(file.read(buffer, sizeof buffer), 9);
    EXPECT_EQ(std::string(buffer), "old sound");
    EXPECT_TRUE(outsideIntact());
}

TEST_F(VolumeFolderFixture, RemovingTakesLinksAwayAndLeavesTheirTargets)
{
    const auto vol = root();
    EXPECT_TRUE(vol.remove("out"));
    // Removing a name that does not exist counts as success.
    EXPECT_TRUE(vol.remove("gone"));
    EXPECT_FALSE(vol.remove(".."));
    EXPECT_TRUE(outsideIntact());

    t.link("vol/1/out", t.path("outside"));
    t.write("vol/1/deep/a/b/c.wav", "x");
    EXPECT_TRUE(vol.openFolder("1", false).removeAllBut({ "sound.wav" }));
    EXPECT_EQ(entriesOf("vol/1"), std::set<std::string> { "sound.wav" });
    EXPECT_TRUE(vol.remove("1"));
    EXPECT_EQ(entriesOf("vol"), (std::set<std::string> { "fifo", "inner" }));
    EXPECT_TRUE(outsideIntact());

    // A tree deeper than the limit is left where the limit is reached, and reported.
    std::string deep = "vol/deep";
    // The loop runs maxDepth + 1 times: a limit of 3 would give "vol/deep/d/d/d/d", with the file
    // at the bottom.
    for (int i = 0; i <= VolumeFolder::maxDepth; ++i)
        deep += "/d";
    t.write(deep + "/f", "x");
    EXPECT_FALSE(vol.remove("deep"));
    EXPECT_TRUE(fs::exists(t.path(deep + "/f")));
}

TEST_F(VolumeFolderFixture, AnOpenFolderStaysPutWhenALinkIsSwappedInAboveIt)
{
    const auto vol = root();
    const auto pad = vol.openFolder("1", false);
    ASSERT_TRUE(pad.isValid());
    // After the folder was opened, its name is made to point outside the volume.
    fs::rename(t.path("vol/1"), t.path("vol/1-moved"));
    t.link("vol/1", t.path("outside"));

    // Were the folder looked up again by its path, "new.wav" would land in "outside" and the check
    // below would fail.
    auto file = pad.createFile("new.wav");
    ASSERT_TRUE(file.isOpen());
    EXPECT_TRUE(file.write("new", 3));
    EXPECT_TRUE(file.sync());
    EXPECT_TRUE(file.close());
    EXPECT_TRUE(pad.removeAllBut({ "new.wav" }));
    EXPECT_TRUE(pad.sync());
    EXPECT_EQ(entriesOf("vol/1-moved"), std::set<std::string> { "new.wav" });
    EXPECT_TRUE(outsideIntact());

    // Moving between two open folders works on the folders, not on their names.
    const auto staging = vol.openFolder("1-moved", false).openFolder("incoming", true);
    ASSERT_TRUE(staging.isValid());
    ASSERT_TRUE(staging.createFile("sound.wav").write("s", 1));
    // The name is free in pad because removeAllBut took the old "sound.wav" away; "incoming" stays
    // behind, emptied.
    EXPECT_TRUE(staging.move("sound.wav", pad, "sound.wav"));
    EXPECT_EQ(entriesOf("vol/1-moved"), (std::set<std::string> { "incoming", "new.wav", "sound.wav" }));
    EXPECT_TRUE(outsideIntact());
}
