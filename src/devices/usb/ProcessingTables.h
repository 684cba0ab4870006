// The seven device tables through which the USB microphones take some processing values as a
// row index: 256 signed 32-bit device words each, indexed by the value's row (0 ... 255).
//
//   thresholdTable          ascending   compressor threshold, row i <-> -60 x i / 255 dB
//   compressorAttackTable   descending  compressor attack, row i <-> 0.1 x 10^(2i / 255) ms
//   compressorReleaseTable  descending  compressor release, row i <-> 5 x 10^(i / 255 x log10 40) ms
//   makeUpGainTable         ascending   compressor make-up gain, row i <-> 9 x i / 255 dB
//   levelTable              ascending   exciter harmonics and bass drive, row i <-> i / 255 x 100 %
//   exciterTuneTableA       ascending but for row 255; exciter tune (first word),
//                                       row i <-> i / 255 x 4400 + 600 Hz
//   exciterTuneTableB       ascending   exciter tune (second word)
//
// The rows the devices are known to hold are exact; scripts/make_processing_tables.py writes the
// tables and says how the rows between them are filled.
#pragma once

#include <array>
#include <cstdint>

namespace usbfx {

extern const std::array<std::int32_t, 256> thresholdTable;
extern const std::array<std::int32_t, 256> compressorAttackTable;
extern const std::array<std::int32_t, 256> compressorReleaseTable;
extern const std::array<std::int32_t, 256> makeUpGainTable;
extern const std::array<std::int32_t, 256> levelTable;
extern const std::array<std::int32_t, 256> exciterTuneTableA;
extern const std::array<std::int32_t, 256> exciterTuneTableB;

} // namespace usbfx
