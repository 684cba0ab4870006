// A private ALSA configuration for the test process. While it lives, ALSA_CONFIG_PATH names the
// system's configuration and then a file of our own, which adds one PCM per capture: a `file`
// PCM over `null` that writes every frame played to it, raw and interleaved in the format the
// player negotiated (JUCE asks for 32-bit float first, and `null` takes it), into a file of the
// test's folder. Each has a hint, so JUCE's ALSA type lists it under its description (it skips
// the bare `null`).
//
// `null` keeps no time: a device opened on a capture runs its callback as fast as the thread
// can, so keep it open only while the test needs it.
#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace tessiv::test {

class PrivateAlsaConfig
{
public:
    struct Capture
    {
        juce::String pcm;         // ALSA's name of the PCM
        juce::String description; // what JUCE lists it as
        juce::File file;          // where its frames go
    };

    // One capture per description, in `folder`.
    PrivateAlsaConfig(const juce::File& folder, const juce::StringArray& descriptions);
    ~PrivateAlsaConfig();

    const std::vector<Capture>& captures() const { return list; }
    // The interleaved 32-bit float frames written to a capture so far.
    static std::vector<float> readFloats(const juce::File& file);

private:
    std::vector<Capture> list;
    juce::String previousPath;
    bool hadPrevious = false;
};

} // namespace tessiv::test
