// How the four voice-processing records travel to and from a USB microphone.
//
// A processing request is an output report of 28 bytes (report 4; 6 on the two-input interface):
//
//   byte 0   block code: processing path x 4 + block (0 compressor, 1 noise gate, 2 exciter,
//            3 bass enhancer)
//   byte 1   operation: 0 block set, 1 block get, 2 parameter set, 3 parameter get
//   byte 2   parameter set and get: the parameter index; block set: the block's data (26 bytes)
//   byte 3   parameter set: the value's data (up to 25 bytes)
//
// The answer echoes the block code in byte 0, has 'A' in byte 1 when the device accepted the
// request, and the data of a get from byte 2 on (26 bytes). Numbers that span bytes are 32-bit
// two's-complement words, little-endian.
//
// Older firmware moves whole blocks (generation 1); newer firmware moves one parameter per
// exchange (generation 2). Values travel as Q16.16 or Q1.31 words, as bytes, or as a row of one
// of the device tables (ProcessingTables.h). Which form a device takes follows from its product
// id and firmware version (`processingFormsOf`).
//
// Everything here is a pure function of its arguments. Decoders read only the fixed places of
// the 26 answer bytes they are given; encoders never write past the data they return the length
// of. Numbers outside a field's range saturate on their way into a word or a table row (a
// value beyond its range travels as the row of the nearer end), and a NaN never reaches an
// integer conversion, so no input is undefined.
#pragma once

#include "devices/usb/ProcessingParams.h"

#include <array>
#include <cstdint>
#include <optional>

namespace usbfx {

inline constexpr std::uint8_t accepted = 0x41; // 'A'
inline constexpr int requestLength = 28;
// Bytes of data in an answer and in a block set (after the block code and the operation byte).
inline constexpr int dataLength = 26;
// Bytes of data a parameter set carries (after the block code, operation and index).
inline constexpr int parameterDataLength = 25;

enum Block : std::uint8_t
{
    compressorBlock = 0,
    noiseGateBlock = 1,
    exciterBlock = 2,
    bassBlock = 3
};

enum Operation : std::uint8_t
{
    blockSet = 0,
    blockGet = 1,
    parameterSet = 2,
    parameterGet = 3
};

inline std::uint8_t blockCode(int channel, Block block) { return (std::uint8_t) (channel * 4 + block); }

// What a device takes, from its product id and firmware version.
struct ProcessingForms
{
    bool parameterProtocol = false; // generation 2: one parameter per exchange
    int compressorKind = 0;         // 0 none, 1 first kind, 2 second kind
    bool byteFormExciter = false;   // exciter and bass values as a single row byte
    bool q31Scale = false;          // noise-gate words in Q1.31 (else Q16.16)
    friend bool operator==(const ProcessingForms&, const ProcessingForms&) = default;
};

// The maker's devices only: a caller passes a default `ProcessingForms` for anything else.
// Versions compare as major x 65536 + minor x 256 + patch.
ProcessingForms processingFormsOf(std::uint16_t productId, std::uint8_t major, std::uint8_t minor,
                                  std::uint8_t patch);
bool usesParameterProtocol(std::uint16_t productId, std::uint8_t major, std::uint8_t minor, std::uint8_t patch);
// The report a processing request goes out on: 4, or 6 for the two-input interface; none for
// every other product, which then receives no processing request at all.
std::optional<std::uint8_t> processingReportId(std::uint16_t productId);

// Fixed-point words. Writing truncates toward zero and saturates: a value too large for the word
// becomes its largest value, too small or a NaN its smallest.
std::int32_t toQ16(double x);
std::int32_t toQ31(double x);
inline double fromQ16(std::int32_t w) { return w / 65536.0; }
inline double fromQ31(std::int32_t w) { return w / 2147483648.0; }
// -100 when v is below 10^-5 (zero and negative values included), else 20 log10 v.
double levelDbOf(double v);

// The row a value travels as: the low 8 bits of the conversion truncated toward zero.
std::uint8_t tableRow(double conversion);
// The first of rows 0 ... 254 whose word is >= `word` (ascending table) or <= `word` (descending
// table); 255 when none is.
std::uint8_t lookupAscending(const std::array<std::int32_t, 256>& table, std::int32_t word);
std::uint8_t lookupDescending(const std::array<std::int32_t, 256>& table, std::int32_t word);

// Second-kind compressor values from the words a device holds.
float thresholdFromDevice(std::int32_t word);
float compressorAttackFromDevice(std::int32_t word);
float compressorReleaseFromDevice(std::int32_t word);
float makeUpGainFromDevice(std::int32_t word);

// The first-kind compressor's six words. Writing encodes ratio (1 - 1/x), attack (samples of
// 8 / (ms x 48)) and release (7 / (s x 48000)); the others go as Q16.16. Reading takes every word
// as the Q16.16 number it is, without undoing that encoding: what the devices report in these
// words is not known, so a value read and written back is encoded once more. This one pair of
// functions holds that choice.
std::int32_t firstKindWordToDevice(int value, float x);
float firstKindValueFromDevice(int value, std::int32_t word);

// Parameters of generation 2. The encoders fill `data` (at least 25 bytes) and return its
// length, 0 for an index the block does not send. The decoders read the 26 answer bytes.
int compressorParameterCount(int kind); // 6 (kind 2), 8 (kind 1), 0
inline constexpr int noiseGateParameterCount = 7;
inline constexpr int exciterWrittenParameterCount = 3; // the fourth, auxValue, is only read
inline constexpr int exciterReadParameterCount = 4;
inline constexpr int bassParameterCount = 3;

int encodeCompressorParameter(const CompressorParams& p, int index, std::uint8_t* data);
void decodeCompressorParameter(CompressorParams& p, int index, const std::uint8_t* data);
bool compressorParameterDiffers(const CompressorParams& a, const CompressorParams& b, int index);

int encodeNoiseGateParameter(const NoiseGateParams& p, int index, bool q31, std::uint8_t* data);
// False when a hold or release read outside 0.05 ... 2.1 s had to be brought inside.
bool decodeNoiseGateParameter(NoiseGateParams& p, int index, bool q31, const std::uint8_t* data);
bool noiseGateParameterDiffers(const NoiseGateParams& a, const NoiseGateParams& b, int index);

int encodeExciterParameter(const LumexaParams& p, int index, bool byteForm, std::uint8_t* data);
void decodeExciterParameter(LumexaParams& p, int index, bool byteForm, const std::uint8_t* data);
bool exciterParameterDiffers(const LumexaParams& a, const LumexaParams& b, int index);

int encodeBassParameter(const DunvexParams& p, int index, bool byteForm, std::uint8_t* data);
void decodeBassParameter(DunvexParams& p, int index, bool byteForm, const std::uint8_t* data);
bool bassParameterDiffers(const DunvexParams& a, const DunvexParams& b, int index);

// Blocks of generation 1: 26 data bytes each way. Only a first-kind compressor is written as a
// block (false for any other record, nothing encoded).
bool encodeCompressorBlock(const CompressorParams& p, std::uint8_t* data);
CompressorParams decodeCompressorBlock(int kind, const std::uint8_t* data);
void encodeNoiseGateBlock(const NoiseGateParams& p, std::uint8_t* data);
NoiseGateParams decodeNoiseGateBlock(const std::uint8_t* data);
void encodeExciterBlock(const LumexaParams& p, std::uint8_t* data);
LumexaParams decodeExciterBlock(const std::uint8_t* data);
void encodeBassBlock(const DunvexParams& p, std::uint8_t* data);
DunvexParams decodeBassBlock(const std::uint8_t* data); // auxValue is not read

} // namespace usbfx
