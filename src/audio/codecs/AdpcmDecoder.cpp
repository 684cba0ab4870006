/*
 * Turns 49-byte ADPCM frames, each one control byte and six 8-byte blocks of 4-bit codes, into Q31
 * samples. A context must first be set up, which loads the constants and clears the adaptive
 * state; output then starts at the first block that falls on position zero of a 288-sample period.
 * Each code moves the coefficients towards the active target set, predicts from past outputs,
 * applies a scaled residual and adapts the step. Completed periods alternate between two history
 * halves and two coefficient sets, so the predictor design works on one pair while decoding uses
 * the other. Step resynchronisation and predictor design run between blocks, before the next code
 * is decoded.
 */
#include "audio/codecs/AdpcmDecoder.h"
#include "audio/codecs/Avx2FixedPoint.h"
#include "audio/codecs/CpuFeatures.h"
#include "audio/codecs/FixedPoint.h"

#include <cstdio>
#include <cstring>

namespace quor {

using namespace fixed;

namespace {

// Initialised by position, so the order must follow the fields of AdpcmParameters exactly. Both
// accepted sample rates use this one set; mode 3 changes only codeWidth after the copy.
constexpr AdpcmParameters kParameters{
    48000,      128,        65,         48,         6,          720,        0x394BB835,
    40,         0x00E2C480, 0x50E95380, 0x7FFFFFFF, 0x40000000, 0x000346DC, 31,
    0x7FFFFFFF, 0x79999980, 4,          21475,      0x7FFFFFFF, 0x7FFFFFFF, 0x00443200,
    0x53333300, 2147,       288,        15,         5,          0x42704580, 0x07B4D488
};

// Reconstruction levels ((2k + 1) / (2^w - 1))^2 in Q31.
constexpr int32_t kLevels4[8] = { 9544372,   85899344,   238609296,  467674208,
                                  773094144, 1154868992, 1612998784, 2147483647 };
// Index 0 is the smallest magnitude: (1 / 7)^2 * 2^31 gives 43826196. The sign comes from the
// code, not from the table.
constexpr int32_t kLevels3[4] = { 43826196, 394435776, 1095654912, 2147483647 };

// Just under 1.0 in Q29. With the other coefficients zero, the prediction is roughly the last
// output.
constexpr int32_t kDefaultPredictor = 0x1FFFFFFF;

// The smoothing term of the target set changes only when the target does.
void refreshTargetTerm(AdpcmDecoderContext& c) noexcept
{
    // Must run after each change of target or of the active set, since the smoothing loop reads
    // only this cached product. The predictor design writes the inactive set, so it leaves the
    // cache valid.
    const int64_t o = c.prm.coefficientSmoothing;
    for (int i = 0; i < kAdpcmOrder; ++i)
        c.targetTerm[i] = int32_t((o * c.sets[c.target][i]) >> 31);
}

// Reads prm, so the parameters must be loaded first. It leaves stepIndex, synchronised and error
// alone, which lets a step index received before synchronisation survive the reset.
void resetState(AdpcmDecoderContext& c) noexcept
{
    std::memset(c.history, 0, sizeof(c.history));
    c.historyWriting = 0;
    c.historyPosition = 0;
    std::memset(c.p, 0, sizeof(c.p));
    std::memset(c.sets, 0, sizeof(c.sets));
    // Both sets get the default because the first period switch selects set 1 before any design
    // has filled it.
    c.p[0] = c.sets[0][0] = c.sets[1][0] = kDefaultPredictor;
    c.target = 0;
    refreshTargetTerm(c);
    std::memset(c.predictionHistory, 0, sizeof(c.predictionHistory));
    std::memset(c.predictionLine, 0, sizeof(c.predictionLine));
    c.predictionIndex = 0;
    std::memset(c.spectrum, 0, sizeof(c.spectrum));
    c.spectrumExponent = 0;
    c.step = c.prm.minimumStep;
    c.lastOutput = c.lastPrediction = c.lastResidual = 0;
    c.framesReady = 0;
    c.samplesSinceResync = 0;
    c.invalidCodes = 0;
}

// Working coefficients glide towards the target set: p = add(mul(o, T), mul(keep, p)) with the
// first product taken once per period (targetTerm). Neither weight is the negative bound, so no
// product can wrap, and the sum cannot saturate: with 0 <= o and keep = 2^31 - 1 - o the two
// floors lie in [-o, o - 1] and [-keep, keep - 1], so the sum stays within [-2^31 + 1, 2^31 - 3].
// Returns the sum of the new coefficients' magnitudes.
[[gnu::always_inline]] inline int64_t smoothCoefficientsBody(int32_t* __restrict p, const int32_t* __restrict targetTerm,
                                                            int32_t keep) noexcept
{
    int64_t magnitude = 0;
    for (int i = 0; i < kAdpcmOrder; ++i)
    {
        // The shift floors the product, as it does for targetTerm; rounding differently would make
        // the decoded signal drift from the expected integers.
        const int32_t q = targetTerm[i] + int32_t((int64_t(keep) * p[i]) >> 31);
        p[i] = q;
        // Widened to 64 bits because forty magnitudes near 2^31 add up to more than 32 bits can
        // hold.
        magnitude += q < 0 ? -int64_t(q) : int64_t(q);
    }
    return magnitude;
}

// p[1..39] against the history newest first, summed without saturation (the caller has checked
// that no partial sum can reach the bounds).
[[gnu::always_inline]] inline int64_t plainPredictionBody(const int32_t* __restrict p,
                                                         const int32_t* __restrict newestFirst) noexcept
{
    int64_t acc = 0;
    // Starts at 1 because the caller applies p[0] to the last output, which is not yet in the
    // history. Each product is shifted before summing, to match the saturating loop in decodeCode
    // bit for bit.
    for (int i = 1; i < kAdpcmOrder; ++i)
        acc += (int64_t(p[i]) * newestFirst[i - 1]) >> 31;
    return acc;
}

int64_t smoothCoefficientsPortable(int32_t* p, const int32_t* targetTerm, int32_t keep) noexcept
{
    return smoothCoefficientsBody(p, targetTerm, keep);
}

int64_t plainPredictionPortable(const int32_t* p, const int32_t* newestFirst) noexcept
{
    return plainPredictionBody(p, newestFirst);
}

#if QUOR_HAVE_AVX2_PATH
QUOR_TARGET_AVX2 inline int64_t horizontalSum(__m256i v) noexcept
{
    const __m128i s = _mm_add_epi64(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
    return _mm_cvtsi128_si64(s) + _mm_extract_epi64(s, 1);
}

// The loops above, eight coefficients at a time.
QUOR_TARGET_AVX2 int64_t smoothCoefficientsAvx2(int32_t* p, const int32_t* targetTerm, int32_t keep) noexcept
{
    // The loop steps by eight and has no tail for leftover coefficients.
    static_assert(kAdpcmOrder % 8 == 0);
    const __m256i k = _mm256_set1_epi32(keep);
    const __m256i low = _mm256_set1_epi64x(0xFFFFFFFF);
    __m256i magnitude = _mm256_setzero_si256();
    for (int i = 0; i < kAdpcmOrder; i += 8)
    {
        __m256i* at = reinterpret_cast<__m256i*>(p + i);
        const __m256i q = _mm256_add_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(targetTerm + i)),
                                           avx2::mulTruncated(_mm256_loadu_si256(at), k));
        _mm256_storeu_si256(at, q);
        const __m256i m = _mm256_abs_epi32(q); // q is never the negative bound (see above)
        magnitude = _mm256_add_epi64(magnitude, _mm256_add_epi64(_mm256_and_si256(m, low), _mm256_srli_epi64(m, 32)));
    }
    return horizontalSum(magnitude);
}

// Each product is below 2^58 in magnitude, so adding 2^62 makes it positive and a logical shift
// gives the floor plus 2^31, taken off once per lane at the end.
QUOR_TARGET_AVX2 int64_t plainPredictionAvx2(const int32_t* p, const int32_t* newestFirst) noexcept
{
    const __m256i bias = _mm256_set1_epi64x(int64_t{ 1 } << 62);
    // The last block starts at p[33], so a full load would read p[40], past the array. The mask
    // stops at p[39] and at the 39th history value.
    const __m256i lastLanes = _mm256_setr_epi32(-1, -1, -1, -1, -1, -1, -1, 0);
    __m256i acc = _mm256_setzero_si256();
    for (int i = 0; i < kAdpcmOrder; i += 8)
    {
        // p[1..39] against the newest 39 values; the 40th lane multiplies by zero.
        const __m256i x = i + 8 < kAdpcmOrder ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 1 + i))
                                              : _mm256_maskload_epi32(p + 1 + i, lastLanes);
        const __m256i h = _mm256_maskload_epi32(newestFirst + i, i + 8 < kAdpcmOrder ? _mm256_set1_epi32(-1) : lastLanes);
        const __m256i even = _mm256_add_epi64(_mm256_mul_epi32(x, h), bias);
        // The 32-bit multiply uses only the even lanes, so the odd ones are shifted down and
        // multiplied separately.
        const __m256i odd = _mm256_add_epi64(_mm256_mul_epi32(_mm256_srli_epi64(x, 32), _mm256_srli_epi64(h, 32)), bias);
        acc = _mm256_add_epi64(acc, _mm256_add_epi64(_mm256_srli_epi64(even, 31), _mm256_srli_epi64(odd, 31)));
    }
    // The masked lane also carries the bias, as (0 + 2^62) >> 31 = 2^31, so forty biases come off
    // although only 39 products count.
    return horizontalSum(acc) - int64_t{ kAdpcmOrder } * (int64_t{ 1 } << 31);
}
#endif

void adaptStep(AdpcmDecoderContext& c, int32_t residual) noexcept
{
    // The gain is about 0.65 and the shift doubles it, so m is about 1.3 times the residual's
    // magnitude. With 4-bit codes the top level gives 1.3 steps and the next, 0.751, gives 0.976,
    // so only the two outermost codes take the attack branch.
    const int32_t m = absSat(shlSat(mul(residual, c.prm.stepGain), 1));
    const int32_t f = m > c.step ? c.prm.stepAttack : c.prm.stepDecay;
    // An attack weight of kMax drops the old step and jumps to about m. The decay weight is about
    // 0.002, so the step shrinks slowly.
    int32_t step = add(mul(m, f), mul(sub(kMax, f), c.step));
    // A step of zero would make every later residual zero, and the step could then never grow
    // again.
    if (step < c.prm.minimumStep)
        step = c.prm.minimumStep;
    if (step > c.prm.maximumStep)
        step = c.prm.maximumStep;
    c.step = step;
}

// Moves the current step to a nearby table entry through its logarithm, for a resync at which no
// table index is known. Returns the index so that the caller can store it.
int snapStep(AdpcmDecoderContext& c) noexcept
{
    int32_t l = q31Log2(c.step, c.prm.snapShift);
    l = add(l, c.prm.snapOffset);
    const int32_t d = mul(c.prm.snapScale, l);
    int32_t f = shlSat(d, 5);
    if (f <= 0)
        f = 0;
    // f holds the index with 24 fraction bits, and adding half rounds it: 0x01800000, or 1.5,
    // becomes index 2.
    int index = add(f, 1 << 23) >> 24;
    if (index > 127)
        index = 127;
    c.step = adpcm::stepTable()[index];
    c.samplesSinceResync = 0;
    return index;
}

} // namespace

int adpcmDecoderContextSize() noexcept
{
    return static_cast<int>(sizeof(AdpcmDecoderContext));
}

bool adpcmDecoderSupportsRate(int32_t sampleRate) noexcept
{
    return sampleRate == 48000 || sampleRate == 44100;
}

// Checks everything before touching the context, so a refusal leaves it unchanged. The mode is the
// code width in bits. Synchronisation and the step index are not reset here; adpcmDecoderInit does
// that.
int adpcmLoadParameters(int32_t sampleRate, uint8_t mode, AdpcmDecoderContext* context) noexcept
{
    if (context == nullptr)
        return -1;
    if (!adpcmDecoderSupportsRate(sampleRate))
        return -1;
    if (mode != 3 && mode != 4)
        return -1;
    context->prm = kParameters;
    if (mode == 3)
        context->prm.codeWidth = 3;
    context->parametersLoaded = 1;
    // Has to follow the copy and the width change, as the reset takes the minimum step and
    // smoothing factor from prm.
    resetState(*context);
    return 0;
}

namespace {

constexpr const char* noContext = "error - no context pointer!";

int refuse(AdpcmDecoderContext& context, const char* why) noexcept
{
    // Only the pointer is kept, so the text must outlive the context; the callers pass string
    // literals.
    context.error = why;
    return -1;
}

} // namespace

const char* adpcmDecoderError(const AdpcmDecoderContext* context) noexcept
{
    return context == nullptr ? noContext : context->error;
}

int adpcmDecoderInit(const AdpcmDecoderConfig* config, AdpcmDecoderContext* context) noexcept
{
    if (context == nullptr)
        return -1;
    if (config == nullptr)
        return refuse(*context, "error - no config!");
    if (config->majorVersion != 1 && config->minorVersion != 0)
        return refuse(*context, "error - unsupported codec version!");
    if (adpcmLoadParameters(config->sampleRate, config->mode, context) != 0)
        return refuse(*context, "error - wrong config!");
    context->error = nullptr;
    // Lies outside the table's 0..127, so the first resync goes through snapStep unless a control
    // byte has supplied an index by then.
    context->stepIndex = 128;
    context->synchronised = 0;
    return 0;
}

namespace {

// The flag selects the vector or portable loops at compile time, so a block needs no processor
// check per sample. Both must yield identical integers, because every output feeds later
// predictions.
template <bool Avx2>
int32_t decodeCode(AdpcmDecoderContext& c, int code) noexcept
{
    const AdpcmParameters& prm = c.prm;

    const int32_t keep = sub(kMax, prm.coefficientSmoothing);
#if QUOR_HAVE_AVX2_PATH
    const int64_t magnitude = Avx2 ? smoothCoefficientsAvx2(c.p, c.targetTerm, keep)
                                   : smoothCoefficientsPortable(c.p, c.targetTerm, keep);
#else
    const int64_t magnitude = smoothCoefficientsPortable(c.p, c.targetTerm, keep);
#endif

    // Prediction from the last output and the stored history, newest first. History values are
    // outputs shifted right by 4 (below 2^27 in magnitude), so no product here can wrap, and
    // when the coefficients are small enough no partial sum can reach the bounds: then the
    // saturating sum is the plain one.
    const int32_t x = c.lastOutput >> 4;
    // The newest output is used directly and enters the history only after the prediction, so
    // newestFirst[0] is the output before it.
    int64_t acc = (int64_t(x) * c.p[0]) >> 31;
    const int32_t* newestFirst = c.predictionLine + (kAdpcmOrder - 2 - c.predictionIndex);
    // History values are below 2^31 / 16, so the terms total at most a sixteenth of the
    // coefficient magnitudes, plus one per term for flooring.
    if ((magnitude >> 4) + kAdpcmOrder < int64_t(kMax))
    {
#if QUOR_HAVE_AVX2_PATH
        acc += Avx2 ? plainPredictionAvx2(c.p, newestFirst) : plainPredictionPortable(c.p, newestFirst);
#else
        acc += plainPredictionPortable(c.p, newestFirst);
#endif
    }
    else
    {
        for (int i = 1; i < kAdpcmOrder; ++i)
        {
            acc += (int64_t(c.p[i]) * newestFirst[i - 1]) >> 31;
            // Clamped after each term, so the order of the terms matters here and must stay newest
            // first.
            acc = acc > kMax ? kMax : (acc < kMin ? kMin : acc);
        }
    }
    c.predictionIndex = c.predictionIndex + 1 > kAdpcmOrder - 2 ? 0 : c.predictionIndex + 1;
    c.predictionHistory[c.predictionIndex] = x;
    // The line holds the history newest first, twice over, so that a window of 39 is read
    // without wrapping.
    const int slot = kAdpcmOrder - 2 - c.predictionIndex;
    // The slot moves down as the index moves up: index 0 writes entries 38 and 77, index 1 writes
    // 37 and 76. A window starting at 37 thus ends at 75, inside the 78 entries.
    c.predictionLine[slot] = x;
    c.predictionLine[slot + kAdpcmOrder - 1] = x;
    // Multiplies by 64 with saturation: 16 undoes the history's shift by 4, and 4 undoes the Q29
    // coefficients in a Q31 product.
    const int32_t u = acc >= (1 << 25) ? kMax : (acc < -(1 << 25) ? kMin : int32_t(acc) * 64);

    int32_t pred = mul(u, prm.predictionGain);
    int32_t residual = 0;
    const int w = prm.codeWidth;
    // Reachable from packed data only in mode 3, where nibbles 8 to 15 exceed the code width. Such
    // a code outputs zero and holds the step, except when the 16-bit counter wraps to zero.
    if (code >= (1 << w))
    {
        pred = 0;
        if (++c.invalidCodes == 0)
            adaptStep(c, 0);
    }
    else
    {
        const int r = (1 << (w - 1)) - 1;
        const int32_t* levels = w == 3 ? kLevels3 : kLevels4;
        // With 4-bit codes r is 7: codes 0 to 7 run from the largest negative residual to the
        // smallest, and 8 to 15 from the smallest positive to the largest.
        if (code <= r)
            residual = neg(mul(levels[r - code], c.step));
        else
            residual = mul(levels[code - r - 1], c.step);
        c.invalidCodes = 0;
        adaptStep(c, residual);
    }

    // The residual is subtracted, so code 0, whose residual is about minus one step, raises the
    // output above the prediction.
    const int32_t e = sub(pred, residual);
    c.lastOutput = e;
    c.lastPrediction = pred;
    c.lastResidual = residual;

    c.history[c.historyWriting][c.historyPosition] = e;
    if (++c.historyPosition == kAdpcmPeriod)
    {
        c.historyPosition = 0;
        // History half and target set flip together. The set now becoming active was designed from
        // the period before this one, and the freed set receives the design of the period just
        // completed.
        c.historyWriting ^= 1;
        c.target ^= 1;
        refreshTargetTerm(c);
        ++c.framesReady;
    }
    ++c.samplesSinceResync;
    return e;
}

} // namespace

int32_t adpcmDecodeCode(AdpcmDecoderContext* context, int code) noexcept
{
    // The context is not checked for null. Predictor design and step resync are not run here;
    // adpcmDecoderDecode does both between blocks.
    return codecs::useAvx2() ? decodeCode<true>(*context, code) : decodeCode<false>(*context, code);
}

int adpcmDecoderSamples(const uint8_t* input, int byteCount, const AdpcmDecoderContext* context) noexcept
{
    if (context == nullptr || byteCount <= 0 || byteCount % kAdpcmFrameBytes != 0 || input == nullptr
        || !context->parametersLoaded)
        return -1;
    // adpcmDecoderDecode's walk through the frames, counting the words it decodes.
    bool synchronised = context->synchronised != 0;
    int position = -1;
    int count = 0;
    for (int i = 0; i < byteCount;)
    {
        // True only at the start of a frame, since 49 = 1 + 6 * 8 and every other stop lies 8 to
        // 48 bytes before the next frame.
        if ((byteCount - i) % kAdpcmFrameBytes == 0)
        {
            if (input[i] >= 0x80 && !synchronised)
                position = (input[i] & 0x7F) * 16;
            ++i;
            continue;
        }
        if (!synchronised && position == 0)
            synchronised = true;
        if (synchronised)
            count += 16;
        position = (position + 16) % kAdpcmPeriod;
        i += 8;
    }
    return count;
}

int adpcmDecoderDecode(int32_t* output, const uint8_t* input, int byteCount,
                       AdpcmDecoderContext* context) noexcept
{
    if (context == nullptr)
        return -1;
    if (byteCount <= 0 || byteCount % kAdpcmFrameBytes != 0 || input == nullptr || output == nullptr)
        return refuse(*context, "error - unexpected nbytes!");
    if (!context->parametersLoaded)
        return refuse(*context, "error - not set up!"); // nothing to decode with
    AdpcmDecoderContext& c = *context;
    const bool vectorLoops = codecs::useAvx2();
    // No position known yet. Steps of 16 from -1 give 15, 31 and so on, never zero, even modulo
    // 288, so synchronisation needs a position byte within the same call.
    int position = -1;
    int count = 0;
    int i = 0;
    while (i < byteCount)
    {
        const int remaining = byteCount - i;
        if (remaining % kAdpcmFrameBytes == 0)
        {
            const uint8_t control = input[i];
            // Values below 0x80 are a step table index, used at the next resync. Others give a
            // position in units of 16 samples: 0x91 means 272, so the frame's second block reaches
            // 288, wraps to zero and starts the output.
            if (control < 0x80)
                c.stepIndex = control;
            else if (!c.synchronised)
                position = (control & 0x7F) * 16;
            ++i;
            continue;
        }
        if (!c.synchronised && position == 0)
        {
            // Clearing the state here aligns the period counters with position zero. The
            // synchronised flag then persists over later calls until adpcmDecoderInit clears it.
            resetState(c);
            c.synchronised = 1;
        }
        if (c.synchronised)
        {
            // A period is 18 whole blocks, so it ends exactly between blocks. The design must run
            // before the next code, which starts overwriting the other history half.
            if (c.framesReady != 0 && adpcm_update_predictor(c.prm, c, c.scratch) != 0)
                std::fputs("Error in decoder adpcm_update_predictor().\n", stderr);
            if (c.samplesSinceResync >= kAdpcmPeriod)
            {
                if (c.stepIndex >= 0 && c.stepIndex <= 127)
                    c.step = adpcm::stepTable()[c.stepIndex];
                else
                    c.stepIndex = static_cast<int16_t>(snapStep(c));
                c.samplesSinceResync = 0;
            }
            uint64_t word = 0;
            // The word is assembled low byte first on any host, and codes are taken from the low
            // nibble up: a first byte of 0x5A yields code 10, then 5.
            for (int b = 7; b >= 0; --b)
                word = (word << 8) | input[i + b];
            if (vectorLoops)
                for (int n = 0; n < 16; ++n)
                    output[count++] = decodeCode<true>(c, static_cast<int>((word >> (4 * n)) & 0xF));
            else
                for (int n = 0; n < 16; ++n)
                    output[count++] = decodeCode<false>(c, static_cast<int>((word >> (4 * n)) & 0xF));
        }
        // Advances for skipped blocks too, so the start of a period can be found while nothing is
        // being written. The returned count may therefore be below 96 per frame, or zero.
        position = (position + 16) % kAdpcmPeriod;
        i += 8;
    }
    return count;
}

} // namespace quor
