/*
 * Opens a media file through libavformat and condenses it into a Result of stream kinds, format
 * and codec names, size and a picture count. Probe ties the C callbacks readFromDescriptor and
 * seekInDescriptor to a descriptor held by an Input, whose destructor releases everything on
 * whichever return is taken. CheckForUpload sits on top: it picks the expected kind from the
 * extension, calls Probe and turns a mismatch into a text for the user.
 */
#include "videoconsole/transfer/CambrelMediaProbe.h"

#include "platform/RegularFiles.h"
#include "videoconsole/transfer/CambrelSFTPClient.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
#include <libavutil/dict.h>
#include <libavutil/log.h>
}

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Demuxer names as libavformat spells them. The first six are the names of one demuxer, whose full
// name Probe compares with below, so a kind added here may need its own case there and in
// CheckForUpload.
const char* const allowedFormats = "mov,mp4,m4a,3gp,3g2,mj2,wav,image2,png_pipe,jpeg_pipe";

CambrelMediaProbe::StreamKind kindOf(AVMediaType t)
{
    switch (t)
    {
    case AVMEDIA_TYPE_VIDEO:
        return CambrelMediaProbe::StreamKind::video;
    case AVMEDIA_TYPE_AUDIO:
        return CambrelMediaProbe::StreamKind::audio;
    case AVMEDIA_TYPE_SUBTITLE:
        return CambrelMediaProbe::StreamKind::subtitle;
    case AVMEDIA_TYPE_DATA:
        return CambrelMediaProbe::StreamKind::data;
    case AVMEDIA_TYPE_ATTACHMENT:
        return CambrelMediaProbe::StreamKind::attachment;
    default:
        return CambrelMediaProbe::StreamKind::other;
    }
}

// libavformat reads the file through a descriptor we opened: a regular file only, so that a
// FIFO named like a video cannot hold the caller (the message thread, for a show's import).
int readFromDescriptor(void* opaque, std::uint8_t* buffer, int size)
{
    const int fd = *static_cast<int*>(opaque);
    for (;;)
    {
        const auto n = ::read(fd, buffer, (size_t) size);
        if (n > 0)
            return (int) n;
        if (n == 0)
            return AVERROR_EOF;
        if (errno != EINTR)
            return AVERROR(errno);
    }
}

std::int64_t seekInDescriptor(void* opaque, std::int64_t offset, int whence)
{
    const int fd = *static_cast<int*>(opaque);
    // AVSEEK_SIZE asks for the file's size and must leave the position where it is, so fstat
    // answers it.
    if (whence == AVSEEK_SIZE)
    {
        struct stat st {};
        return ::fstat(fd, &st) == 0 ? (std::int64_t) st.st_size : AVERROR(errno);
    }
    // AVSEEK_FORCE is a libavformat flag that lseek does not know, so it is taken out and the
    // plain SEEK_ value remains.
    const auto at = ::lseek(fd, (off_t) offset, whence & ~AVSEEK_FORCE);
    return at < 0 ? AVERROR(errno) : (std::int64_t) at;
}

// Owns what Probe opens. The order of release matters: the context goes first while its io still
// exists, then the io's buffer and the io, then the descriptor they read from.
// avformat_close_input leaves a caller's own io alone, and the buffer is freed through io because
// libavformat may have replaced the one it was given.
struct Input
{
    int fd = -1;
    AVIOContext* io = nullptr;
    AVFormatContext* context = nullptr;
    ~Input()
    {
        if (context != nullptr)
            avformat_close_input(&context);
        if (io != nullptr)
        {
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

int CambrelMediaProbe::Result::count(StreamKind k) const
{
    return (int) std::count(streams.begin(), streams.end(), k);
}

const char* CambrelMediaProbe::Name(StreamKind k)
{
    switch (k)
    {
    case StreamKind::video:
        return "video";
    case StreamKind::audio:
        return "audio";
    case StreamKind::subtitle:
        return "subtitle";
    case StreamKind::data:
        return "data";
    case StreamKind::attachment:
        return "attachment";
    case StreamKind::other:
        break;
    }
    return "other";
}

CambrelMediaProbe::Result CambrelMediaProbe::Probe(const juce::File& file)
{
    static std::once_flag quiet;
    std::call_once(quiet, [] {
        av_log_set_level(AV_LOG_QUIET);
        // A demuxer takes some sizes as the file states them: a 101-byte WAV whose "INFO" entry
        // claims 2 GB had libavformat ask for all of it. No block the probe or the preview needs
        // comes near this limit (the process's libav* share it).
        av_max_alloc(256u << 20);
    });

    Result r;
    Input in;
    in.fd = platform::openRegularFileForReading(file.getFullPathName());
    if (in.fd < 0)
        return r;
    constexpr int ioBufferBytes = 32768;
    auto* buffer = static_cast<unsigned char*>(av_malloc(ioBufferBytes));
    if (buffer == nullptr)
        return r;
    // The callbacks get a pointer to in.fd, so `in` has to stay in place while io is used. The 0
    // makes the context read-only.
    in.io = avio_alloc_context(buffer, ioBufferBytes, 0, &in.fd, readFromDescriptor, nullptr, seekInDescriptor);
    if (in.io == nullptr)
    {
        av_free(buffer);
        return r;
    }
    in.context = avformat_alloc_context();
    if (in.context == nullptr)
        return r;
    in.context->pb = in.io;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist", allowedFormats, 0);
    // The path names the input (the picture demuxer goes by its extension); nothing opens it.
    const int opened = avformat_open_input(&in.context, file.getFullPathName().toRawUTF8(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0)
    {
        // A failed avformat_open_input has already freed the context, so Input must not close it
        // again.
        in.context = nullptr;
        return r;
    }
    if (avformat_find_stream_info(in.context, nullptr) < 0)
        return r;
    r.opened = true;
    r.format = in.context->iformat != nullptr ? in.context->iformat->name : "";

    int firstVideo = -1;
    for (unsigned k = 0; k < in.context->nb_streams; ++k)
    {
        const auto* par = in.context->streams[k]->codecpar;
        r.streams.push_back(kindOf(par->codec_type));
        if (par->codec_type == AVMEDIA_TYPE_VIDEO && firstVideo < 0)
            firstVideo = (int) k;
    }
    // A sound file has no video stream, so its stream 0 is described; with no streams at all the
    // codec stays empty.
    const int described = firstVideo >= 0 ? firstVideo : (in.context->nb_streams > 0 ? 0 : -1);
    if (described >= 0)
        r.codec = avcodec_get_name(in.context->streams[described]->codecpar->codec_id);
    if (firstVideo >= 0)
    {
        const auto* par = in.context->streams[firstVideo]->codecpar;
        r.width = par->width;
        r.height = par->height;
        // Pictures hold one frame: count packets up to two.
        if (r.format != "mov,mp4,m4a,3gp,3g2,mj2")
        {
            AVPacket* packet = av_packet_alloc();
            // Two packets are enough to tell one picture from several, so a long file is not read
            // to its end. Packets of other streams are not counted but have to be released all the
            // same.
            while (packet != nullptr && r.pictures < 2 && av_read_frame(in.context, packet) >= 0)
            {
                if (packet->stream_index == firstVideo)
                    ++r.pictures;
                av_packet_unref(packet);
            }
            av_packet_free(&packet);
        }
    }
    return r;
}

juce::String CambrelMediaProbe::CheckForUpload(const juce::File& file, bool asLogo)
{
    const auto extension = file.getFileExtension();
    const bool video = CambrelSFTPClient::IsVideoFile(extension);
    const bool audio = CambrelSFTPClient::IsAudioFile(extension);
    const bool image = CambrelSFTPClient::IsImageFile(extension);
    const auto name = file.getFileName();
    // Comes before the test for unknown extensions, which would let a logo named "logo.gif" pass
    // unopened.
    if (asLogo && ! image)
        return name + " is not a PNG or JPEG picture.";
    if (! video && ! audio && ! image)
        return {};
    if (! file.existsAsFile())
        return name + " does not exist.";

    const auto r = Probe(file);
    if (video)
    {
        if (! r.opened || ! r.format.contains("mp4") || r.count(StreamKind::video) == 0)
            return name + " is not a readable MP4 video.";
        return {};
    }
    if (audio)
    {
        if (! r.opened || r.format != "wav" || r.count(StreamKind::audio) == 0 || r.count(StreamKind::video) != 0)
            return name + " is not a readable WAV sound file.";
        return {};
    }
    const bool png = extension.equalsIgnoreCase(".png");
    // The codec decides, not the extension: a PNG renamed to "photo.jpg" gives codec "png" where
    // "mjpeg" is wanted and is refused.
    const bool codecMatches = png ? r.codec == "png" : r.codec == "mjpeg";
    if (! r.opened || r.streams.size() != 1 || r.count(StreamKind::video) != 1 || ! codecMatches || r.width <= 0
        || r.height <= 0)
        return name + (png ? " is not a readable PNG picture." : " is not a readable JPEG picture.");
    if (r.pictures != 1)
        return name + " holds more than one picture.";
    // 1920 pixels pass and 1921 do not; the width is reported first when both are too large.
    if (asLogo && r.width > maxLogoWidth)
        return "Width bigger than " + juce::String(maxLogoWidth) + " pixels";
    if (asLogo && r.height > maxLogoHeight)
        return "Height bigger than " + juce::String(maxLogoHeight) + " pixels";
    return {};
}
