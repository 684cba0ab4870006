#include "videoconsole/transfer/LogoPicture.h"

#include "platform/RegularFiles.h"
#include "videoconsole/transfer/CambrelMediaProbe.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <cerrno>
#include <cstring>
#include <limits>
#include <mutex>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace logoPicture {

namespace {

std::uint32_t bigEndian32(const std::uint8_t* p)
{
    return (std::uint32_t) p[0] << 24 | (std::uint32_t) p[1] << 16 | (std::uint32_t) p[2] << 8 | p[3];
}

int bigEndian16(const std::uint8_t* p)
{
    return p[0] << 8 | p[1];
}

// A PNG: its signature, then the IHDR chunk, which the format puts first.
std::optional<Size> pngSize(const std::uint8_t* b, std::size_t size)
{
    static const std::uint8_t signature[] { 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A };
    if (size < 24 || std::memcmp(b, signature, sizeof(signature)) != 0 || std::memcmp(b + 12, "IHDR", 4) != 0)
        return {};
    const auto w = bigEndian32(b + 16), h = bigEndian32(b + 20);
    if (w > 0x7FFFFFFFu || h > 0x7FFFFFFFu)
        return Size { std::numeric_limits<int>::max(), std::numeric_limits<int>::max() };
    return Size { (int) w, (int) h };
}

// A JPEG: its segments from the start-of-image marker to the first start-of-frame marker, which
// states the picture's height and width.
std::optional<Size> jpegSize(const std::uint8_t* b, std::size_t size)
{
    if (size < 4 || b[0] != 0xFF || b[1] != 0xD8)
        return {};
    std::size_t at = 2;
    while (at + 4 <= size)
    {
        if (b[at] != 0xFF)
            return {};
        const auto marker = b[at + 1];
        if (marker == 0xFF) // fill byte
        {
            ++at;
            continue;
        }
        // Markers without a length.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
        {
            at += 2;
            continue;
        }
        if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA)
            return {}; // a second start, the end or the scan before any frame header
        const auto length = (std::size_t) bigEndian16(b + at + 2);
        if (length < 2)
            return {};
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame)
        {
            if (length < 7 || at + 9 > size)
                return {};
            return Size { bigEndian16(b + at + 7), bigEndian16(b + at + 5) };
        }
        at += 2 + length;
    }
    return {};
}

// The picture decoded by libavcodec's PNG or JPEG decoder (JUCE's PNG reader, on Debian's libpng,
// crashed on a damaged file and read on past the end of a short one), converted to a JUCE image
// of premultiplied ARGB; invalid when it cannot be read to the end or is not `stated` in size.
juce::Image decodePicture(const std::uint8_t* data, std::size_t size, bool png, Size stated)
{
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });

    struct Decoding
    {
        AVCodecContext* context = nullptr;
        AVPacket* packet = nullptr;
        AVFrame* frame = nullptr;
        AVFrame* converted = nullptr;
        SwsContext* scaler = nullptr;
        ~Decoding()
        {
            sws_freeContext(scaler);
            av_frame_free(&converted);
            av_frame_free(&frame);
            av_packet_free(&packet);
            avcodec_free_context(&context);
        }
    } d;
    const AVCodec* codec = avcodec_find_decoder(png ? AV_CODEC_ID_PNG : AV_CODEC_ID_MJPEG);
    if (codec == nullptr || size > (std::size_t) std::numeric_limits<int>::max())
        return {};
    d.context = avcodec_alloc_context3(codec);
    d.packet = av_packet_alloc();
    d.frame = av_frame_alloc();
    if (d.context == nullptr || d.packet == nullptr || d.frame == nullptr)
        return {};
    d.context->thread_count = 1;
    // The decoder's own bound, beside the header's: nothing larger is ever allocated.
    d.context->max_pixels = (std::int64_t) CambrelMediaProbe::maxLogoWidth * CambrelMediaProbe::maxLogoHeight;
    d.context->err_recognition = AV_EF_EXPLODE;
    if (avcodec_open2(d.context, codec, nullptr) != 0 || av_new_packet(d.packet, (int) size) != 0)
        return {};
    std::memcpy(d.packet->data, data, size);
    if (avcodec_send_packet(d.context, d.packet) != 0)
        return {};
    avcodec_send_packet(d.context, nullptr);
    if (avcodec_receive_frame(d.context, d.frame) != 0 || d.frame->width != stated.width || d.frame->height != stated.height
        || d.frame->decode_error_flags != 0 || (d.frame->flags & AV_FRAME_FLAG_CORRUPT) != 0)
        return {};
    d.scaler = sws_getContext(d.frame->width, d.frame->height, (AVPixelFormat) d.frame->format, d.frame->width,
                              d.frame->height, AV_PIX_FMT_BGRA, SWS_POINT, nullptr, nullptr, nullptr);
    if (d.scaler == nullptr)
        return {};
    // Into a frame of libavutil's own, whose lines carry the padding libswscale may write into.
    d.converted = av_frame_alloc();
    if (d.converted == nullptr)
        return {};
    d.converted->format = AV_PIX_FMT_BGRA;
    d.converted->width = stated.width;
    d.converted->height = stated.height;
    if (av_frame_get_buffer(d.converted, 0) < 0
        || sws_scale(d.scaler, d.frame->data, d.frame->linesize, 0, d.frame->height, d.converted->data, d.converted->linesize)
               != d.frame->height)
        return {};
    juce::Image image(juce::Image::ARGB, stated.width, stated.height, false);
    {
        juce::Image::BitmapData pixels(image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < pixels.height; ++y)
        {
            // JUCE's ARGB is BGRA in memory on this machine, its colours premultiplied by their alpha.
            auto* line = reinterpret_cast<juce::PixelARGB*>(pixels.getLinePointer(y));
            std::memcpy(line, d.converted->data[0] + (std::ptrdiff_t) y * d.converted->linesize[0], (std::size_t) pixels.width * 4);
            for (int x = 0; x < pixels.width; ++x)
                line[x].premultiply();
        }
    }
    return image;
}

} // namespace

std::optional<Size> statedSize(const void* data, std::size_t size)
{
    const auto* b = static_cast<const std::uint8_t*>(data);
    if (auto png = pngSize(b, size))
        return png;
    return jpegSize(b, size);
}

Loaded decode(const void* data, std::size_t size, const juce::String& name)
{
    Loaded result;
    if (size > (std::size_t) maxBytes)
    {
        result.refusal = tooLarge(name);
        return result;
    }
    const auto stated = statedSize(data, size);
    if (! stated || stated->width <= 0 || stated->height <= 0)
    {
        result.refusal = "The logo " + name + " is not a readable PNG or JPEG picture.";
        return result;
    }
    if (stated->width > CambrelMediaProbe::maxLogoWidth || stated->height > CambrelMediaProbe::maxLogoHeight)
    {
        result.refusal = "The logo " + name + " is " + juce::String(stated->width) + " x " + juce::String(stated->height)
                         + " pixels, larger than " + juce::String(CambrelMediaProbe::maxLogoWidth) + " x "
                         + juce::String(CambrelMediaProbe::maxLogoHeight) + ".";
        return result;
    }
    const bool png = pngSize(static_cast<const std::uint8_t*>(data), size).has_value();
    auto image = decodePicture(static_cast<const std::uint8_t*>(data), size, png, *stated);
    // What the decoder made is what the header promised, or nothing is shown.
    if (! image.isValid())
    {
        result.refusal = "The logo " + name + " is not a readable PNG or JPEG picture.";
        return result;
    }
    result.image = image;
    return result;
}

Loaded load(const juce::File& file)
{
    Loaded result;
    const int fd = platform::openRegularFileForReading(file.getFullPathName());
    if (fd < 0)
    {
        // Not fetched (yet), or something that is no file, which the preview never shows.
        if (errno != ENOENT)
            result.refusal = "The logo " + file.getFileName() + " is not a file.";
        return result;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0)
    {
        ::close(fd);
        result.refusal = "The logo " + file.getFileName() + " cannot be read.";
        return result;
    }
    if (st.st_size > maxBytes)
    {
        ::close(fd);
        result.refusal = tooLarge(file.getFileName());
        return result;
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve((std::size_t) st.st_size);
    std::uint8_t buffer[65536];
    for (;;)
    {
        const auto n = ::read(fd, buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        // A file that grew while it was read is held to the same bound.
        if ((std::int64_t) (bytes.size() + (std::size_t) n) > maxBytes)
        {
            ::close(fd);
            result.refusal = tooLarge(file.getFileName());
            return result;
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    return decode(bytes.data(), bytes.size(), file.getFileName());
}

} // namespace logoPicture
