// MP3 through LAME: writing with its encoder (with the LAME tag frame and the ".rsk" seek-table
// sidecar) and reading with its decoder, restarting a little before the wanted frame.
#pragma once

#include "audio/formats/Mp3SeekTable.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>
#include <vector>

struct lame_global_struct;
struct hip_global_struct;

namespace quor {

class LAMEEncoderAudioFormat : public juce::AudioFormat
{
public:
    LAMEEncoderAudioFormat();
    ~LAMEEncoderAudioFormat() override;

    // Quality option index: 0-3 constant 128/192/256/320 kbps, 4-7 average at the same rates.
    static constexpr int bitRates[8] = { 128, 192, 256, 320, 128, 192, 256, 320 };
    // Metadata key that asks the writer not to produce a sidecar (its value is ignored).
    static constexpr const char* ignoreSeekTableKey = "ignoreSeekTableKey";

    juce::Array<int> getPossibleSampleRates() override;
    juce::Array<int> getPossibleBitDepths() override;
    bool canDoStereo() override;
    bool canDoMono() override;
    bool isCompressed() override;
    juce::StringArray getQualityOptions() override;

    juce::AudioFormatReader* createReaderFor(juce::InputStream* sourceStream,
                                             bool deleteStreamIfOpeningFails) override;
    juce::AudioFormatWriter* createWriterFor(juce::OutputStream* streamToWriteTo, double sampleRateToUse,
                                             unsigned int numberOfChannels, int bitsPerSample,
                                             const juce::StringPairArray& metadataValues,
                                             int qualityOptionIndex) override;
    using juce::AudioFormat::createWriterFor;

    class Writer : public juce::AudioFormatWriter
    {
    public:
        Writer(juce::OutputStream* stream, double sampleRate, unsigned int channels, int bitsPerSample,
               int qualityOptionIndex, bool skipSidecar);
        ~Writer() override;

        bool write(const int** samplesToWrite, int numSamples) override;

        bool hasEncoder() const noexcept { return lame != nullptr; }
        int encoderCalls() const noexcept { return calls; }

        static constexpr int outputBufferSize = 8480;
        static constexpr int maxSamplesPerCall = 1024;

    private:
        lame_global_struct* lame = nullptr;
        std::vector<unsigned char> buffer;
        juce::int64 audioStart = 0;
        bool skipSidecar = false;
        int calls = 0;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Writer)
    };

    class Reader : public juce::AudioFormatReader
    {
    public:
        explicit Reader(juce::InputStream* stream);
        ~Reader() override;

        bool readSamples(int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                         juce::int64 startSampleInFile, int numSamples) override;

        static constexpr juce::int64 undeterminedLength = 4294967295ll;

        const Mp3SeekTable& seekTable() const noexcept { return table; }
        bool hasInfoFrame() const noexcept { return infoFrame; }
        bool tableFromSidecar() const noexcept { return sidecarUsed; }
        uint32_t getSamplesPerFrame() const noexcept { return samplesPerFrame; }
        int restarts() const noexcept { return restartCount; }

    private:
        friend class LAMEEncoderAudioFormat;

        bool openMp3Stream();
        void freshDecoder();
        bool sidecarFits(const Mp3SeekTable& candidate);
        int decodeNextBlock(short* left, short* right);
        void seekFrames(juce::int64 position);
        int readFrameBytes(uint8_t* destination, int count);
        bool readChunk(int* const* dest, int numDest, int offset, juce::int64 start, int count);

        Mp3SeekTable table;
        uint32_t samplesPerFrame = 1152;
        uint32_t ringSize = 294912;
        std::vector<int16_t> leftRing, rightRing;
        juce::int64 ringStart = 0;
        juce::int64 decodedEnd = 0;
        uint32_t readIndex = 0;
        uint32_t writeIndex = 0;
        int frameIndex = 0;
        juce::int64 nextReadStart = -1;
        hip_global_struct* hip = nullptr;
        bool infoFrame = false;
        bool sidecarUsed = false;
        juce::int64 totalFrames = 0;
        int restartCount = 0;
        std::vector<uint8_t> frameBytes;
        // Frames are read from the stream in large blocks rather than one header and body at a time.
        std::vector<uint8_t> readAhead;
        size_t readAheadPosition = 0;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Reader)
    };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LAMEEncoderAudioFormat)
};

} // namespace quor
