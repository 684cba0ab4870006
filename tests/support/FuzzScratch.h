// A fuzz program's scratch folder and its input files, for the targets that read a file (the
// libFuzzer programs built by clang and the replay tests built by the project's compiler).
#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace tessiv::fuzz {

// The process's scratch folder, made at first use and removed when the process ends. It lies in
// memory where the machine has a memory file system: ext4 flushes a file to the disk when it is
// closed after it was truncated and written again (or renamed over another), as each input's file
// is and as every rewrite of a reader replaces it, and that wait cost more than most readers take
// to read the input.
inline const juce::File& scratchFolder()
{
    struct Folder
    {
        juce::File folder = [] {
            const juce::File shm("/dev/shm");
            const juce::File base = shm.isDirectory() && shm.hasWriteAccess()
                                        ? shm
                                        : juce::File::getSpecialLocation(juce::File::tempDirectory);
            return base.getChildFile("tessiv-fuzz-" + juce::String(int(getpid())));
        }();
        Folder() { folder.createDirectory(); }
        ~Folder() { folder.deleteRecursively(); }
    };
    static Folder scratch;
    return scratch.folder;
}

inline juce::File scratchFile(const juce::String& name)
{
    return scratchFolder().getChildFile(name);
}

// Writes the input over the file in place: JUCE's replaceWithData (a temporary file, its links
// resolved, then renamed) cost more than most readers take to read it. A write that fails is the
// machine's fault, not the input's, and ends the run.
inline void writeInputTo(const juce::File& file, const uint8_t* data, size_t size)
{
    const int fd = ::open(file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        std::abort();
    for (size_t done = 0; done < size;)
    {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0)
            std::abort();
        done += size_t(n);
    }
    ::close(fd);
}

// The input as the file <name> in the scratch folder.
inline juce::File writeInput(const juce::String& name, const uint8_t* data, size_t size)
{
    const juce::File file = scratchFile(name);
    writeInputTo(file, data, size);
    return file;
}

// Removes everything a run left in the scratch folder, so that the next input meets an empty one.
inline void clearScratch()
{
    for (const auto& entry : juce::RangedDirectoryIterator(scratchFolder(), false, "*", juce::File::findFilesAndDirectories))
        entry.getFile().deleteRecursively();
}

} // namespace tessiv::fuzz
