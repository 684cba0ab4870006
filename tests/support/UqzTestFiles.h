// Recording files built in memory for the reader tests.
#pragma once

#include "support/OggTestPages.h"

#include <cstdint>
#include <vector>

namespace tessiv::test {

std::vector<uint8_t> pcmIdPacket(uint32_t rate, uint8_t channels, bool granuleCountsSamples);
std::vector<uint8_t> codebookIdPacket(uint32_t rate, uint8_t channels);
std::vector<uint8_t> adpcmIdPacket(uint32_t rate, uint8_t channels);

// The 24-bit sample the PCM fixtures hold at position i, and what a reader delivers for it.
uint32_t pcmFixtureSample(int64_t i);
int32_t pcmFixtureValue(int64_t i);

// A PCM recording of `pages` full pages (1360 samples each); the last one ends the stream.
std::vector<uint8_t> makePcmRecording(int pages, uint8_t channels = 1);

// Codebook recording: `pages` pages of `blocksPerPage` 105-byte blocks of pseudo-random codes.
struct CodedRecording
{
    std::vector<uint8_t> file;
    std::vector<std::vector<uint8_t>> payloads; // per audio page, in order
};
CodedRecording makeCodebookRecording(int pages, int blocksPerPage, uint32_t seed);

// ADPCM recording: pages of `packetsPerPage` packets of five 49-byte frames. Every frame's
// control byte carries its position in the 288-sample period, so a decoder can start at any
// page that begins a period.
CodedRecording makeAdpcmRecording(int pages, int packetsPerPage, uint32_t seed);

} // namespace tessiv::test
