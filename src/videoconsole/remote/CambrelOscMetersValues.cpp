// Reading "/meters/values" blobs into the store; apart from the subscription, so that it can be
// built on its own (the fuzz program reads blobs with nothing else).
#include "videoconsole/remote/CambrelOscMetersClient.h"

#include "transport/OscCodec.h"

#include <bit>
#include <cstring>

namespace {

bool readFloat(const std::uint8_t*& cursor, const std::uint8_t* end, float& out)
{
    if (end - cursor < 4)
        return false;
    const std::uint32_t bits = (std::uint32_t) cursor[0] | ((std::uint32_t) cursor[1] << 8) | ((std::uint32_t) cursor[2] << 16)
                               | ((std::uint32_t) cursor[3] << 24);
    std::memcpy(&out, &bits, sizeof out);
    cursor += 4;
    return true;
}

float floatAt(const std::uint8_t* p)
{
    std::uint32_t bits;
    std::memcpy(&bits, p, sizeof bits); // the blob's floats are little-endian, like the host
    if constexpr (std::endian::native == std::endian::big)
        bits = __builtin_bswap32(bits);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

bool readMeter(CambrelMeters::Meter& meter, const std::uint8_t*& cursor, const std::uint8_t* end)
{
    // The usual case: the whole meter is there, one size check for its four values.
    if (end - cursor >= 16)
    {
        meter.levelLeft.store(floatAt(cursor), std::memory_order_relaxed);
        meter.peakLeft.store(floatAt(cursor + 4), std::memory_order_relaxed);
        meter.levelRight.store(floatAt(cursor + 8), std::memory_order_relaxed);
        meter.peakRight.store(floatAt(cursor + 12), std::memory_order_relaxed);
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
    for (int k = 0; k < 8; ++k)
        mask |= (std::uint64_t) cursor[k] << (8 * k);
    cursor += 8;
    auto& meters = sources[(size_t) row];
    mask &= (1ull << CambrelInfo::numAudioSources) - 1;
    // The usual case: every meter of the block is there, one size check for all of them.
    if (end - cursor >= 16 * std::popcount(mask))
    {
        for (; mask != 0; mask &= mask - 1)
        {
            auto& meter = meters[(size_t) std::countr_zero(mask)];
            meter.levelLeft.store(floatAt(cursor), std::memory_order_relaxed);
            meter.peakLeft.store(floatAt(cursor + 4), std::memory_order_relaxed);
            meter.levelRight.store(floatAt(cursor + 8), std::memory_order_relaxed);
            meter.peakRight.store(floatAt(cursor + 12), std::memory_order_relaxed);
            cursor += 16;
        }
        return true;
    }
    for (; mask != 0; mask &= mask - 1)
        if (! readMeter(meters[(size_t) std::countr_zero(mask)], cursor, end))
            return false;
    return true;
}
