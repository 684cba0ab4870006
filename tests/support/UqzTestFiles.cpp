/*
 * Builds Ogg recordings in memory, byte by byte. Each one opens with an identification packet on a
 * page of its own, and the audio pages after it are numbered from 1. Samples and code bytes are
 * computed from the position or the seed, so equal arguments give equal files. Coded recordings
 * also keep each page's packet bytes joined in `payloads`, to compare without parsing pages.
 */
#include "support/UqzTestFiles.h"

#include <cstring>

namespace tessiv::test {
namespace {

void putUqz32(std::vector<uint8_t>& v, size_t at, uint32_t x)
{
    // Lowest byte first: 48000 (0xBB80) is stored as 80 BB 00 00. The vector is not grown, so four
    // bytes must exist from `at` on.
    for (int i = 0; i < 4; ++i)
        v[at + size_t(i)] = uint8_t(x >> (8 * i));
}

std::vector<uint8_t> uqzIdPage(std::vector<uint8_t> packet)
{
    OggPageLayout pageLayout;
    // Ogg's flag for the first page of a stream.
    pageLayout.flags = 0x02;
    pageLayout.packets = { std::move(packet) };
    return makeOggPage(pageLayout);
}

uint32_t nextUqzRandom(uint32_t& state)
{
    state = state * 1664525u + 1013904223u;
    // The lowest bits of such a generator repeat quickly (bit 0 merely alternates). Callers keep
    // one byte, so it is taken from higher up.
    return state >> 8;
}

} // namespace

std::vector<uint8_t> pcmIdPacket(uint32_t rate, uint8_t channels, bool granuleCountsSamples)
{
    std::vector<uint8_t> p(28, 0);
    std::memcpy(p.data(), "PCM     ", 8);
    putUqz32(p, 16, rate);
    p[20] = granuleCountsSamples ? 1 : 0;
    p[21] = channels;
    return p;
}

std::vector<uint8_t> codebookIdPacket(uint32_t rate, uint8_t channels)
{
    std::vector<uint8_t> p(15, 0);
    std::memcpy(p.data(), "Vandrelo", 8);
    p[9] = channels;
    putUqz32(p, 10, rate);
    return p;
}

std::vector<uint8_t> adpcmIdPacket(uint32_t rate, uint8_t channels)
{
    std::vector<uint8_t> p(24, 0);
    std::memcpy(p.data(), "VEXLO   ", 8);
    putUqz32(p, 16, rate);
    p[20] = channels;
    return p;
}

uint32_t pcmFixtureSample(int64_t i)
{
    // The product wraps at 32 bits before the shift: i = 1 gives 0x9E3779B1 >> 5, masked to
    // 0xF1BBCD.
    return (uint32_t(i) * 2654435761u >> 5) & 0xFFFFFFu;
}

int32_t pcmFixtureValue(int64_t i)
{
    // Bit 23 becomes the sign bit: 0xF1BBCD turns into 0xF1BBCD00, which is -239350528.
    return int32_t(pcmFixtureSample(i) << 8);
}

std::vector<uint8_t> makePcmRecording(int pages, uint8_t channels)
{
    std::vector<uint8_t> file = uqzIdPage(pcmIdPacket(48000, channels, true));
    for (int p = 0; p < pages; ++p)
    {
        std::vector<uint8_t> payload;
        for (int64_t i = int64_t(p) * 1360; i < int64_t(p + 1) * 1360; ++i)
        {
            const uint32_t s = pcmFixtureSample(i);
            payload.push_back(uint8_t(s));
            payload.push_back(uint8_t(s >> 8));
            payload.push_back(uint8_t(s >> 16));
        }
        OggPageLayout pageLayout;
        pageLayout.flags = p == pages - 1 ? 0x04 : 0x00;
        // The position after the page's last sample: 1360, then 2720.
        pageLayout.granule = uint64_t(p + 1) * 1360;
        pageLayout.sequence = uint32_t(p + 1);
        pageLayout.packets = { payload };
        append(file, makeOggPage(pageLayout));
    }
    return file;
}

CodedRecording makeCodebookRecording(int pages, int blocksPerPage, uint32_t seed)
{
    CodedRecording r;
    r.file = uqzIdPage(codebookIdPacket(48000, 1));
    uint32_t state = seed;
    for (int p = 0; p < pages; ++p)
    {
        OggPageLayout pageLayout;
        std::vector<uint8_t> payload;
        for (int b = 0; b < blocksPerPage; ++b)
        {
            std::vector<uint8_t> block(105);
            for (auto& byte : block)
                byte = uint8_t(nextUqzRandom(state));
            // Masked before the block is copied, so the page and `payloads` hold the same bytes.
            block[0] &= 0x01; // no short last block
            pageLayout.packets.push_back(block);
            append(payload, block);
        }
        pageLayout.flags = p == pages - 1 ? 0x04 : 0x00;
        pageLayout.granule = uint64_t(p + 1) * 204 * uint64_t(blocksPerPage);
        pageLayout.sequence = uint32_t(p + 1);
        append(r.file, makeOggPage(pageLayout));
        r.payloads.push_back(payload);
    }
    return r;
}

CodedRecording makeAdpcmRecording(int pages, int packetsPerPage, uint32_t seed)
{
    CodedRecording r;
    r.file = uqzIdPage(adpcmIdPacket(48000, 1));
    uint32_t state = seed;
    int64_t frameIndex = 0;
    int64_t start = 0;
    for (int p = 0; p < pages; ++p)
    {
        OggPageLayout pageLayout;
        std::vector<uint8_t> payload;
        for (int k = 0; k < packetsPerPage; ++k)
        {
            std::vector<uint8_t> packet;
            for (int f = 0; f < 5; ++f, ++frameIndex)
            {
                // `frameIndex` runs on across packets and pages, so the control bytes cycle
                // through 0x80, 0x86 and 0x8C. A page holds whole periods only when
                // `packetsPerPage` is a multiple of 3.
                packet.push_back(uint8_t(0x80 | ((frameIndex % 3) * 6)));
                for (int g = 0; g < 48; ++g)
                    packet.push_back(uint8_t(nextUqzRandom(state)));
            }
            pageLayout.packets.push_back(packet);
            append(payload, packet);
        }
        pageLayout.flags = p == pages - 1 ? 0x04 : 0x00;
        // The position where the page's last packet starts, not where it ends: with 3 packets a
        // page, 960, then 2400.
        pageLayout.granule = uint64_t(start + 480 * (packetsPerPage - 1));
        pageLayout.sequence = uint32_t(p + 1);
        start += 480 * packetsPerPage;
        append(r.file, makeOggPage(pageLayout));
        r.payloads.push_back(payload);
    }
    return r;
}

} // namespace tessiv::test
