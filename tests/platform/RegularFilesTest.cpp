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
        const auto stream = platform::openRegularFileStream(c.path);
        EXPECT_EQ(stream != nullptr, c.regular);
    }
}

// The stream on a regular file is JUCE's file stream (which the recorders' reader needs), and it
// reads the file it opened, its length too, whatever becomes of the name.
TEST(RegularFiles, AStreamKeepsTheFileItOpened)
{
    TemporaryFolder folder;
    const auto take = folder / "take.wav";
    ASSERT_TRUE(take.replaceWithText("0123456789"));
    auto stream = platform::openRegularFileStream(take.getFullPathName());
    ASSERT_NE(stream, nullptr);
    ASSERT_TRUE(take.deleteFile());
    ASSERT_TRUE(take.replaceWithText("other"));
    EXPECT_EQ(stream->getTotalLength(), 10);
    ASSERT_TRUE(stream->setPosition(6));
    char bytes[8] {};
    EXPECT_EQ(stream->read(bytes, sizeof bytes), 4);
    EXPECT_EQ(juce::String(bytes, 4), "6789");
}

// A stream on a file that is still being written (a recording in progress) sees it grow: its
// length is the file's as it is now.
TEST(RegularFiles, AStreamsLengthFollowsTheFileAsItGrows)
{
    TemporaryFolder folder;
    const auto take = folder / "take.wav";
    ASSERT_TRUE(take.replaceWithText("0123"));
    auto stream = platform::openRegularFileStream(take.getFullPathName());
    ASSERT_NE(stream, nullptr);
    char bytes[8] {};
    EXPECT_EQ(stream->read(bytes, sizeof bytes), 4);
    EXPECT_TRUE(stream->isExhausted());
    ASSERT_TRUE(take.appendText("4567"));
    EXPECT_EQ(stream->getTotalLength(), 8);
    EXPECT_FALSE(stream->isExhausted());
    EXPECT_EQ(stream->read(bytes, sizeof bytes), 4);
    EXPECT_EQ(juce::String(bytes, 4), "4567");
}
