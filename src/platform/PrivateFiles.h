// Files only the user can reach: a private folder (mode 0700, never a link), files in it created
// exclusively or opened without following links, and a stream over an open file, so that what
// was checked is what is read, whatever becomes of its name.
#pragma once

#include <juce_core/juce_core.h>

namespace platform {

// The user's cache folder: $XDG_CACHE_HOME when it is an absolute path, else ~/.cache.
juce::File userCacheFolder();

// Creates `folder` and the folders missing above it (those with mode 0700) and makes sure it is
// a folder of the user's own, not a link, that only the user can enter. Empty when it is;
// otherwise what is wrong with it.
juce::String makePrivateFolder(const juce::File& folder);

// A new file, created exclusively (mode 0600), read and write; -1 when it exists already (a
// link included) or cannot be made.
int createPrivateFile(const juce::File& file);
// An existing regular file, read only, opened without following a link; -1 otherwise.
int openPrivateFile(const juce::File& file);
// Removes the file (or the link) under the name; true when nothing is left under it.
bool removePrivateFile(const juce::File& file);

// Starts storing `length` bytes of an open file, from `offset`, on its disk, without waiting for
// them: a later fsync then waits only for what is still on its way. Where the file system cannot,
// nothing is started, and the fsync stores it all.
void startStoring(int fd, juce::int64 offset, juce::int64 length);
// Waits until `length` bytes of an open file, from `offset`, are stored on its disk, starting
// whatever has not started yet. False when the disk reported an error storing them; where the file
// system cannot tell, true, and a later fsync stores them and reports.
bool waitStored(int fd, juce::int64 offset, juce::int64 length);

// Reads an open file through its descriptor, from its start, whatever its name has become.
class FileDescriptorInputStream final : public juce::InputStream
{
public:
    // Takes over `fd`, closing it when destroyed.
    explicit FileDescriptorInputStream(int fd);
    ~FileDescriptorInputStream() override;

    juce::int64 getTotalLength() override;
    bool isExhausted() override;
    int read(void* dest, int bytes) override;
    juce::int64 getPosition() override { return position; }
    bool setPosition(juce::int64 newPosition) override;

    int descriptor() const noexcept { return fd; }
    // The path through which this process reaches the same open file.
    juce::String procPath() const;

private:
    int fd;
    juce::int64 position = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FileDescriptorInputStream)
};

} // namespace platform
