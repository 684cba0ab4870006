// The wireless recorders' on-board recording format: Ogg pages after an identification packet
// that names the codec (codebook "Vandrelo", ADPCM "VEXLO   " or 24-bit PCM). Read only.
#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace quor {

struct CodebookDecoderContext;
struct AdpcmDecoderContext;

class UQZEncoderAudioFormat : public juce::AudioFormat
{
public:
    UQZEncoderAudioFormat();
    ~UQZEncoderAudioFormat() override;

    juce::Array<int> getPossibleSampleRates() override;
    juce::Array<int> getPossibleBitDepths() override;
    bool canDoStereo() override;
    bool canDoMono() override;
    bool isCompressed() override;

    // A reader that owns the stream, for a file stream whose identification packet names one of
    // the three codecs with a rate of 8000-192000 Hz (for ADPCM, one its decoder has parameters
    // for) on a page whose Ogg checksum holds. Anything else is refused: no reader, and the
    // stream is deleted only when `deleteStreamIfOpeningFails` says so.
    juce::AudioFormatReader* createReaderFor(juce::InputStream* sourceStream,
                                             bool deleteStreamIfOpeningFails) override;
    juce::AudioFormatWriter* createWriterFor(juce::OutputStream*, double, unsigned int, int,
                                             const juce::StringPairArray&, int) override;

    class Reader : public juce::AudioFormatReader
    {
    public:
        explicit Reader(juce::InputStream* stream);
        ~Reader() override;

        bool readSamples(int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                         juce::int64 startSampleInFile, int numSamples) override;

        bool isUncompressed() const noexcept { return uncompressed; }
        bool isAdpcm() const noexcept { return adpcm; }
        bool isValid() const noexcept { return valid; }
        // Samples the reader has room for: none before the first read, then what the decoded
        // pages it keeps produced (at most `ringSize`).
        size_t heldSampleCapacity() const noexcept { return ring.capacity(); }

        struct PageRecord
        {
            juce::int64 startSample = 0;     // relative to the first audio page
            juce::int64 payloadPosition = 0; // first payload byte
            uint8_t lacingCount = 0;         // 0: not visited yet
            int32_t payloadSize = 0;
        };

        // A decoded page in the ring: its samples [storedFrom, storedFrom + storedCount) are
        // kept from `ringOffset` on; the rest of its `sampleCount` are silence and take no room.
        struct DecodedPage
        {
            int32_t ringOffset = 0;
            juce::int64 startSample = 0;
            juce::int64 sampleCount = 0;
            int32_t storedFrom = 0;
            int32_t storedCount = 0;
        };

        static constexpr int ringSize = 65536;

    private:
        friend class UQZEncoderAudioFormat;

        struct FoundPage
        {
            juce::int64 pageStart = 0;
            uint8_t header[27] {};
            int payloadSize = 0;
        };

        bool open();
        bool findNextPage(FoundPage& page);
        bool findPreviousPage(FoundPage& page);
        bool tryPageAt(juce::int64 candidate, FoundPage& page);
        juce::int64 pageStartSample(const uint8_t* header, int payloadSize) const noexcept;
        bool recordPage(const FoundPage& page);
        bool setUpDecoder();
        bool copyFromCache(int* dest, juce::int64 start, int count);
        bool decodePage(const PageRecord& record, juce::int64 count);

        bool uncompressed = false;
        bool adpcm = false;
        bool granuleCountsSamples = false;
        bool zeroGranule = false;
        bool valid = false;
        juce::int64 fileLength = 0;
        juce::int64 firstAudioPagePosition = 0;
        juce::int64 firstPageStart = 0;
        std::vector<PageRecord> pages;

        std::unique_ptr<CodebookDecoderContext> codebook;
        std::unique_ptr<AdpcmDecoderContext> adpcmContext;
        bool decoderReady = false;

        std::vector<uint8_t> packet;
        std::vector<int32_t> decodeScratch;
        std::vector<int32_t> ring;
        std::deque<DecodedPage> cache;
        int slotCounter = 0;
        int32_t writeOffset = 0;
        std::mutex mutex;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Reader)
    };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(UQZEncoderAudioFormat)
};

} // namespace quor
