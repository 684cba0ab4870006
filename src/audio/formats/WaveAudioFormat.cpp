#include "audio/formats/WaveAudioFormat.h"

#include "audio/formats/LAMEEncoderAudioFormat.h"
#include "audio/formats/RiffFile.h"
#include "audio/metadata/RecordingMarkers.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#include <tmmintrin.h>
#endif

namespace quor {

namespace {

#if defined(__x86_64__)
bool hasSsse3()
{
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}

// Frames of 24-bit stereo from `s` into `left` and `right`, four at a time, as the scalar loop
// makes them: each sample's three bytes placed at the top of a word, shifted down with its sign
// and scaled by 2^-23. Reads up to four bytes past the last frame it takes; answers how many
// frames it took (a multiple of four).
__attribute__((target("ssse3"))) int stereo24(const unsigned char* s, float* left, float* right, int frames)
{
    // From 16 bytes holding frames a and b at 0 and 6: [La, Lb, Ra, Rb], each at a word's top.
    const __m128i place = _mm_setr_epi8(-1, 0, 1, 2, -1, 6, 7, 8, -1, 3, 4, 5, -1, 9, 10, 11);
    const __m128 step = _mm_set1_ps(1.0f / 8388608.0f);
    int f = 0;
    for (; f + 4 <= frames; f += 4, s += 24)
    {
        const __m128i a = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)), place);
        const __m128i b = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 12)), place);
        const __m128i l = _mm_srai_epi32(_mm_unpacklo_epi64(a, b), 8);
        const __m128i r = _mm_srai_epi32(_mm_unpackhi_epi64(a, b), 8);
        _mm_storeu_ps(left + f, _mm_mul_ps(_mm_cvtepi32_ps(l), step));
        _mm_storeu_ps(right + f, _mm_mul_ps(_mm_cvtepi32_ps(r), step));
    }
    return f;
}

// Four frames at a time of 24-bit stereo from JUCE's integers `left` and `right` into `d`: the
// three top bytes of each, as the scalar loop stores them. Writes up to four bytes past the last
// frame it takes; answers how many frames it took (a multiple of four).
__attribute__((target("ssse3"))) size_t packStereo24(const std::int32_t* left, const std::int32_t* right,
                                                     unsigned char* d, size_t frames)
{
    const __m128i top = _mm_setr_epi8(1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15, -1, -1, -1, -1);
    size_t f = 0;
    for (; f + 4 <= frames; f += 4, d += 24)
    {
        const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(left + f));
        const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(right + f));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_shuffle_epi8(_mm_unpacklo_epi32(l, r), top));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 12), _mm_shuffle_epi8(_mm_unpackhi_epi32(l, r), top));
    }
    return f;
}

bool hasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// JUCE's integers of the four floats at `in`: clipped to full scale, scaled by 2^31 - 1 and
// rounded through the same double multiplication and addition, four doubles at a time and never
// fused (the target enables no FMA).
__attribute__((target("avx2"))) inline __m128i integers4(const float* in)
{
    const __m256d scale = _mm256_set1_pd((double) std::numeric_limits<std::int32_t>::max());
    const __m256d magic = _mm256_set1_pd(6755399441055744.0);
    const __m128 x = _mm_loadu_ps(in);
    const __m256d sum = _mm256_add_pd(_mm256_mul_pd(_mm256_cvtps_pd(x), scale), magic);
    const __m128i low = _mm256_castsi256_si128(
        _mm256_permutevar8x32_epi32(_mm256_castpd_si256(sum), _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6)));
    const __m128i under = _mm_blendv_epi8(low, _mm_set1_epi32(std::numeric_limits<std::int32_t>::min()),
                                          _mm_castps_si128(_mm_cmple_ps(x, _mm_set1_ps(-1.0f))));
    return _mm_blendv_epi8(under, _mm_set1_epi32(std::numeric_limits<std::int32_t>::max()),
                           _mm_castps_si128(_mm_cmpge_ps(x, _mm_set1_ps(1.0f))));
}

// Four frames at a time of 24-bit stereo from floats `left` and `right` into `d`, in one pass:
// each sample made JUCE's integer (integers4) and its three top bytes stored as packStereo24
// stores them. Writes up to four bytes past the last frame it takes; answers how many frames it
// took (a multiple of four).
__attribute__((target("avx2"))) size_t floatStereo24(const float* left, const float* right, unsigned char* d,
                                                     size_t frames)
{
    const __m128i place = _mm_setr_epi8(1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15, -1, -1, -1, -1);
    size_t f = 0;
    for (; f + 4 <= frames; f += 4, d += 24)
    {
        const __m128i l = integers4(left + f);
        const __m128i r = integers4(right + f);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_shuffle_epi8(_mm_unpacklo_epi32(l, r), place));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 12), _mm_shuffle_epi8(_mm_unpackhi_epi32(l, r), place));
    }
    return f;
}
#endif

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
          raw((size_t) bufferFrames * (size_t) frameBytes + 4),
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

    // AudioFormatReader::read for floats, step for step as JUCE's reader takes it (silence before
    // the start, past the length and in what a short read leaves, zeros for channels the file
    // lacks), with the conversion in one pass from the file's bytes: JUCE makes every sample a
    // 32-bit integer and scales that by 2^-31, which gives the same float as scaling the sample
    // itself by its own depth's step.
    bool ReadFloats(float* const* dest, int numDestChannels, juce::int64 startSample, int numSamples)
    {
        if (numSamples <= 0)
            return true;
        const int fileChannels = std::min((int) numChannels, numDestChannels);
        int offset = 0;
        int count = numSamples;
        if (startSample < 0)
        {
            const int silence = (int) std::min<juce::int64>(-startSample, count);
            for (int c = 0; c < numDestChannels; ++c)
                if (dest[c] != nullptr)
                    std::fill_n(dest[c], silence, 0.0f);
            offset = silence;
            count -= silence;
            startSample = 0;
        }
        if (count > 0 && lengthInSamples - startSample < count)
        {
            for (int c = 0; c < fileChannels; ++c)
                if (dest[c] != nullptr)
                    std::fill_n(dest[c] + offset, count, 0.0f);
            count = (int) std::max<juce::int64>(0, lengthInSamples - startSample);
        }
        if (count > 0)
        {
            inner->input->setPosition(start + startSample * frameBytes);
            while (count > 0)
            {
                const int wanted = std::min(count, bufferFrames);
                const int bytes = wanted * frameBytes;
                const int got = std::max(0, inner->input->read(raw.data(), bytes));
                if (got < bytes)
                    std::memset(raw.data() + got, 0, (size_t) (bytes - got));
                Convert(dest, fileChannels, offset, wanted);
                offset += wanted;
                count -= wanted;
            }
        }
        for (int c = (int) numChannels; c < numDestChannels; ++c)
            if (dest[c] != nullptr)
                std::fill_n(dest[c], numSamples, 0.0f);
        return true;
    }

private:
    // Floats of `frames` frames of `raw` into the first `channels` of `dest` from `offset`, a
    // frame at a time. A sample is read as the four bytes from its first (`raw` has room past
    // its last frame), of which its own are kept.
    void Convert(float* const* dest, int channels, int offset, int frames) const
    {
        float* to[64];
        for (int c = 0; c < channels; ++c)
            to[c] = dest[c] != nullptr ? dest[c] + offset : nullptr;
        for (int c = 0; c < channels; ++c)
            if (to[c] == nullptr)
            {
                // Channels not asked for: those that are go a channel at a time.
                for (int k = 0; k < channels; ++k)
                    if (to[k] != nullptr)
                        ConvertFrames<1>(to + k, k, frames);
                return;
            }
        if (channels == 2)
            ConvertFrames<2>(to, 0, frames);
        else if (channels == 1)
            ConvertFrames<1>(to, 0, frames);
        else
            for (int k = 0; k < channels; ++k)
                ConvertFrames<1>(to + k, k, frames);
    }

    // `Channels` channels from the file's channel `first` on into `to`.
    template <int Channels>
    void ConvertFrames(float* const* to, int first, int frames) const
    {
        const auto* bytes = reinterpret_cast<const unsigned char*>(raw.data());
        const int stride = frameBytes;
        const int depth = (int) bitsPerSample / 8;
        const unsigned char* s = bytes + depth * first;
        static_assert(std::endian::native == std::endian::little, "the file's words are read as they lie");
        const auto word = [](const unsigned char* at) {
            std::uint32_t w;
            std::memcpy(&w, at, sizeof w);
            return w;
        };
        if (depth == 2)
        {
            constexpr float step = 1.0f / 32768.0f;
            for (int f = 0; f < frames; ++f, s += stride)
                for (int c = 0; c < Channels; ++c)
                    to[c][f] = (float) ((std::int32_t) (word(s + 2 * c) << 16) >> 16) * step;
        }
        else if (depth == 3)
        {
            constexpr float step = 1.0f / 8388608.0f;
            int f = 0;
#if defined(__x86_64__)
            if constexpr (Channels == 2)
                if (stride == 6 && hasSsse3())
                {
                    f = stereo24(s, to[0], to[1], frames);
                    s += (size_t) f * 6;
                }
#endif
            for (; f < frames; ++f, s += stride)
                for (int c = 0; c < Channels; ++c)
                    to[c][f] = (float) ((std::int32_t) (word(s + 3 * c) << 8) >> 8) * step;
        }
        else
        {
            constexpr float step = 1.0f / 2147483648.0f;
            for (int f = 0; f < frames; ++f, s += stride)
                for (int c = 0; c < Channels; ++c)
                    to[c][f] = (float) (std::int32_t) word(s + 4 * c) * step;
        }
    }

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

// 16 or 24-bit PCM written as JUCE's WAV writer writes it. The header is the one JUCE's writer
// wrote for the same settings and metadata before any audio; JUCE's writer keeps it one size
// whatever the length (a JUNK chunk holds the place of an RF64 file's ds64 chunk), so finishing
// the file only mends what the length changes, as JUCE's does: the RIFF size and the data
// chunk's, or, from 4 GiB of audio on, the RF64 form with its ds64 chunk and an extensible fmt
// chunk in the JUNK chunk's and the plain fmt chunk's room. Samples are JUCE's: its integers
// (`write`) keep their top bits; floats (`WriteFloats`) are first made the integers JUCE makes of
// them (clipped to full scale, scaled by 2^31 - 1 and rounded through the same double addition).
class PcmWaveWriter final : public juce::AudioFormatWriter
{
public:
    PcmWaveWriter(juce::OutputStream* out, double rate, const juce::AudioChannelSet& layout, unsigned int bits,
                  juce::MemoryBlock emptyHeader)
        : juce::AudioFormatWriter(out, "WAV file", rate, layout, bits),
          header(std::move(emptyHeader)),
          headerPosition(out->getPosition()),
          frameBytes((size_t) numChannels * bits / 8),
          bufferFrames(std::max<size_t>(1, 65536 / frameBytes)),
          bytes(bufferFrames * frameBytes + 4) // (a sample is stored as four bytes, the last overwritten)
    {
        WriteHeader();
    }

    ~PcmWaveWriter() override { WriteHeader(); }

    bool write(const int** data, int numSamples) override
    {
        return Write(numSamples, [&](int channel, size_t from, std::int32_t* to, size_t count) {
            if (channel < 0 || data[channel] == nullptr)
                std::fill_n(to, count, 0);
            else
                std::copy_n(data[channel] + from, count, to);
        }, Channels(data));
    }

    bool WriteFloats(const float* const* channels, int numSourceChannels, int numSamples)
    {
#if defined(__x86_64__)
        if (bitsPerSample == 24 && numChannels == 2 && numSourceChannels >= 2 && hasAvx2() && hasSsse3())
        {
            // Stereo straight from the floats into the file's bytes, with no integers between.
            return Emit(numSamples, [&](size_t from, size_t count) {
                const float* left = channels[0] + from;
                const float* right = channels[1] + from;
                auto* d = reinterpret_cast<unsigned char*>(bytes.data());
                const size_t done = floatStereo24(left, right, d, count);
                // The last frames (fewer than four) one at a time.
                std::int32_t l[4], r[4];
                Integers(left + done, l, count - done);
                Integers(right + done, r, count - done);
                d += done * 6;
                for (size_t i = 0; i < count - done; ++i, d += 6)
                {
                    const auto a = (std::uint32_t) (l[i] >> 8), b = (std::uint32_t) (r[i] >> 8);
                    std::memcpy(d, &a, sizeof a);
                    std::memcpy(d + 3, &b, sizeof b);
                }
            });
        }
#endif
        return Write(numSamples, [&](int channel, size_t from, std::int32_t* to, size_t count) {
            if (channel < 0)
                std::fill_n(to, count, 0);
            else
                Integers(channels[channel] + from, to, count);
        }, std::min(numSourceChannels, (int) numChannels));
    }

    bool flush() override
    {
        const auto end = output->getPosition();
        WriteHeader();
        return output->setPosition(end);
    }

private:
    // JUCE's integers of `count` floats from `in` into `to`: clipped to full scale, scaled by
    // 2^31 - 1 and rounded through the same double operations.
    static void Integers(const float* in, std::int32_t* to, size_t count)
    {
        size_t i = 0;
#if defined(__SSE2__)
        // Four at a time, through the same double operations.
        const __m128d scale = _mm_set1_pd((double) std::numeric_limits<std::int32_t>::max());
        const __m128d magic = _mm_set1_pd(6755399441055744.0);
        const __m128 bottom = _mm_set1_ps(-1.0f), top = _mm_set1_ps(1.0f);
        const __m128i lowest = _mm_set1_epi32(std::numeric_limits<std::int32_t>::min());
        const __m128i highest = _mm_set1_epi32(std::numeric_limits<std::int32_t>::max());
        for (; i + 4 <= count; i += 4)
        {
            const __m128 x = _mm_loadu_ps(in + i);
            const __m128d a = _mm_add_pd(_mm_mul_pd(_mm_cvtps_pd(x), scale), magic);
            const __m128d b = _mm_add_pd(_mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(x, x)), scale), magic);
            const __m128i low = _mm_unpacklo_epi64(_mm_shuffle_epi32(_mm_castpd_si128(a), _MM_SHUFFLE(3, 1, 2, 0)),
                                                   _mm_shuffle_epi32(_mm_castpd_si128(b), _MM_SHUFFLE(3, 1, 2, 0)));
            const __m128i under = _mm_castps_si128(_mm_cmple_ps(x, bottom));
            const __m128i over = _mm_castps_si128(_mm_cmpge_ps(x, top));
            const __m128i v = _mm_or_si128(_mm_andnot_si128(_mm_or_si128(under, over), low),
                                           _mm_or_si128(_mm_and_si128(under, lowest), _mm_and_si128(over, highest)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), v);
        }
#endif
        for (; i < count; ++i)
        {
            // JUCE's roundToInt: the integer is the low word of the sum.
            const double x = in[i];
            const double sum = (double) std::numeric_limits<std::int32_t>::max() * x + 6755399441055744.0;
            std::uint64_t word;
            std::memcpy(&word, &sum, sizeof word);
            auto v = (std::int32_t) (std::uint32_t) word;
            v = x <= -1.0 ? std::numeric_limits<std::int32_t>::min() : v;
            v = x >= 1.0 ? std::numeric_limits<std::int32_t>::max() : v;
            to[i] = v;
        }
    }

    // How many of JUCE's channel pointers it reads: up to the first null one.
    int Channels(const int** data) const
    {
        int n = 0;
        while (n < (int) numChannels && data[n] != nullptr)
            ++n;
        return n;
    }

    // Writes `numSamples` frames whose channels `fill` gives as JUCE's integers, a stretch at a
    // time; channels from `given` on are silent.
    template <typename Fill>
    bool Write(int numSamples, Fill&& fill, int given)
    {
        const int channels = (int) numChannels;
        return Emit(numSamples, [&](size_t done, size_t count) {
            samples.resize(count * (size_t) channels);
            for (int c = 0; c < channels; ++c)
                fill(c < given ? c : -1, done, samples.data() + (size_t) c * count, count);
            if (bitsPerSample == 24)
                channels == 2 ? Pack<2, 3>(count) : channels == 1 ? Pack<1, 3>(count) : Pack<0, 3>(count);
            else
                channels == 2 ? Pack<2, 2>(count) : channels == 1 ? Pack<1, 2>(count) : Pack<0, 2>(count);
        });
    }

    // Writes `numSamples` frames a stretch at a time, each stretch's bytes put in `bytes` by
    // `pack(first frame, frames)`.
    template <typename PackStretch>
    bool Emit(int numSamples, PackStretch&& pack)
    {
        if (failed)
            return false;
        for (size_t done = 0; done < (size_t) std::max(0, numSamples);)
        {
            const size_t count = std::min(bufferFrames, (size_t) numSamples - done);
            pack(done, count);
            if (!output->write(bytes.data(), count * frameBytes))
            {
                // As JUCE's: the header still says what was written before, for a file that ran
                // out of room to stay readable.
                WriteHeader();
                failed = true;
                return false;
            }
            frames += count;
            done += count;
        }
        return true;
    }

    // The file's bytes of `count` frames of `samples` (a channel after another), a frame at a
    // time: each sample's top bits stored as a word of four bytes at its place, whose last byte
    // the next sample's overwrites (or lands in the room past the last frame).
    template <int Known, int Depth>
    void Pack(size_t count)
    {
        static_assert(std::endian::native == std::endian::little, "the file's words are stored as they lie");
        const int channels = Known != 0 ? Known : (int) numChannels;
        constexpr int depth = Depth;
        constexpr int shift = 32 - 8 * Depth;
        auto* d = reinterpret_cast<unsigned char*>(bytes.data());
        const std::int32_t* from = samples.data();
        size_t i = 0;
#if defined(__x86_64__)
        if constexpr (Known == 2 && Depth == 3)
            if (hasSsse3())
            {
                i = packStereo24(from, from + count, d, count);
                d += i * 6;
            }
#endif
        for (; i < count; ++i)
            for (int c = 0; c < channels; ++c, d += depth)
            {
                const auto v = (std::uint32_t) (from[(size_t) c * count + i] >> shift);
                std::memcpy(d, &v, sizeof v);
            }
    }

    void WriteHeader()
    {
        const std::uint64_t dataBytes = frames * frameBytes;
        if ((dataBytes & 1) != 0)
            output->writeByte(0); // an even length, as RIFF asks
        if (headerPosition != output->getPosition() && !output->setPosition(headerPosition))
            return;
        juce::MemoryBlock now(header);
        auto* h = static_cast<unsigned char*>(now.getData());
        const auto put32 = [](unsigned char* at, std::uint32_t v) {
            for (int i = 0; i < 4; ++i)
                at[i] = (unsigned char) (v >> (8 * i));
        };
        const auto get32 = [](const unsigned char* at) {
            return (std::uint32_t) at[0] | (std::uint32_t) at[1] << 8 | (std::uint32_t) at[2] << 16
                   | (std::uint32_t) at[3] << 24;
        };
        const std::uint64_t riff = get32(h + 4) + dataBytes + (dataBytes & 1);
        const size_t size = now.getSize();
        if (dataBytes < 0x100000000ull)
        {
            put32(h + 4, (std::uint32_t) riff);
            put32(h + size - 4, (std::uint32_t) dataBytes);
            output->write(h, size);
            return;
        }
        // RIFF WAVE JUNK(28 or 52) fmt(40 or 16) ...: the JUNK chunk's size says which fmt.
        const bool extensible = get32(h + 16) == 28;
        const size_t fmtAt = 12 + 8 + get32(h + 16);
        const size_t restAt = fmtAt + 8 + (extensible ? 40 : 16);
        juce::MemoryOutputStream rf64;
        rf64.write("RF64", 4);
        rf64.writeInt(-1);
        rf64.write("WAVE", 4);
        rf64.write("ds64", 4);
        rf64.writeInt(28);
        rf64.writeInt64((juce::int64) riff);
        rf64.writeInt64((juce::int64) dataBytes);
        rf64.writeRepeatedByte(0, 12);
        if (extensible)
            rf64.write(h + fmtAt, 8 + 40);
        else
        {
            static const unsigned char pcmGuid[16] = { 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                                       0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71 };
            rf64.write("fmt ", 4);
            rf64.writeInt(40);
            rf64.writeShort((short) (std::uint16_t) 0xfffe);
            rf64.write(h + fmtAt + 8 + 2, 14); // channels, rate, bytes a second, frame, depth
            rf64.writeShort(22);
            rf64.writeShort((short) bitsPerSample);
            rf64.writeInt(0); // a plain fmt chunk's layout has no channel mask
            rf64.write(pcmGuid, sizeof pcmGuid);
        }
        rf64.write(h + restAt, size - 4 - restAt);
        rf64.writeInt(-1);
        output->write(rf64.getData(), rf64.getDataSize());
    }

    const juce::MemoryBlock header;
    const juce::int64 headerPosition;
    const size_t frameBytes;
    const size_t bufferFrames;
    std::vector<char> bytes;
    std::vector<std::int32_t> samples;
    std::uint64_t frames = 0;
    bool failed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PcmWaveWriter)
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

juce::AudioFormatWriter* WaveAudioFormat::createWriterFor(juce::OutputStream* out, double rate,
                                                          const juce::AudioChannelSet& layout, int bits,
                                                          const juce::StringPairArray& metadata, int quality)
{
    if (out == nullptr || (bits != 16 && bits != 24))
        return juce::WavAudioFormat::createWriterFor(out, rate, layout, bits, metadata, quality);
    // JUCE's writer, given the same, writes its header for no audio yet.
    auto* made = new juce::MemoryOutputStream();
    std::unique_ptr<juce::AudioFormatWriter> juces(
        juce::WavAudioFormat::createWriterFor(made, rate, layout, bits, metadata, quality));
    if (juces == nullptr)
    {
        delete made;
        return nullptr;
    }
    juce::MemoryBlock header(made->getData(), made->getDataSize());
    juces.reset(); // (and its stream)
    if (header.getSize() < 12 + 8 + 28 + 8 + 16 + 8 || std::memcmp(header.getData(), "RIFF", 4) != 0)
        return juce::WavAudioFormat::createWriterFor(out, rate, layout, bits, metadata, quality);
    return new PcmWaveWriter(out, rate, layout, (unsigned int) bits, std::move(header));
}

bool readFloatSamples(juce::AudioFormatReader& reader, float* const* dest, int numDestChannels, juce::int64 start,
                      int numSamples)
{
    if (auto* pcm = dynamic_cast<PcmWaveReader*>(&reader))
        return pcm->ReadFloats(dest, numDestChannels, start, numSamples);
    if (auto* mp3 = dynamic_cast<LAMEEncoderAudioFormat::Reader*>(&reader))
        return mp3->ReadFloats(dest, numDestChannels, start, numSamples);
    return reader.read(dest, numDestChannels, start, numSamples);
}

bool writeFloatSamples(juce::AudioFormatWriter& writer, const float* const* channels, int numChannels, int numSamples)
{
    if (auto* pcm = dynamic_cast<PcmWaveWriter*>(&writer))
        return numSamples <= 0 || pcm->WriteFloats(channels, numChannels, numSamples);
    return writer.writeFromFloatArrays(channels, numChannels, numSamples);
}

} // namespace quor
