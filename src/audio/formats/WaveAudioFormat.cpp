#include "audio/formats/WaveAudioFormat.h"

#include "audio/formats/RiffFile.h"
#include "audio/metadata/RecordingMarkers.h"

namespace quor {

juce::AudioFormatReader* WaveAudioFormat::createReaderFor(juce::InputStream* sourceStream,
                                                          bool deleteStreamIfOpeningFails)
{
    if (sourceStream == nullptr)
        return nullptr;
    if (!riffChunkSizesFit(*sourceStream))
    {
        if (deleteStreamIfOpeningFails)
            delete sourceStream;
        return nullptr;
    }
    auto* fileStream = dynamic_cast<juce::FileInputStream*>(sourceStream);
    const juce::File file = fileStream != nullptr ? fileStream->getFile() : juce::File();
    const juce::int64 total = sourceStream->getTotalLength();
    const juce::int64 dataStart = riffDataChunkStart(*sourceStream);
    auto* reader = juce::WavAudioFormat::createReaderFor(sourceStream, deleteStreamIfOpeningFails);
    if (reader == nullptr)
        return nullptr;

    // The data chunk's size (or the ds64 chunk's) is only a claim: a damaged or cut-short
    // recording holds what lies between the chunk's start and the end of the file.
    const juce::int64 frameBytes = juce::int64(reader->numChannels) * reader->bitsPerSample / 8;
    if (frameBytes > 0 && dataStart >= 0 && total >= dataStart)
        reader->lengthInSamples = std::min(reader->lengthInSamples, (total - dataStart) / frameBytes);

    if (file != juce::File())
        reader->metadataValues = recordingMetadata(file, *reader);
    return reader;
}

} // namespace quor
