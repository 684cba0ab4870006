// libFuzzer target: the live preview's stream as it arrives interleaved in the RTSP connection,
// turned into pictures by the preview's decoder (libavcodec, libswscale).
//
// The input is a capture of that connection's RTP data: frames of '$', a channel, a 16-bit
// length and one RTP packet. Channel 0 carries the H.264 video (RFC 6184: single NAL units,
// STAP-A and FU-A), the others are skipped. The NAL units of one timestamp, up to the packet with
// the marker bit, make one packet for the decoder, as libavformat hands them over. Nothing may
// crash or trip a sanitizer, and every picture that comes out is 8-bit 4:2:0 of the size it
// claims, every row of every plane readable.
//
// The seeds (fuzz/seeds/preview) are ffmpeg's RTP of its testsrc2 pictures, encoded by libx264
// with a key picture every 5 and its parameter sets before each, in this framing: 32 x 24 4:2:0
// in whole units (small.rtp), 48 x 32 cut into FU-A fragments of at most 120 bytes
// (fragmented.rtp), and 32 x 24 4:4:4, which the decoder converts (yuv444.rtp).
//
// A decoder is made for each input, as for each connection, so that nothing one input left in it
// (parameter sets above all, which flushing keeps) reaches the next. Its private context is one
// block of some 750 KB, which AddressSanitizer's allocator maps afresh for each decoder and unmaps
// after it: the page faults of that cost more than all else an input does. So the program hands
// libavcodec the block the last decoder freed, zeroed as before (av_mallocz below), and keeps
// it poisoned between the two: the decoder runs as it does on a fresh one, and a read of it
// after the decoder is gone is still caught.
#include "videoconsole/preview/PreviewDecoder.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <dlfcn.h>
#include <malloc.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/mem.h>
}

namespace {

// The large blocks libavcodec freed, for its next requests of the same size. libavutil calls its
// own allocator directly; libavcodec calls it through the program's symbols, so these take the
// decoder's context and leave everything else to libavutil.
class LargeBlocks
{
public:
    static constexpr std::size_t large = 256 * 1024;

    void* take(std::size_t size)
    {
        for (auto& kept : blocks)
            if (kept.block != nullptr && kept.size == size)
            {
                void* block = kept.block;
                kept.block = nullptr;
                ASAN_UNPOISON_MEMORY_REGION(block, size);
                return std::memset(block, 0, size);
            }
        return nullptr;
    }

    // Keeps the block for a later request of its size, and gives back the one to free in its
    // place: the oldest kept when all places are taken, or the block itself when it is small.
    void* keep(void* block)
    {
        if (block == nullptr)
            return nullptr;
        const std::size_t size = malloc_usable_size(block);
        if (size < large)
            return block;
        Kept* place = std::min_element(blocks.begin(), blocks.end(), [](const Kept& a, const Kept& b) {
            return (a.block != nullptr ? a.age : 0) < (b.block != nullptr ? b.age : 0);
        });
        void* freed = place->block;
        if (freed != nullptr)
            ASAN_UNPOISON_MEMORY_REGION(freed, place->size);
        *place = { block, size, ++age };
        ASAN_POISON_MEMORY_REGION(block, size);
        return freed;
    }

private:
    struct Kept
    {
        void* block = nullptr;
        std::size_t size = 0;
        unsigned long age = 0;
    };
    std::array<Kept, 4> blocks {};
    unsigned long age = 0;
};

LargeBlocks largeBlocks;

template <typename Function>
Function libavutil(const char* name)
{
    auto* function = reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
    if (function == nullptr)
        std::abort();
    return function;
}

constexpr std::uint8_t startCode[] { 0, 0, 0, 1 };

struct Unpacker
{
    std::vector<std::uint8_t> accessUnit;
    bool inFragment = false;

    void addNal(const std::uint8_t* nal, std::size_t size)
    {
        if (size == 0)
            return;
        accessUnit.insert(accessUnit.end(), std::begin(startCode), std::end(startCode));
        accessUnit.insert(accessUnit.end(), nal, nal + size);
    }

    // One RTP payload of the video stream.
    void add(const std::uint8_t* p, std::size_t size)
    {
        if (size == 0)
            return;
        const int type = p[0] & 0x1F;
        if (type >= 1 && type <= 23)
        {
            inFragment = false;
            addNal(p, size);
        }
        else if (type == 24) // STAP-A: 16-bit sizes, each followed by its unit.
        {
            inFragment = false;
            std::size_t at = 1;
            while (at + 2 <= size)
            {
                const std::size_t n = std::size_t(p[at] << 8 | p[at + 1]);
                at += 2;
                if (n > size - at)
                    break;
                addNal(p + at, n);
                at += n;
            }
        }
        else if (type == 28 && size >= 2) // FU-A: the unit's header is rebuilt from the first.
        {
            const bool start = (p[1] & 0x80) != 0, end = (p[1] & 0x40) != 0;
            if (start)
            {
                const std::uint8_t header = std::uint8_t((p[0] & 0xE0) | (p[1] & 0x1F));
                accessUnit.insert(accessUnit.end(), std::begin(startCode), std::end(startCode));
                accessUnit.push_back(header);
                inFragment = true;
            }
            if (inFragment)
                accessUnit.insert(accessUnit.end(), p + 2, p + size);
            if (end)
                inFragment = false;
        }
    }
};

void checkPicture(AVFrame* picture, bool)
{
    if (picture == nullptr || (picture->format != AV_PIX_FMT_YUV420P && picture->format != AV_PIX_FMT_YUVJ420P)
        || picture->width <= 0 || picture->height <= 0)
        std::abort();
    unsigned sum = 0;
    for (int plane = 0; plane < 3; ++plane)
    {
        const int w = plane == 0 ? picture->width : (picture->width + 1) / 2;
        const int h = plane == 0 ? picture->height : (picture->height + 1) / 2;
        if (picture->data[plane] == nullptr || picture->linesize[plane] < w)
            std::abort();
        for (int y = 0; y < h; ++y)
            sum += picture->data[plane][(std::size_t) y * (std::size_t) picture->linesize[plane] + (std::size_t) w - 1];
    }
    // (So that the reads are made.)
    if (sum == 0xFFFFFFFFu)
        std::abort();
    av_frame_free(&picture);
}

} // namespace

extern "C" void* av_mallocz(std::size_t size)
{
    static const auto allocate = libavutil<void* (*)(std::size_t)>("av_mallocz");
    if (size >= LargeBlocks::large)
        if (void* block = largeBlocks.take(size))
            return block;
    return allocate(size);
}

extern "C" void av_free(void* block)
{
    static const auto release = libavutil<void (*)(void*)>("av_free");
    if (void* freed = largeBlocks.keep(block))
        release(freed);
}

extern "C" void av_freep(void* pointer)
{
    void* block = nullptr;
    std::memcpy(&block, pointer, sizeof block);
    std::memset(pointer, 0, sizeof block);
    av_free(block);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static AVPacket* packet = av_packet_alloc();
    static AVCodecParameters* stream = [] {
        auto* p = avcodec_parameters_alloc();
        p->codec_type = AVMEDIA_TYPE_VIDEO;
        p->codec_id = AV_CODEC_ID_H264;
        return p;
    }();
    PreviewDecoder decoder;
    if (! decoder.Open(*stream))
        std::abort();
    Unpacker unpacker;
    const auto decode = [&] {
        if (unpacker.accessUnit.empty())
            return true;
        if (av_new_packet(packet, (int) unpacker.accessUnit.size()) < 0)
            std::abort();
        std::memcpy(packet->data, unpacker.accessUnit.data(), unpacker.accessUnit.size());
        unpacker.accessUnit.clear();
        const bool going = decoder.Decode(*packet, checkPicture);
        av_packet_unref(packet);
        return going;
    };
    std::size_t at = 0;
    bool going = true;
    while (going && at + 4 <= size && data[at] == '$')
    {
        const int channel = data[at + 1];
        const std::size_t length = std::size_t(data[at + 2] << 8 | data[at + 3]);
        at += 4;
        if (length > size - at)
            break;
        const std::uint8_t* rtp = data + at;
        at += length;
        // Version 2, its fixed header, the sources, the extension and the padding inside it.
        if (channel != 0 || length < 12 || (rtp[0] >> 6) != 2)
            continue;
        std::size_t begin = 12 + 4 * std::size_t(rtp[0] & 0x0F), end = length;
        if ((rtp[0] & 0x10) != 0 && begin + 4 <= end)
            begin += 4 + 4 * std::size_t(rtp[begin + 2] << 8 | rtp[begin + 3]);
        if ((rtp[0] & 0x20) != 0 && end > 12)
            end -= std::min<std::size_t>(rtp[length - 1], end);
        if (begin < end)
            unpacker.add(rtp + begin, end - begin);
        if ((rtp[1] & 0x80) != 0)
            going = decode();
    }
    // What is left, then the pictures the decoder still holds (an empty packet drains it).
    if (going && decode())
        decoder.Decode(*packet, checkPicture);
    return 0;
}
