#include "platform/RegularFiles.h"

#include "support/AudioFixtures.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace tessiv::test;

TEST(RegularFiles, OnlyRegularFilesAreTakenAndNothingWaitsForAFifo)
{
    TemporaryFolder folder;
    (folder / "take.wav").replaceWithText("bytes");
    (folder / "folder.wav").createDirectory();
    Fifo fifo(folder / "fifo.wav");
    ASSERT_TRUE(fifo.made());
    ASSERT_TRUE((folder / "take.wav").createSymbolicLink(folder / "link.wav", true));
    ASSERT_TRUE((folder / "missing.wav").createSymbolicLink(folder / "dangling.wav", true));

    struct Case
    {
        juce::String path;
        bool regular;
    };
    const Case cases[] = {
        { (folder / "take.wav").getFullPathName(), true },
        { (folder / "link.wav").getFullPathName(), true }, // links are followed
        { (folder / "fifo.wav").getFullPathName(), false },
        { (folder / "folder.wav").getFullPathName(), false },
        { (folder / "dangling.wav").getFullPathName(), false },
        { (folder / "missing.wav").getFullPathName(), false },
        { "/dev/null", false },
        { "", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(platform::isRegularFile(c.path), c.regular);
        const int fd = platform::openRegularFileForReading(c.path);
        EXPECT_EQ(fd >= 0, c.regular);
        if (fd >= 0)
        {
            char bytes[8] {};
            EXPECT_EQ(::read(fd, bytes, sizeof bytes), 5);
            ::close(fd);
        }
    }
}
