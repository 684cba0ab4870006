// Reading "/meters/values" blobs into the store; apart from the subscription, so that it can be
// built on its own (the fuzz program reads blobs with nothing else).
#include "videoconsole/remote/CambrelOscMetersClient.h"

#include "transport/OscCodec.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace {

// A level the console sends that is no number (NaN, an infinity) is read as silence: the meters
// draw from these values and would turn them into pixels.
[[gnu::always_inline]] inline float finiteOrSilence(float v)
{
    return std::isfinite(v) ? v : 0.0f;
}

bool readFloat(const std::uint8_t*& cursor, const std::uint8_t* end, float& out)
{
    if (end - cursor < 4)
        return false;
    const std::uint32_t bits = (std::uint32_t) cursor[0] | ((std::uint32_t) cursor[1] << 8) | ((std::uint32_t) cursor[2] << 16)
                               | ((std::uint32_t) cursor[3] << 24);
    std::memcpy(&out, &bits, sizeof out);
    out = finiteOrSilence(out);
    cursor += 4;
    return true;
}

// The bits of a float the console sent, or silence's (0) when they are no number: all exponent
// bits set is an infinity or a NaN. On the bits, so that a meter's four are tested together.
[[gnu::always_inline]] inline std::uint32_t finiteBitsOrSilence(std::uint32_t bits)
{
    return (bits & 0x7f800000u) == 0x7f800000u ? 0u : bits;
}

// The four values of one meter, from 16 bytes that are known to be there. Always inlined: a
// call per meter would cost as much as its stores.
[[gnu::always_inline]] inline void storeMeter(CambrelMeters::Meter& meter, const std::uint8_t* p)
{
    // All four read and tested before the first store, which the compiler cannot move the reads
    // across.
    std::uint32_t bits[4];
    std::memcpy(bits, p, sizeof bits); // the blob's floats are little-endian, like the host
    for (auto& b : bits)
    {
        if constexpr (std::endian::native == std::endian::big)
            b = __builtin_bswap32(b);
        b = finiteBitsOrSilence(b);
    }
    float values[4];
    std::memcpy(values, bits, sizeof values);
    meter.levelLeft.store(values[0], std::memory_order_relaxed);
    meter.peakLeft.store(values[1], std::memory_order_relaxed);
    meter.levelRight.store(values[2], std::memory_order_relaxed);
    meter.peakRight.store(values[3], std::memory_order_relaxed);
}

bool readMeter(CambrelMeters::Meter& meter, const std::uint8_t*& cursor, const std::uint8_t* end)
{
    // The usual case: the whole meter is there, one size check for its four values.
    if (end - cursor >= 16)
    {
        storeMeter(meter, cursor);
        cursor += 16;
        return true;
    }
    for (int k = 0; k < 4; ++k)
    {
        float v = 0.0f;
        if (! readFloat(cursor, end, v))
            return false;
        meter[k].store(v, std::memory_order_relaxed);
    }
    return true;
}

} // namespace

bool CambrelOscMetersClient::ReadPacket(const void* data, std::size_t size)
{
    const std::uint8_t* blob = nullptr;
    std::size_t blobSize = 0;
    if (! Osc::blobOfMessage(data, size, "/meters/values", blob, blobSize))
        return false;
    ReadValues(blob, blobSize);
    return true;
}

void CambrelOscMetersClient::ReadValues(const void* data, std::size_t size)
{
    if (data == nullptr || size == 0)
        return;
    const auto* cursor = static_cast<const std::uint8_t*>(data);
    const auto* end = cursor + size;
    if (! readMeter(master, cursor, end) || cursor == end)
        return;
    const int row = *cursor++;
    if (row >= numRows)
        return;
    if (! ReadBlock(row, cursor, end))
        return;
    ReadBlock(inputRow, cursor, end);
}

bool CambrelOscMetersClient::ReadBlock(int row, const std::uint8_t*& cursor, const std::uint8_t* end)
{
    if (end - cursor < 8)
        return false;
    std::uint64_t mask = 0;
    std::memcpy(&mask, cursor, sizeof mask); // little-endian, like the floats
    if constexpr (std::endian::native == std::endian::big)
        mask = __builtin_bswap64(mask);
    cursor += 8;
    auto& meters = sources[(size_t) row];
    mask &= (1ull << CambrelInfo::numAudioSources) - 1;
    // The first n sources, the usual subscription, are counted by their lowest clear bit: a
    // bit count is a library call on the processors the application is built for.
    const bool leading = (mask & (mask + 1)) == 0;
    const int count = leading ? std::countr_one(mask) : std::popcount(mask);
    // The usual case: every meter of the block is there, one size check for all of them.
    if (end - cursor >= 16 * count)
    {
        // The values are read through a local pointer: the stores go to atomics, which the
        // compiler must assume may alias `cursor`, and would otherwise reload it after each one.
        const std::uint8_t* p = cursor;
        if (leading)
        {
            // The first n sources, the usual subscription: one meter after the other, without
            // looking for the next bit.
            for (auto* meter = meters.data(), *last = meter + count; meter != last; ++meter, p += 16)
                storeMeter(*meter, p);
        }
        else
        {
            for (; mask != 0; mask &= mask - 1, p += 16)
                storeMeter(meters[(size_t) std::countr_zero(mask)], p);
        }
        cursor = p;
        return true;
    }
    for (; mask != 0; mask &= mask - 1)
        if (! readMeter(meters[(size_t) std::countr_zero(mask)], cursor, end))
            return false;
    return true;
}
