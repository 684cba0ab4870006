#include "videoconsole/preview/PreviewDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

PreviewDecoder::PreviewDecoder() : decodeFrame(av_frame_alloc())
{
}

PreviewDecoder::~PreviewDecoder()
{
    Close();
    av_frame_free(&decodeFrame);
    sws_freeContext(scaler);
}

bool PreviewDecoder::Open(const AVCodecParameters& stream)
{
    Close();
    const AVCodec* codec = avcodec_find_decoder(stream.codec_id);
    if (codec == nullptr)
        return false;
    decoder = avcodec_alloc_context3(codec);
    if (decoder != nullptr
        && (avcodec_parameters_to_context(decoder, &stream) < 0 || avcodec_open2(decoder, codec, nullptr) != 0))
        avcodec_free_context(&decoder);
    return decoder != nullptr;
}

void PreviewDecoder::Close()
{
    avcodec_free_context(&decoder);
}

AVFrame* PreviewDecoder::SlotPicture(const AVFrame& decoded, bool& range)
{
    const auto format = (AVPixelFormat) decoded.format;
    if (format == AV_PIX_FMT_YUV420P || format == AV_PIX_FMT_YUVJ420P)
    {
        range = format == AV_PIX_FMT_YUVJ420P || decoded.color_range == AVCOL_RANGE_JPEG;
        return av_frame_clone(&decoded);
    }
    scaler = sws_getCachedContext(scaler, decoded.width, decoded.height, format, decoded.width, decoded.height,
                                  AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (scaler == nullptr)
        return nullptr;
    AVFrame* converted = av_frame_alloc();
    if (converted == nullptr)
        return nullptr;
    converted->format = AV_PIX_FMT_YUV420P;
    converted->width = decoded.width;
    converted->height = decoded.height;
    if (av_frame_get_buffer(converted, 0) < 0
        || sws_scale(scaler, decoded.data, decoded.linesize, 0, decoded.height, converted->data, converted->linesize)
               != decoded.height)
    {
        av_frame_free(&converted);
        return nullptr;
    }
    range = false;
    return converted;
}

bool PreviewDecoder::Decode(const AVPacket& packet, const PictureSink& sink)
{
    if (decoder == nullptr)
        return false;
    const int sent = avcodec_send_packet(decoder, &packet);
    if (sent < 0 && sent != AVERROR_INVALIDDATA)
        return false;
    while (avcodec_receive_frame(decoder, decodeFrame) == 0)
    {
        if (decodeFrame->decode_error_flags != 0 || (decodeFrame->flags & AV_FRAME_FLAG_CORRUPT) != 0)
            ++damaged;
        bool range = false;
        AVFrame* picture = SlotPicture(*decodeFrame, range);
        av_frame_unref(decodeFrame);
        if (picture == nullptr)
            return false;
        sink(picture, range);
    }
    return true;
}
