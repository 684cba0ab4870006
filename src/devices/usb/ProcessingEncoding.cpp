#include "devices/usb/ProcessingEncoding.h"

#include "devices/usb/ProcessingTables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace usbfx {

namespace {

// log10(40) as the devices' tables use it: the 32-bit float 1.6020599603652954.
constexpr double releaseDecades = (double) 1.60206f;
constexpr double sampleRate = 48000.0;
// The noise gate's attack words of 1000 ms and of 0.1 ms.
constexpr double slowestAttackWord = 0.000104161241;
constexpr double fastestAttackWord = 0.616391957;

std::int32_t saturate(double t)
{
    if (std::isnan(t) || t < -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    if (t >= 2147483648.0)
        return std::numeric_limits<std::int32_t>::max();
    return (std::int32_t) t;
}

void putWord(std::uint8_t* d, std::int32_t w)
{
    const auto u = (std::uint32_t) w;
    d[0] = (std::uint8_t) u;
    d[1] = (std::uint8_t) (u >> 8);
    d[2] = (std::uint8_t) (u >> 16);
    d[3] = (std::uint8_t) (u >> 24);
}

std::int32_t wordAt(const std::uint8_t* d)
{
    return (std::int32_t) ((std::uint32_t) d[0] | ((std::uint32_t) d[1] << 8) | ((std::uint32_t) d[2] << 16)
                           | ((std::uint32_t) d[3] << 24));
}

std::uint8_t flagByte(bool b) { return b ? 1 : 0; }

// The row of a value in its field's range; a value beyond the range travels as the row of its
// nearer end. Taken as it is (tableRow), -42.5 would wrap to row 214: a ratio of 1 would reach
// the device as about 4:1.
std::uint8_t rowInRange(double conversion)
{
    if (std::isnan(conversion))
        return 0;
    return tableRow(std::clamp(conversion, 0.0, 255.0));
}

// Index conversions of the values that travel as rows.
std::uint8_t thresholdRow(float dB) { return rowInRange((1.0 - ((double) dB + 60.0) / 60.0) * 255.0); }
std::uint8_t ratioByte(float r) { return rowInRange(((double) r - 1.5) / 3.0 * 255.0); }
std::uint8_t attackRow(float ms) { return rowInRange(std::log10((double) ms / 0.1) * 0.5 * 255.0); }
std::uint8_t releaseRow(float ms) { return rowInRange(std::log10((double) ms / 5.0) / releaseDecades * 255.0); }
std::uint8_t gainRow(float dB) { return rowInRange((double) dB / 9.0 * 255.0); }
std::uint8_t percentRow(float percent) { return rowInRange((double) percent / 100.0 * 255.0); }
std::uint8_t exciterTuneRow(float hz) { return rowInRange(((double) hz - 600.0) / 4400.0 * 255.0); }
std::uint8_t bassTuneRow(float hz) { return rowInRange(((double) hz - 60.0) / 252.0 * 255.0); }

float percentOfRow(std::uint8_t i) { return (float) (i / 255.0 * 100.0); }
float exciterTuneOfRow(std::uint8_t i) { return (float) (i / 255.0 * 4400.0 + 600.0); }
float bassTuneOfRow(std::uint8_t i) { return (float) (i / 255.0 * 252.0 + 60.0); }

// Noise-gate values and the linear numbers their words carry.
double gateAttackNumber(float ms)
{
    const double w = 5000.0 / (sampleRate * (double) ms);
    const double c = std::cos(w);
    return std::sqrt(c * c - 4.0 * c + 3.0) + c - 1.0;
}

float gateAttackOfNumber(double v)
{
    const double a = std::isnan(v) ? slowestAttackWord : std::clamp(v, slowestAttackWord, fastestAttackWord);
    const double c = a + 1.0;
    return (float) (5000.0 / (sampleRate * std::acos((3.0 - c * c) / (4.0 - 2.0 * c))));
}

double gateTimeNumber(float s) { return 1.0 / ((double) s * sampleRate); }
float gateTimeOfNumber(double v) { return v == 0.0 ? 0.0f : (float) (1.0 / (v * sampleRate)); }

double hysteresisNumber(float x) { return std::pow(10.0, (-7.0 * (double) x - 1.0) / 20.0); }

float hysteresisOfNumber(double v)
{
    const double d = levelDbOf(v);
    if (d < -8.0)
        return 1.0f;
    if (d > -1.0)
        return -0.0f;
    return (float) ((1.0 + d) / -7.0);
}

double gateNumber(const NoiseGateParams& p, int index)
{
    switch (index)
    {
        case 1: return std::pow(10.0, (double) p.threshold / 20.0);
        case 2: return gateAttackNumber(p.attack);
        case 3: return gateTimeNumber(p.hold);
        case 4: return gateTimeNumber(p.release);
        case 5: return std::pow(10.0, (double) p.range / 20.0);
        case 6: return hysteresisNumber(p.hysteresis);
        default: return 0.0;
    }
}

void setGateFromNumber(NoiseGateParams& p, int index, double v)
{
    switch (index)
    {
        case 1: p.threshold = (float) levelDbOf(v); break;
        case 2: p.attack = gateAttackOfNumber(v); break;
        case 3: p.hold = gateTimeOfNumber(v); break;
        case 4: p.release = gateTimeOfNumber(v); break;
        case 5: p.range = (float) levelDbOf(v); break;
        case 6: p.hysteresis = hysteresisOfNumber(v); break;
        default: break;
    }
}

// A hold or release read by parameter is kept inside 0.05 ... 2.1 s. False when it had to be.
bool keepGateTimeInRange(float& s)
{
    if (s < 0.05f)
    {
        s = 0.05f;
        return false;
    }
    if (s > 2.1f)
    {
        s = 2.0f;
        return false;
    }
    return true;
}

} // namespace

ProcessingForms processingFormsOf(std::uint16_t productId, std::uint8_t major, std::uint8_t minor, std::uint8_t patch)
{
    const auto v = ((std::uint32_t) major << 16) | ((std::uint32_t) minor << 8) | patch;
    ProcessingForms f;
    switch (productId)
    {
        case 21:
        {
            const bool newer = v >= 0x020103;
            f = { newer, newer ? 2 : 1, ! newer, newer };
            break;
        }
        case 26:
        case 35: f = { false, 1, true, false }; break;
        case 28:
        {
            const bool newer = v >= 0x010004;
            f = { newer, newer ? 2 : 1, v < 0x010005, newer };
            break;
        }
        case 51: case 53: case 58: case 60: case 62: case 74: case 76: case 84: f = { true, 2, false, true }; break;
        case 56:
        case 85: f = { false, 2, false, false }; break;
        default: break;
    }
    return f;
}

bool usesParameterProtocol(std::uint16_t productId, std::uint8_t major, std::uint8_t minor, std::uint8_t patch)
{
    return processingFormsOf(productId, major, minor, patch).parameterProtocol;
}

std::optional<std::uint8_t> processingReportId(std::uint16_t productId)
{
    switch (productId)
    {
        case 21: case 26: case 28: case 51: case 53: case 58: case 60: case 62: case 74: case 76: case 84: return 4;
        case 35: return 6;
        default: return std::nullopt;
    }
}

std::int32_t toQ16(double x) { return saturate(std::trunc(x * 65536.0)); }
std::int32_t toQ31(double x) { return saturate(std::trunc(x * 2147483648.0)); }

double levelDbOf(double v)
{
    if (! (v >= 1e-5))
        return -100.0;
    return 20.0 * std::log10(v);
}

std::uint8_t tableRow(double conversion)
{
    if (std::isnan(conversion))
        return 0;
    const double t = std::clamp(std::trunc(conversion), -9.0e18, 9.0e18);
    return (std::uint8_t) ((std::int64_t) t & 0xFF);
}

std::uint8_t lookupAscending(const std::array<std::int32_t, 256>& table, std::int32_t word)
{
    const auto it = std::lower_bound(table.begin(), table.begin() + 255, word);
    return (std::uint8_t) (it - table.begin());
}

std::uint8_t lookupDescending(const std::array<std::int32_t, 256>& table, std::int32_t word)
{
    const auto it =
        std::lower_bound(table.begin(), table.begin() + 255, word, [](std::int32_t row, std::int32_t w) { return row > w; });
    return (std::uint8_t) (it - table.begin());
}

namespace {

// Finds a word's row in one of the compressor's tables without a search. A word's key is a
// coarse logarithm of it: its bit length and the six bits that follow its leading one (0 for
// every word below 1). Keys grow with words, and neighbouring rows of these tables differ by more
// than a key's step (1/64 of the word) nearly everywhere, so the first row a key can answer with,
// noted once per key, is at most a few rows before the answer. The rows are scanned from there by
// the rule of lookupAscending / lookupDescending, whose answer this is for any word as long as
// rows 0 ... 254 are in order.
class RowIndex
{
public:
    RowIndex(const std::array<std::int32_t, 256>& t, bool descendingTable) : table(t), descending(descendingTable)
    {
        // Ascending: the first row whose key is at least the key in hand; descending: at most.
        std::size_t r = 0;
        for (std::size_t k = 0; k < keys; ++k)
        {
            const auto key = descending ? keys - 1 - k : k;
            while (r < 255 && (descending ? keyOf(table[r]) > key : keyOf(table[r]) < key))
                ++r;
            firstRow[key] = (std::uint8_t) r;
        }
    }

    std::uint8_t rowOf(std::int32_t word) const
    {
        std::size_t r = firstRow[keyOf(word)];
        if (descending)
            while (r < 255 && table[r] > word)
                ++r;
        else
            while (r < 255 && table[r] < word)
                ++r;
        return (std::uint8_t) r;
    }

private:
    static constexpr std::size_t keys = 1 + 31 * 64;

    static std::size_t keyOf(std::int32_t word)
    {
        if (word < 1)
            return 0;
        const auto u = (std::uint32_t) word;
        const int length = 32 - __builtin_clz(u); // 1 ... 31
        const auto next = length > 7 ? (u >> (length - 7)) & 63 : (u << (7 - length)) & 63;
        return 1 + (std::size_t) (length - 1) * 64 + next;
    }

    const std::array<std::int32_t, 256>& table;
    const bool descending;
    std::array<std::uint8_t, keys> firstRow {};
};

} // namespace

float thresholdFromDevice(std::int32_t word)
{
    static const RowIndex rows { thresholdTable, false };
    return (float) (-60.0 * rows.rowOf(word) / 255.0);
}

namespace {

// The times of the 256 attack and release rows, computed once.
template <typename TimeOfRow>
std::array<float, 256> timesOfRows(TimeOfRow timeOfRow)
{
    std::array<float, 256> times {};
    for (int i = 0; i < 256; ++i)
        times[(std::size_t) i] = timeOfRow(i);
    return times;
}

} // namespace

float compressorAttackFromDevice(std::int32_t word)
{
    static const auto times = timesOfRows([](int i) { return (float) (0.1 * std::pow(10.0, 2.0 * i / 255.0)); });
    static const RowIndex rows { compressorAttackTable, true };
    return times[rows.rowOf(word)];
}

float compressorReleaseFromDevice(std::int32_t word)
{
    static const auto times =
        timesOfRows([](int i) { return (float) (5.0 * std::pow(10.0, i / 255.0 * releaseDecades)); });
    static const RowIndex rows { compressorReleaseTable, true };
    return times[rows.rowOf(word)];
}

float makeUpGainFromDevice(std::int32_t word)
{
    static const RowIndex rows { makeUpGainTable, false };
    return (float) (9.0 * rows.rowOf(word) / 255.0);
}

std::int32_t firstKindWordToDevice(int value, float x)
{
    const double d = x;
    switch (value)
    {
        case 1: return toQ16(1.0 - 1.0 / d);
        case 2: return toQ16(std::min(1.0, 8.0 / (d / 1000.0 * sampleRate)));
        case 4: return toQ16(7.0 / (d * sampleRate));
        default: return toQ16(d);
    }
}

float firstKindValueFromDevice(int, std::int32_t word)
{
    return (float) fromQ16(word);
}

// Compressor.

int compressorParameterCount(int kind)
{
    return kind == 2 ? 6 : kind == 1 ? 8 : 0;
}

int encodeCompressorParameter(const CompressorParams& p, int index, std::uint8_t* data)
{
    if (index == 0)
    {
        data[0] = flagByte(p.enabled);
        return 1;
    }
    if (p.kind == 1)
    {
        if (index >= 1 && index <= 6)
        {
            putWord(data, firstKindWordToDevice(index - 1, p.kind1Values[(std::size_t) (index - 1)]));
            return 4;
        }
        if (index == 7)
        {
            data[0] = flagByte(p.kind1Flag);
            return 1;
        }
        return 0;
    }
    if (p.kind != 2)
        return 0;
    switch (index)
    {
        case 1: putWord(data, thresholdTable[thresholdRow(p.threshold)]); return 4;
        case 2: data[0] = ratioByte(p.ratio); return 1;
        case 3: putWord(data, compressorAttackTable[attackRow(p.attack)]); return 4;
        case 4: putWord(data, compressorReleaseTable[releaseRow(p.release)]); return 4;
        case 5: putWord(data, makeUpGainTable[gainRow(p.gain)]); return 4;
        default: return 0;
    }
}

void decodeCompressorParameter(CompressorParams& p, int index, const std::uint8_t* data)
{
    if (index == 0)
    {
        p.enabled = data[0] != 0;
        return;
    }
    if (p.kind == 1)
    {
        if (index >= 1 && index <= 6)
            p.kind1Values[(std::size_t) (index - 1)] = firstKindValueFromDevice(index - 1, wordAt(data));
        else if (index == 7)
            p.kind1Flag = data[0] != 0;
        return;
    }
    if (p.kind != 2)
        return;
    switch (index)
    {
        case 1: p.threshold = thresholdFromDevice(wordAt(data)); break;
        case 2: p.ratio = (float) (data[0] / 255.0 * 3.0 + 1.5); break;
        case 3: p.attack = compressorAttackFromDevice(wordAt(data)); break;
        case 4: p.release = compressorReleaseFromDevice(wordAt(data)); break;
        case 5: p.gain = makeUpGainFromDevice(wordAt(data)); break;
        default: break;
    }
}

bool compressorParameterDiffers(const CompressorParams& a, const CompressorParams& b, int index)
{
    if (a.kind != b.kind)
        return true;
    if (index == 0)
        return a.enabled != b.enabled;
    if (a.kind == 1)
    {
        if (index >= 1 && index <= 6)
            return a.kind1Values[(std::size_t) (index - 1)] != b.kind1Values[(std::size_t) (index - 1)];
        return a.kind1Flag != b.kind1Flag;
    }
    switch (index)
    {
        case 1: return a.threshold != b.threshold;
        case 2: return a.ratio != b.ratio;
        case 3: return a.attack != b.attack;
        case 4: return a.release != b.release;
        case 5: return a.gain != b.gain;
        default: return true;
    }
}

bool encodeCompressorBlock(const CompressorParams& p, std::uint8_t* data)
{
    if (p.kind != 1)
        return false;
    std::memset(data, 0, dataLength);
    data[0] = flagByte(p.enabled);
    for (int k = 0; k < 6; ++k)
        putWord(data + 1 + 4 * k, firstKindWordToDevice(k, p.kind1Values[(std::size_t) k]));
    data[25] = flagByte(p.kind1Flag);
    return true;
}

CompressorParams decodeCompressorBlock(int kind, const std::uint8_t* data)
{
    CompressorParams p;
    p.kind = kind;
    if (kind == 1)
    {
        p.enabled = data[0] != 0;
        for (int k = 0; k < 6; ++k)
            p.kind1Values[(std::size_t) k] = firstKindValueFromDevice(k, wordAt(data + 1 + 4 * k));
        p.kind1Flag = data[25] != 0;
    }
    else if (kind == 2)
    {
        p.enabled = data[0] != 0;
        p.threshold = (float) fromQ16(wordAt(data + 1));
        p.ratio = (float) fromQ16(wordAt(data + 5));
        p.attack = (float) fromQ16(wordAt(data + 9));
        p.release = (float) fromQ16(wordAt(data + 13));
        p.gain = (float) fromQ16(wordAt(data + 17));
    }
    return p;
}

// Noise gate.

int encodeNoiseGateParameter(const NoiseGateParams& p, int index, bool q31, std::uint8_t* data)
{
    if (index == 0)
    {
        data[0] = flagByte(p.enabled);
        return 1;
    }
    if (index < 1 || index >= noiseGateParameterCount)
        return 0;
    const double v = gateNumber(p, index);
    putWord(data, q31 ? toQ31(v) : toQ16(v));
    return 4;
}

bool decodeNoiseGateParameter(NoiseGateParams& p, int index, bool q31, const std::uint8_t* data)
{
    if (index == 0)
    {
        p.enabled = data[0] != 0;
        return true;
    }
    if (index < 1 || index >= noiseGateParameterCount)
        return true;
    const auto w = wordAt(data);
    setGateFromNumber(p, index, q31 ? fromQ31(w) : fromQ16(w));
    if (index == 3)
        return keepGateTimeInRange(p.hold);
    if (index == 4)
        return keepGateTimeInRange(p.release);
    return true;
}

bool noiseGateParameterDiffers(const NoiseGateParams& a, const NoiseGateParams& b, int index)
{
    switch (index)
    {
        case 0: return a.enabled != b.enabled;
        case 1: return a.threshold != b.threshold;
        case 2: return a.attack != b.attack;
        case 3: return a.hold != b.hold;
        case 4: return a.release != b.release;
        case 5: return a.range != b.range;
        case 6: return a.hysteresis != b.hysteresis;
        default: return true;
    }
}

void encodeNoiseGateBlock(const NoiseGateParams& p, std::uint8_t* data)
{
    std::memset(data, 0, dataLength);
    data[0] = flagByte(p.enabled);
    for (int k = 1; k < noiseGateParameterCount; ++k)
        putWord(data + 1 + 4 * (k - 1), toQ16(gateNumber(p, k)));
}

NoiseGateParams decodeNoiseGateBlock(const std::uint8_t* data)
{
    NoiseGateParams p;
    p.enabled = data[0] != 0;
    for (int k = 1; k < noiseGateParameterCount; ++k)
        setGateFromNumber(p, k, fromQ16(wordAt(data + 1 + 4 * (k - 1))));
    return p;
}

// Exciter.

int encodeExciterParameter(const LumexaParams& p, int index, bool byteForm, std::uint8_t* data)
{
    switch (index)
    {
        case 0: data[0] = flagByte(p.enabled); return 1;
        case 1:
        {
            const auto hi = percentRow(p.harmonics);
            if (byteForm)
            {
                data[0] = hi;
                return 1;
            }
            putWord(data, levelTable[hi]);
            data[4] = hi;
            return 5;
        }
        case 2:
        {
            const auto ti = exciterTuneRow(p.tune);
            if (byteForm)
            {
                data[0] = ti;
                return 1;
            }
            putWord(data, exciterTuneTableA[ti]);
            putWord(data + 4, exciterTuneTableB[ti]);
            data[8] = ti;
            return 9;
        }
        default: return 0;
    }
}

void decodeExciterParameter(LumexaParams& p, int index, bool byteForm, const std::uint8_t* data)
{
    switch (index)
    {
        case 0: p.enabled = data[0] != 0; break;
        case 1: p.harmonics = percentOfRow(byteForm ? data[0] : data[4]); break;
        case 2: p.tune = exciterTuneOfRow(byteForm ? data[0] : data[8]); break;
        case 3: p.auxValue = (float) data[0]; break;
        default: break;
    }
}

bool exciterParameterDiffers(const LumexaParams& a, const LumexaParams& b, int index)
{
    switch (index)
    {
        case 0: return a.enabled != b.enabled;
        case 1: return a.harmonics != b.harmonics;
        case 2: return a.tune != b.tune;
        case 3: return a.auxValue != b.auxValue;
        default: return true;
    }
}

void encodeExciterBlock(const LumexaParams& p, std::uint8_t* data)
{
    std::memset(data, 0, dataLength);
    data[0] = flagByte(p.enabled);
    data[1] = percentRow(p.harmonics);
    data[2] = exciterTuneRow(p.tune);
    data[3] = tableRow(p.auxValue);
}

LumexaParams decodeExciterBlock(const std::uint8_t* data)
{
    LumexaParams p;
    p.enabled = data[0] != 0;
    p.harmonics = percentOfRow(data[1]);
    p.tune = exciterTuneOfRow(data[2]);
    p.auxValue = (float) data[3];
    return p;
}

// Bass enhancer.

int encodeBassParameter(const DunvexParams& p, int index, bool byteForm, std::uint8_t* data)
{
    switch (index)
    {
        case 0: data[0] = flagByte(p.enabled); return 1;
        case 1:
        {
            const auto di = percentRow(p.drive);
            if (byteForm)
            {
                data[0] = di;
                return 1;
            }
            putWord(data, levelTable[di]);
            data[4] = di;
            return 5;
        }
        case 2: data[0] = bassTuneRow(p.tune); return 1;
        default: return 0;
    }
}

void decodeBassParameter(DunvexParams& p, int index, bool byteForm, const std::uint8_t* data)
{
    switch (index)
    {
        case 0: p.enabled = data[0] != 0; break;
        case 1: p.drive = percentOfRow(byteForm ? data[0] : data[4]); break;
        case 2: p.tune = bassTuneOfRow(data[0]); break;
        default: break;
    }
}

bool bassParameterDiffers(const DunvexParams& a, const DunvexParams& b, int index)
{
    switch (index)
    {
        case 0: return a.enabled != b.enabled;
        case 1: return a.drive != b.drive;
        case 2: return a.tune != b.tune;
        default: return true;
    }
}

void encodeBassBlock(const DunvexParams& p, std::uint8_t* data)
{
    std::memset(data, 0, dataLength);
    data[0] = flagByte(p.enabled);
    data[1] = percentRow(p.drive);
    data[2] = bassTuneRow(p.tune);
    data[3] = tableRow(p.auxValue);
}

DunvexParams decodeBassBlock(const std::uint8_t* data)
{
    DunvexParams p;
    p.enabled = data[0] != 0;
    p.drive = percentOfRow(data[1]);
    p.tune = bassTuneOfRow(data[2]);
    return p;
}

} // namespace usbfx
