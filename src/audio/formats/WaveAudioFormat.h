// JUCE's WAV format as this system reads it: files whose chunks claim more bytes than they hold
// are refused before JUCE's reader allocates for them, a reader's length is what its data chunk
// holds up to the end of the file (whatever the chunk's size says), and readers of WAV files
// also publish the raw iXML text ("IXML") and "ConstantDropCues", which JUCE's reader does not.
// PCM of a depth JUCE's reader opens but does not decode (other than 8, 16, 24 or 32 bits) is
// refused.
// A reader of 16, 24 or 32-bit integer PCM answers readMaxLevels from the file's interleaved
// samples as they lie, with the figures that reading every sample gives; its samples are JUCE's.
#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace quor {

class WaveAudioFormat : public juce::WavAudioFormat
{
public:
    juce::AudioFormatReader* createReaderFor(juce::InputStream* sourceStream,
                                             bool deleteStreamIfOpeningFails) override;
};

} // namespace quor
