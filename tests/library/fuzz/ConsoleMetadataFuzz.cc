// libFuzzer target of a console volume's "Meta.xml": the file as a console (or anyone with the
// volume) left it, read as the library reads it, then its name and colour rewritten as the
// library rewrites them.
//
// Nothing may crash or trip a sanitizer, and a rewrite that reports success is read back as
// written: a name the library says it stored is the name the next scan finds.
#include "library/ConsoleMetadata.h"

#include <juce_events/juce_events.h>

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

// One scratch folder per process, removed when the process ends. It lies in memory where the
// machine has a memory file system: ext4 flushes a file to the disk when it is closed after it
// was truncated and written again (or renamed over another), as each input's file is and as
// every rewrite replaces it, and that wait was most of an input's time.
struct ScratchFolder
{
    juce::File folder = [] {
        const juce::File shm("/dev/shm");
        const juce::File base = shm.isDirectory() && shm.hasWriteAccess()
                                    ? shm
                                    : juce::File::getSpecialLocation(juce::File::tempDirectory);
        return base.getChildFile("tessiv-fuzz-meta-" + juce::String(int(getpid())));
    }();
    ScratchFolder() { folder.createDirectory(); }
    ~ScratchFolder() { folder.deleteRecursively(); }
};

void writeInput(const juce::File& file, const uint8_t* data, size_t size)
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static juce::ScopedJuceInitialiser_GUI juce;
    static ScratchFolder scratch;
    const juce::File file = scratch.folder.getChildFile(consoleMetadataFileName);
    writeInput(file, data, size);
    readConsoleMetadata(file);

    const juce::String name = juce::String::fromUTF8("Show \xc3\xa9 <&> \"1\"");
    if (writeConsoleMetadataName(file, name))
    {
        const auto again = readConsoleMetadata(file);
        if (!again || again->name != name)
            std::abort();
    }
    if (writeConsoleMetadataColour(file, 7))
    {
        const auto again = readConsoleMetadata(file);
        if (!again || !again->colour || again->colour->getIntValue() != 7)
            std::abort();
    }
    return 0;
}
