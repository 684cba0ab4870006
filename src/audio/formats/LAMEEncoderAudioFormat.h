// MP3: written through LAME's encoder (with the LAME tag frame and the ".rsk" seek-table
// sidecar), read through libmpg123.
//
// Reading is frame-exact: sample k * samples-per-frame is the first sample of the k-th audio frame
// of the seek table, as a decoder that ran from the start of the file delivers it (the encoder's
// delay and padding are not removed). The samples are the decoder's own floats (its 16-bit output
// would be these rounded and saturated): the reader says it gives floating-point data, so an
// integer read holds them as JUCE's readers of floats do, and a read into floats takes them as
// they are. A read away from what the reader holds restarts the
// decoder as many frames back as the frames' bit reservoir needs (read from their side
// information) and drops what those frames yield, so that a random read equals sequential
// decoding (sample for sample in MPEG-1; in MPEG-2 and 2.5, the rates of 24 kHz and below, the
// odd sample can differ in its float's last bits). The seek table comes from the sidecar when it plausibly belongs to the file, else
// from walking the frames; every entry a restart relies on is checked against the frame header
// at its offset first, and a sidecar that fails is replaced by the walked table. A reader's
// length is what the file holds: an Info frame that claims more frames than the file has is not
// believed.
#pragma once

#include "audio/formats/Mp3SeekTable.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>
#include <vector>

struct lame_global_struct;
struct mpg123_handle_struct;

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

        // `read(dest, numDest, start, numSamples)` into floats: the same samples and the same
        // answer, without JUCE's passes over the channels around the read (readFloatSamples).
        bool ReadFloats(float* const* dest, int numDest, juce::int64 start, int numSamples);

        static constexpr juce::int64 undeterminedLength = 4294967295ll;

        const Mp3SeekTable& seekTable() const noexcept { return table; }
        bool hasInfoFrame() const noexcept { return infoFrame; }
        bool tableFromSidecar() const noexcept { return sidecarUsed; }
        uint32_t getSamplesPerFrame() const noexcept { return samplesPerFrame; }
        int restarts() const noexcept { return restartCount; }

    private:
        friend class LAMEEncoderAudioFormat;

        // What a restart needs of one frame of the table.
        struct FrameFacts
        {
            bool sound = false;     // a valid header at the entry, and the next entry right after it
            int mainDataBegin = 0;  // bytes of earlier frames' data this frame's data begins with
            int mainDataBytes = 0;  // bytes of this frame that carry frame data
        };

        bool openMp3Stream();
        bool sidecarFits(const Mp3SeekTable& candidate);
        bool openDecoder();
        FrameFacts frameAt(size_t index);
        void useWalkedTable();
        bool restart(juce::int64 frame);
        bool feedDecoder();
        void decodeNextFrame(bool keep = true);
        void appendFrame(const float* interleaved, int frames, int channels, bool keep = true);
        bool readPieces(float* const* dest, int numDest, int offset, juce::int64 start, int count);
        void copyOut(float* const* dest, int numDest, int offset, juce::int64 start, juce::int64 from, juce::int64 to);
        bool readChunk(float* const* dest, int numDest, int offset, juce::int64 start, int count);

        Mp3SeekTable table;
        juce::File sidecar;
        uint32_t samplesPerFrame = 1152;
        uint32_t ringSize = 294912;
        static constexpr int keptFrames = 4; // the frames at a read's end kept for the read after it
        // Made at the first read (a reader only opened, as a scan opens one for its length,
        // holds none) and not filled: only samples the decoder wrote since the last restart are
        // ever read from it, and a read stores in it only its last frames (keptFrames) and those
        // it takes in part. It holds (left, right) pairs, a mono file's sample twice.
        std::unique_ptr<float[]> ring;
        const float* lastFramePairs = nullptr; // the last frame appended, in the decoder's buffer
        juce::int64 ringStart = 0;
        juce::int64 decodedEnd = 0;
        uint32_t readIndex = 0;
        uint32_t writeIndex = 0;
        juce::int64 nextReadStart = -1;
        mpg123_handle_struct* decoder = nullptr;
        int decoderChannels = 2;
        juce::int64 firstFedFrame = 0;  // the table index of the first frame fed since the restart
        juce::int64 firstKeptFrame = 0; // frames before it only fill the bit reservoir
        juce::int64 feedPosition = 0;
        juce::int64 fileLength = 0;
        std::vector<uint8_t> feedBlock;
        bool infoFrame = false;
        bool sidecarUsed = false;
        juce::int64 totalFrames = 0;
        int restartCount = 0;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Reader)
    };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LAMEEncoderAudioFormat)
};

} // namespace quor
