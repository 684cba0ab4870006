// Audio files for tests: a private temporary folder, WAV files made from a sample function, and
// reading a file back whole; and, for the tests that run tools on them, support/RunTool.h.
#pragma once

#include "support/RunTool.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cstdint>
#include <functional>

namespace tessiv::test {

// A fresh folder under the system's temporary folder, deleted with everything in it at the end.
class TemporaryFolder
{
public:
    TemporaryFolder();
    ~TemporaryFolder();
    const juce::File& get() const { return folder; }
    juce::File operator/(const juce::String& name) const { return folder.getChildFile(name); }

private:
    juce::File folder;
};

// While it lives, files this process writes cannot grow beyond `bytes`: a write past that fails
// (EFBIG) as it would on a full disk. Child processes started meanwhile inherit the limit.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(std::uint64_t bytes);
    ~FileSizeLimit();

private:
    std::uint64_t previousSoft = 0;
    void (*previousHandler)(int) = nullptr;
    bool applied = false;
};

// A tmpfs of `bytes` mounted on a fresh folder while it lives, where the process may mount one
// (root, or a user namespace that allows it); `mounted()` says whether it could.
class SmallFileSystem
{
public:
    explicit SmallFileSystem(std::uint64_t bytes);
    ~SmallFileSystem();
    bool mounted() const { return isMounted; }
    // Why it could not be mounted.
    const juce::String& problem() const { return why; }
    const juce::File& get() const { return folder; }

private:
    juce::File folder;
    bool isMounted = false;
    juce::String why;
};

// Writes a WAV file whose sample (channel, index) is fn(channel, index). 32 bits means float.
bool writeWav(const juce::File& file, int channels, double rate, int bits, std::int64_t length,
              const std::function<float(int, std::int64_t)>& fn, const juce::StringPairArray& metadata = {});

// Reads a whole audio file (WAV and the basic formats); an empty buffer when it cannot be read.
juce::AudioBuffer<float> readAudio(const juce::File& file, double* rate = nullptr, int* bits = nullptr);

} // namespace tessiv::test
