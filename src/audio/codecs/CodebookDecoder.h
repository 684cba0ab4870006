// Decoder of the recorders' "Vandrelo" codec: 4-bit ADPCM with an 8-entry codebook, a step size
// kept in the log domain, a 13-stage gradient-adaptive lattice predictor, side information in
// 105-byte block headers, subtractive dither and a fixed output gain of 8/7.
#pragma once

#include <cstdint>

namespace quor {

constexpr int kCodebookStages = 13;
constexpr int kCodebookBlockBytes = 105;
constexpr int kCodebookBlockSamples = 204;
// Room per lattice array: stages 0..13, and three more slots so that the vector loop loads and
// stores stages 9..13 as one whole vector of eight (the slots past stage 13 always hold zero).
constexpr int kCodebookSlots = kCodebookStages + 4;

struct CodebookDecoderContext
{
    uint8_t mode;
    uint8_t bitsPerCode;
    int32_t sampleRate;
    int32_t step;
    int32_t stepExponent; // w: the effective step is step * 2^(2 - w)
    int32_t prediction;   // P0
    int32_t contribution[kCodebookSlots];   // c_j
    int32_t delayedBackward[kCodebookSlots]; // bd_j
    int32_t reflection[kCodebookSlots];     // k_j
    int32_t energy[kCodebookSlots];         // E_j
    int32_t energyExponent[kCodebookSlots]; // I_j
    int32_t backward[kCodebookSlots];       // b_0..b_13
    int32_t forward[kCodebookSlots];        // f_0..f_13
    int32_t dither;
    int32_t refreshCounter;
    int32_t leak1[kCodebookSlots - 1]; // per stage 1..13, at index stage - 1
    int32_t leak2[kCodebookSlots - 1];
    uint8_t lastHeaderFlags; // h0 of the block being decoded
};

// Header values that come with the first sample of a block.
struct CodebookBlockHeader
{
    uint8_t flags;      // h0
    uint8_t reflection; // h1
    uint8_t step;       // h2
};

// 0; 1 for a mode other than 1 or 2; 2 for a bit count other than 8.
int codebookDecoderInit(int mode, int32_t sampleRate, int bits, CodebookDecoderContext* context) noexcept;

// Decodes a payload that starts at a block boundary; returns the samples written (Q31), -1 when
// the decoder was never set up, 0 for a bad bit count or an empty payload. `output` must hold
// 2 * byteCount samples.
int codebookDecoderDecode(int32_t* output, const uint8_t* input, int byteCount,
                          CodebookDecoderContext* context) noexcept;

// Takes from the process-wide dither sequence what decoding the payload would take, without
// decoding it: a reader that decodes only part of a payload keeps the sequence where a decode of
// the whole would leave it.
void codebookSkipPayload(const uint8_t* input, int byteCount) noexcept;

int32_t codebookDecodeCode(int code, const CodebookBlockHeader* header,
                           CodebookDecoderContext* context) noexcept;

int32_t q31DivideSaturated(int32_t a, int32_t b) noexcept;

// The dither sequence is process-wide, as on the recorder. Tests put it back to its start, or
// save and restore it around trial decoding.
void resetCodebookDitherForTesting() noexcept;
uint32_t codebookDitherStateForTesting() noexcept;
void setCodebookDitherStateForTesting(uint32_t state) noexcept;

} // namespace quor
