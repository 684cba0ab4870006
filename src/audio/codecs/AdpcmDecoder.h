// Decoder of the recorders' "VEXLO   " codec: 4-bit backward-adaptive ADPCM with a 40-tap
// predictor that both sides re-derive from the decoded signal every 288 samples.
#pragma once

#include <cstdint>

namespace quor {

struct AdpcmDecoderConfig
{
    uint16_t majorVersion = 1;
    uint16_t minorVersion = 0;
    int32_t sampleRate = 48000;
    uint8_t mode = 4;
};

struct AdpcmParameters
{
    int32_t nominalRate;
    int32_t fftLength;
    int32_t spectrumBins;
    int32_t subBlockLength;
    int32_t subBlocks;
    int32_t phaseTableLength;
    int32_t phaseScale;
    int32_t order;
    int32_t coefficientSmoothing;
    int32_t spectrumSmoothing;
    int32_t bandSelectorA;
    int32_t bandSelectorB;
    int32_t spectralFloor;
    int32_t floorShift;
    int32_t predictionGain;
    int32_t spectralCompression;
    int32_t codeWidth;
    int32_t minimumStep;
    int32_t maximumStep;
    int32_t stepAttack;
    int32_t stepDecay;
    int32_t stepGain;
    int32_t silenceThreshold;
    int32_t resyncPeriod;
    int32_t taperLength;
    int32_t snapShift;
    int32_t snapOffset;
    int32_t snapScale;
};

constexpr int kAdpcmOrder = 40;
constexpr int kAdpcmPeriod = 288;
constexpr int kAdpcmBins = 65;
constexpr int kAdpcmFrameBytes = 49;
constexpr int kAdpcmFrameSamples = 96;

// Working areas of one predictor design; never shared between decoders.
struct AdpcmScratch
{
    int32_t x[128];  // FFT input and output (real view)
    int32_t t[65];   // envelope
    int32_t z[128];  // complex FFT buffer, re/im interleaved
    int32_t s[65];   // accumulated power spectrum
};

// The whole state of one decoder. A zero-filled context is the caller's starting point; it
// becomes usable after adpcmDecoderInit.
struct AdpcmDecoderContext
{
    AdpcmParameters prm;
    int32_t history[2][kAdpcmPeriod];
    int32_t historyWriting;      // 0 or 1
    int32_t historyPosition;     // 0..287
    int32_t p[kAdpcmOrder];      // working coefficients, Q29
    int32_t sets[2][kAdpcmOrder]; // target sets A and B
    int32_t target;              // 0: A, 1: B
    int32_t targetTerm[kAdpcmOrder]; // the target set weighted by the smoothing factor
    int32_t predictionHistory[kAdpcmOrder - 1];
    int32_t predictionIndex;
    int32_t predictionLine[2 * (kAdpcmOrder - 1)]; // the history newest first, twice over, read without wrapping
    int32_t spectrum[kAdpcmBins];
    int32_t spectrumExponent;
    int32_t step;
    int32_t lastOutput;
    int32_t lastPrediction;
    int32_t lastResidual;
    uint16_t framesReady;
    uint16_t samplesSinceResync;
    uint16_t invalidCodes;
    int16_t stepIndex;
    uint8_t synchronised;
    uint8_t parametersLoaded;
    AdpcmScratch scratch;
    // Why the last call that refused its arguments did (see adpcmDecoderError); null before one.
    const char* error;
};

// Size of the block a caller allocates (zeroed) for one decoder.
int adpcmDecoderContextSize() noexcept;

// 0 on success, -1 on bad arguments (adpcmDecoderError says which).
int adpcmDecoderInit(const AdpcmDecoderConfig* config, AdpcmDecoderContext* context) noexcept;
// The rates the decoder has a parameter set for (44100 and 48000 Hz).
bool adpcmDecoderSupportsRate(int32_t sampleRate) noexcept;
int adpcmLoadParameters(int32_t sampleRate, uint8_t mode, AdpcmDecoderContext* context) noexcept;

// Decodes whole 49-byte frames; returns the number of Q31 samples written (at most 96 per
// frame) or -1 (adpcmDecoderError says why). `output` must hold 96 samples per frame of input.
int adpcmDecoderDecode(int32_t* output, const uint8_t* input, int byteCount,
                       AdpcmDecoderContext* context) noexcept;
// The samples adpcmDecoderDecode would write for the payload from the context as it stands,
// without decoding it (and without changing the context); -1 where it would refuse the payload.
int adpcmDecoderSamples(const uint8_t* input, int byteCount, const AdpcmDecoderContext* context) noexcept;
int32_t adpcmDecodeCode(AdpcmDecoderContext* context, int code) noexcept;
// Why the last call of adpcmDecoderInit or adpcmDecoderDecode on `context` that returned -1
// refused its arguments (null before any, and after a set-up that succeeded), as one line
// without its end; for a null context, that it is missing. The decoder writes nothing to the
// standard streams: its caller decides what to tell.
const char* adpcmDecoderError(const AdpcmDecoderContext* context) noexcept;

// Predictor design over the completed history period (see AdpcmPredictor.cpp).
int adpcm_update_predictor(const AdpcmParameters& prm, AdpcmDecoderContext& state,
                           AdpcmScratch& scratch) noexcept;

int32_t q31Reciprocal(int32_t a, int32_t b) noexcept;
int32_t q31InverseSqrt(int32_t a, int32_t exponent) noexcept;
int32_t q31Log2(int32_t a, int32_t fractionShift) noexcept;

// 128-point real transforms of the predictor design (forward scaled by 1/128, inverse unscaled).
void adpcmForwardFft(const int32_t* x, int32_t* z) noexcept;
void adpcmInverseFft(const int32_t* z, int32_t* x) noexcept;

namespace adpcm {
const int32_t* stepTable() noexcept;        // S[0..127]
const int32_t* taper() noexcept;            // w[0..14]
const int32_t* reciprocalTable() noexcept;  // R[0..512]
const int32_t* inverseSqrtTable() noexcept; // Q[0..384]
const int32_t* log2Table() noexcept;        // G[0..512]
const int32_t* cosineTable() noexcept;      // K[0..159]
const int32_t* sineTable() noexcept;        // N[0..899]
const uint8_t* bitReversal() noexcept;      // 2 * reverse6(i), i = 0..63
} // namespace adpcm

} // namespace quor
