// JUCE's WAV format as this system reads it: files whose chunks claim more bytes than they hold
// are refused before JUCE's reader allocates for them, a reader's length is what its data chunk
// holds up to the end of the file (whatever the chunk's size says), and readers of WAV files
// also publish the raw iXML text ("IXML") and "ConstantDropCues", which JUCE's reader does not.
// PCM of a depth JUCE's reader opens but does not decode (other than 8, 16, 24 or 32 bits) is
// refused.
// A reader of 16, 24 or 32-bit integer PCM answers readMaxLevels from the file's interleaved
// samples as they lie, with the figures that reading every sample gives; its samples are JUCE's.
// Through `readFloatSamples` it also gives them as floats straight from the file's bytes, in
// large reads, with the values JUCE's reader gives.
// A writer of 16 or 24-bit PCM writes the file JUCE's writer writes, byte for byte (its header
// is JUCE's own, made for the same settings and metadata), but turns samples into the file's
// bytes in one pass; `writeFloatSamples` hands it floats with no integers in between.
#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace quor {

class WaveAudioFormat : public juce::WavAudioFormat
{
public:
    juce::AudioFormatReader* createReaderFor(juce::InputStream* sourceStream,
                                             bool deleteStreamIfOpeningFails) override;

    using juce::WavAudioFormat::createWriterFor;
    juce::AudioFormatWriter* createWriterFor(juce::OutputStream* streamToWriteTo, double sampleRateToUse,
                                             const juce::AudioChannelSet& channelLayout, int bitsPerSample,
                                             const juce::StringPairArray& metadataValues,
                                             int qualityOptionIndex) override;
};

// `reader.read(dest, numDestChannels, start, numSamples)` for floats: the same samples and the
// same answer, from the file's bytes directly where `reader` is this format's PCM reader, and from
// the decoded samples in one pass where it is the MP3 reader.
bool readFloatSamples(juce::AudioFormatReader& reader, float* const* dest, int numDestChannels, juce::int64 start,
                      int numSamples);

// `writer.writeFromFloatArrays(channels, numChannels, numSamples)`: the same bytes written, in
// one pass from floats where `writer` is this format's PCM writer.
bool writeFloatSamples(juce::AudioFormatWriter& writer, const float* const* channels, int numChannels, int numSamples);

} // namespace quor
