/*
 * Sets up what an audio test needs around it and undoes it when the object that made it goes. A
 * refused limit or mount is recorded in a flag, which the destructor reads before undoing either.
 * The two free functions go opposite ways: one generates a WAV block by block, the other decodes a
 * whole file into memory.
 */
#include "support/AudioFixtures.h"

#include "support/Tools.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <sys/mount.h>
#include <sys/resource.h>

namespace tessiv::test {

TemporaryFolder::TemporaryFolder()
{
    folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                 .getChildFile("tessiv-test-" + juce::String::toHexString(juce::Random::getSystemRandom().nextInt64()));
    folder.createDirectory();
}

TemporaryFolder::~TemporaryFolder()
{
    removeFolder(folder);
}

FileSizeLimit::FileSizeLimit(std::uint64_t bytes)
{
    rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return;
    previousSoft = limit.rlim_cur;
    // The soft limit may not exceed the hard one, or setrlimit refuses it: under a hard limit of
    // 4096, asking for 10000 gives 4096.
    limit.rlim_cur = std::min<rlim_t>(static_cast<rlim_t>(bytes), limit.rlim_max);
    // Without this the process would be killed by the write that crosses the limit.
    previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    applied = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

FileSizeLimit::~FileSizeLimit()
{
    if (applied)
    {
        // The limits are read afresh so that the hard one is written back unchanged.
        rlimit limit {};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = static_cast<rlim_t>(previousSoft);
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    std::signal(SIGXFSZ, previousHandler);
}

SmallFileSystem::SmallFileSystem(std::uint64_t bytes)
{
    folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                 .getChildFile("tessiv-small-fs-" + juce::String::toHexString(juce::Random::getSystemRandom().nextInt64()));
    if (!folder.createDirectory())
    {
        why = "no folder to mount on";
        return;
    }
    const auto options = "size=" + juce::String(static_cast<juce::int64>(bytes)) + ",mode=0700";
    if (::mount("tessiv-test", folder.getFullPathName().toRawUTF8(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC,
                options.toRawUTF8())
        != 0)
    {
        why = std::strerror(errno);
        folder.deleteRecursively();
        return;
    }
    isMounted = true;
}

SmallFileSystem::~SmallFileSystem()
{
    // Detached before the folder is removed, because a mount point cannot be deleted; MNT_DETACH
    // works even while a file on it is still open.
    if (isMounted)
        ::umount2(folder.getFullPathName().toRawUTF8(), MNT_DETACH);
    removeFolder(folder);
}

bool writeWav(const juce::File& file, int channels, double rate, int bits, std::int64_t length,
              const std::function<float(int, std::int64_t)>& fn, const juce::StringPairArray& metadata)
{
    // An output stream on an existing file starts at its end, so the old contents would stay in
    // front of the new header.
    file.deleteFile();
    juce::WavAudioFormat wav;
    auto out = file.createOutputStream();
    if (out == nullptr)
        return false;
    std::unique_ptr<juce::AudioFormatWriter> writer(
        wav.createWriterFor(out.get(), rate, (unsigned) channels, bits, metadata, 0));
    if (writer == nullptr)
        return false;
    // From here the writer owns the stream and deletes it; until a writer exists `out` does, so a
    // refused format leaks nothing.
    out.release();
    constexpr int chunk = 65536;
    juce::AudioBuffer<float> block(channels, chunk);
    for (std::int64_t start = 0; start < length; start += chunk)
    {
        // The last block may be short: 100000 samples go out as 65536 and then 34464. A length of
        // 0 writes no block and still returns true.
        const int n = (int) std::min<std::int64_t>(chunk, length - start);
        for (int c = 0; c < channels; ++c)
        {
            float* d = block.getWritePointer(c);
            for (int i = 0; i < n; ++i)
                d[i] = fn(c, start + i);
        }
        if (!writer->writeFromAudioSampleBuffer(block, 0, n))
            return false;
    }
    return true;
}

juce::AudioBuffer<float> readAudio(const juce::File& file, double* rate, int* bits)
{
    juce::AudioFormatManager fm;
    fm.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader(fm.createReaderFor(file));
    if (reader == nullptr)
        return {};
    juce::AudioBuffer<float> data((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read(&data, 0, (int) reader->lengthInSamples, 0, true, true);
    if (reader->numChannels > 2)
        reader->read(data.getArrayOfWritePointers(), (int) reader->numChannels, 0, (int) reader->lengthInSamples);
    if (rate != nullptr)
        *rate = reader->sampleRate;
    if (bits != nullptr)
        *bits = (int) reader->bitsPerSample;
    return data;
}

} // namespace tessiv::test
