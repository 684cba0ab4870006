#include "platform/FileOpener.h"

#include "platform/RegularFiles.h"

namespace platform {

namespace {

class RegularFileOpener final : public FileOpener
{
public:
    std::unique_ptr<juce::FileInputStream> open(const juce::String& path) override
    {
        return openRegularFileStream(path);
    }
};

} // namespace

juce::StringArray FileOpener::listFiles(const juce::String& folder)
{
    juce::StringArray found;
    if (! juce::File::isAbsolutePath(folder))
        return found;
    for (const auto& entry : juce::RangedDirectoryIterator(juce::File(folder), false, "*", juce::File::findFiles))
        found.add(entry.getFile().getFullPathName());
    return found;
}

std::shared_ptr<FileOpener> systemFileOpener()
{
    static const auto opener = std::make_shared<RegularFileOpener>();
    return opener;
}

juce::AudioFormatReader* openAudioReader(juce::AudioFormatManager& formats, FileOpener& opener,
                                         const juce::String& path)
{
    const juce::File file(path);
    std::unique_ptr<juce::FileInputStream> stream;
    for (auto* format : formats)
    {
        if (! format->canHandleFile(file))
            continue;
        if (stream == nullptr && (stream = opener.open(path)) == nullptr)
            return nullptr;
        stream->setPosition(0);
        if (auto* reader = format->createReaderFor(stream.get(), false))
        {
            stream.release();
            return reader;
        }
    }
    return nullptr;
}

juce::AudioFormatReader* openAudioReader(juce::AudioFormatManager& formats,
                                         std::unique_ptr<juce::FileInputStream> stream, const juce::String& path)
{
    if (stream == nullptr)
        return nullptr;
    const juce::File file(path);
    for (auto* format : formats)
    {
        if (! format->canHandleFile(file))
            continue;
        stream->setPosition(0);
        if (auto* reader = format->createReaderFor(stream.get(), false))
        {
            stream.release();
            return reader;
        }
    }
    return nullptr;
}

} // namespace platform
