#include "audio/formats/WaveAudioFormat.h"

#include "audio/formats/RiffFile.h"
#include "audio/metadata/RecordingMarkers.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quor {

namespace {

// Integer PCM of 16, 24 or 32 bits as JUCE's reader reads it, which it does beneath, with peaks
// scanned from the file's own bytes. JUCE's readMaxLevels first makes every sample a 32-bit
// integer, one channel at a time, and that conversion is most of its work; the scan takes each
// channel's extremes of the interleaved frames as they lie in the file. The figures are JUCE's to
// the bit: the extremes are shifted to JUCE's integers and divided as it divides them, and what
// lies outside the file (before its start, past its end, or a read that comes up short) counts as
// silence, as JUCE's zero-filled reads do.
class PcmWaveReader final : public juce::AudioFormatReader
{
public:
    PcmWaveReader(std::unique_ptr<juce::AudioFormatReader> reader, juce::int64 dataStart)
        : juce::AudioFormatReader(nullptr, reader->getFormatName()),
          inner(std::move(reader)),
          start(dataStart),
          frameBytes((int) inner->numChannels * (int) inner->bitsPerSample / 8),
          bufferFrames(std::max(1, 65536 / frameBytes)),
          raw((size_t) bufferFrames * (size_t) frameBytes),
          lows(inner->numChannels),
          highs(inner->numChannels)
    {
        sampleRate = inner->sampleRate;
        bitsPerSample = inner->bitsPerSample;
        lengthInSamples = inner->lengthInSamples;
        numChannels = inner->numChannels;
        usesFloatingPointData = false;
        metadataValues = inner->metadataValues;
    }

    bool readSamples(int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                     juce::int64 startSampleInFile, int numSamples) override
    {
        return inner->readSamples(destChannels, numDestChannels, startOffsetInDestBuffer, startSampleInFile, numSamples);
    }

    juce::AudioChannelSet getChannelLayout() override { return inner->getChannelLayout(); }

    using juce::AudioFormatReader::readMaxLevels;
    void readMaxLevels(juce::int64 startSample, juce::int64 numSamples, juce::Range<float>* results,
                       int channelsToRead) override
    {
        if (numSamples <= 0 || channelsToRead <= 0 || channelsToRead > (int) numChannels)
        {
            juce::AudioFormatReader::readMaxLevels(startSample, numSamples, results, channelsToRead);
            return;
        }
        const juce::int64 from = std::max<juce::int64>(startSample, 0);
        const juce::int64 to = std::min(lengthInSamples, startSample + numSamples);
        bool silence = from > startSample || to < startSample + numSamples;
        std::fill(lows.begin(), lows.end(), std::numeric_limits<int>::max());
        std::fill(highs.begin(), highs.end(), std::numeric_limits<int>::min());
        bool any = false;
        if (to > from && inner->input->setPosition(start + from * frameBytes))
        {
            for (juce::int64 left = to - from; left > 0;)
            {
                const int wanted = (int) std::min<juce::int64>(left, bufferFrames);
                const int got = std::max(0, inner->input->read(raw.data(), wanted * frameBytes)) / frameBytes;
                if (got > 0)
                {
                    Scan(got);
                    any = true;
                }
                if (got < wanted)
                {
                    silence = true;
                    break;
                }
                left -= got;
            }
        }
        else
            silence = true;

        const int shift = 32 - (int) bitsPerSample;
        for (int c = 0; c < channelsToRead; ++c)
        {
            int lo = any ? lows[(size_t) c] : 0, hi = any ? highs[(size_t) c] : 0;
            if (silence)
            {
                lo = std::min(lo, 0);
                hi = std::max(hi, 0);
            }
            const auto scaled = [shift](int v) { return (float) (int) ((std::uint32_t) v << shift); };
            const auto full = (float) std::numeric_limits<int>::max();
            results[c] = juce::Range<float>(scaled(lo) / full, scaled(hi) / full);
        }
    }

private:
    // Widens each channel's extremes over `frames` frames of `raw`.
    void Scan(int frames)
    {
        const int channels = (int) numChannels;
        const auto* bytes = reinterpret_cast<const unsigned char*>(raw.data());
        if (bitsPerSample == 16)
        {
            std::int16_t lo[8], hi[8];
            const int values = frames * channels;
            int i = 0;
#if defined(__SSE2__)
            // Eight samples at a time: with 1, 2, 4 or 8 channels each lane holds one channel.
            if (8 % channels == 0 && values >= 8)
            {
                __m128i vlo = _mm_set1_epi16(std::numeric_limits<std::int16_t>::max());
                __m128i vhi = _mm_set1_epi16(std::numeric_limits<std::int16_t>::min());
                for (; i + 8 <= values; i += 8)
                {
                    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 2 * i));
                    vlo = _mm_min_epi16(vlo, v);
                    vhi = _mm_max_epi16(vhi, v);
                }
                _mm_storeu_si128(reinterpret_cast<__m128i*>(lo), vlo);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(hi), vhi);
                for (int lane = 0; lane < 8; ++lane)
                    Widen(lane % channels, lo[lane], hi[lane]);
            }
#endif
            for (; i < values; ++i)
            {
                const auto v = (std::int16_t) (bytes[2 * i] | bytes[2 * i + 1] << 8);
                Widen(i % channels, v, v);
            }
        }
        else if (bitsPerSample == 24)
        {
            for (int f = 0; f < frames; ++f, bytes += frameBytes)
                for (int c = 0; c < channels; ++c)
                {
                    const unsigned char* s = bytes + 3 * c;
                    const int v = (int) ((std::uint32_t) (s[0] | s[1] << 8 | s[2] << 16) << 8) >> 8;
                    Widen(c, v, v);
                }
        }
        else
        {
            for (int f = 0; f < frames; ++f, bytes += frameBytes)
                for (int c = 0; c < channels; ++c)
                {
                    const unsigned char* s = bytes + 4 * c;
                    const auto v = (int) ((std::uint32_t) s[0] | (std::uint32_t) s[1] << 8
                                          | (std::uint32_t) s[2] << 16 | (std::uint32_t) s[3] << 24);
                    Widen(c, v, v);
                }
        }
    }

    void Widen(int channel, int lo, int hi)
    {
        auto& l = lows[(size_t) channel];
        auto& h = highs[(size_t) channel];
        l = std::min(l, lo);
        h = std::max(h, hi);
    }

    std::unique_ptr<juce::AudioFormatReader> inner;
    const juce::int64 start;
    const int frameBytes;
    const int bufferFrames;
    std::vector<char> raw;
    std::vector<int> lows, highs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PcmWaveReader)
};

// Where JUCE's reader reads a frame from is its own; the scan must read from the same place. Its
// read of the first frame leaves its stream right after that frame, and the frame must be the
// one at `dataStart`: only then is `dataStart` where JUCE's reader reads too.
bool readsFrom(juce::AudioFormatReader& reader, juce::int64 dataStart, int frameBytes)
{
    const auto channels = (size_t) reader.numChannels;
    std::vector<int> samples(channels);
    std::vector<int*> to(channels);
    for (size_t c = 0; c < channels; ++c)
        to[c] = &samples[c];
    if (! reader.readSamples(to.data(), (int) channels, 0, 0, 1)
        || reader.input->getPosition() != dataStart + frameBytes)
        return false;
    std::vector<unsigned char> frame((size_t) frameBytes);
    if (! reader.input->setPosition(dataStart) || reader.input->read(frame.data(), frameBytes) != frameBytes)
        return false;
    const int bytes = (int) reader.bitsPerSample / 8;
    for (size_t c = 0; c < channels; ++c)
    {
        std::uint32_t v = 0;
        for (int b = 0; b < bytes; ++b)
            v |= (std::uint32_t) frame[c * (size_t) bytes + (size_t) b] << (8 * (4 - bytes + b));
        if ((int) v != samples[c])
            return false;
    }
    return true;
}

} // namespace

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
    std::unique_ptr<juce::AudioFormatReader> reader(
        juce::WavAudioFormat::createReaderFor(sourceStream, deleteStreamIfOpeningFails));
    if (reader == nullptr)
        return nullptr;
    // JUCE opens PCM of any depth up to 32 bits but decodes only 8, 16, 24 and 32: samples of
    // another depth would be whatever its buffers held. Such a file is refused, as it cannot be read.
    const auto depth = reader->bitsPerSample;
    if (depth != 8 && depth != 16 && depth != 24 && depth != 32)
    {
        if (!deleteStreamIfOpeningFails)
            reader->input = nullptr; // the caller keeps its stream
        return nullptr;
    }

    // The data chunk's size (or the ds64 chunk's) is only a claim: a damaged or cut-short
    // recording holds what lies between the chunk's start and the end of the file.
    const juce::int64 frameBytes = juce::int64(reader->numChannels) * reader->bitsPerSample / 8;
    if (frameBytes > 0 && dataStart >= 0 && total >= dataStart)
        reader->lengthInSamples = std::min(reader->lengthInSamples, (total - dataStart) / frameBytes);

    if (! reader->usesFloatingPointData && depth != 8 && reader->numChannels > 0
        && reader->lengthInSamples > 0 && dataStart >= 0 && readsFrom(*reader, dataStart, (int) frameBytes))
        reader = std::make_unique<PcmWaveReader>(std::move(reader), dataStart);

    if (file != juce::File())
        reader->metadataValues = recordingMetadata(file, *reader);
    return reader.release();
}

} // namespace quor
