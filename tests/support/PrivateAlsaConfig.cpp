/*
 * Writes an ALSA configuration with one file-writing PCM per description and points
 * ALSA_CONFIG_PATH at it until the object is destroyed. The variable belongs to the whole process,
 * so a device has to be looked up while the object lives.
 */
#include "support/PrivateAlsaConfig.h"

#include <cstdlib>
#include <cstring>

namespace tessiv::test {

namespace {

// The system's top configuration file, which in turn reads the system's and the user's others.
juce::String systemAlsaConfig()
{
    for (const auto* path : { "/usr/share/alsa/alsa.conf", "/etc/alsa/alsa.conf" })
        if (juce::File(path).existsAsFile())
            return path;
    return "/usr/share/alsa/alsa.conf";
}

} // namespace

PrivateAlsaConfig::PrivateAlsaConfig(const juce::File& folder, const juce::StringArray& descriptions)
{
    juce::String text;
    for (int i = 0; i < descriptions.size(); ++i)
    {
        // The index keeps names and files apart even when two descriptions are equal: the first
        // capture is `tessiv_capture_0`, written to capture-0.raw.
        Capture c { "tessiv_capture_" + juce::String(i), descriptions[i],
                    folder.getChildFile("capture-" + juce::String(i) + ".raw") };
        text << "pcm." << c.pcm << " {\n"
             << "    type file\n"
             << "    slave.pcm \"null\"\n"
             << "    file \"" << c.file.getFullPathName() << "\"\n"
             << "    format \"raw\"\n"
             << "    hint {\n"
             << "        show on\n"
             << "        description \"" << c.description << "\"\n"
             << "    }\n"
             << "}\n";
        list.push_back(c);
    }
    const auto config = folder.getChildFile("asound.conf");
    config.replaceWithText(text);

    // The old value is copied before `setenv` can invalidate the pointer. The flag tells a
    // variable that was unset from one set to an empty string.
    if (const char* previous = std::getenv("ALSA_CONFIG_PATH"))
    {
        hadPrevious = true;
        previousPath = previous;
    }
    // The variable replaces ALSA's default file, so without the system's path in front the
    // standard definitions would be lost.
    const auto path = systemAlsaConfig() + ":" + config.getFullPathName();
    ::setenv("ALSA_CONFIG_PATH", path.toRawUTF8(), 1);
}

PrivateAlsaConfig::~PrivateAlsaConfig()
{
    if (hadPrevious)
        ::setenv("ALSA_CONFIG_PATH", previousPath.toRawUTF8(), 1);
    else
        ::unsetenv("ALSA_CONFIG_PATH");
}

std::vector<float> PrivateAlsaConfig::readFloats(const juce::File& file)
{
    juce::MemoryBlock bytes;
    std::vector<float> frames;
    if (! file.loadFileAsData(bytes))
        return frames;
    // Bytes short of a whole float at the end are dropped: 10 bytes give 2 values.
    frames.resize(bytes.getSize() / sizeof(float));
    std::memcpy(frames.data(), bytes.getData(), frames.size() * sizeof(float));
    return frames;
}

} // namespace tessiv::test
