// The live preview's decoder: compressed packets of the console's video stream in, pictures as
// the preview's one-picture slot holds them out. The streaming thread feeds it what it reads off
// the console's stream; it knows nothing of where the packets come from, so that a captured
// stream can be fed to it as well.
//
// Pictures come out 8-bit planar 4:2:0: the decoder's own picture (a new reference to it) when it
// is that, limited or full range; any other format (4:2:2, 4:4:4, more than 8 bits, grey)
// converted by libswscale to limited-range 4:2:0. A damaged packet (data lost on the way) costs
// its pictures, not the stream: the decoder picks up again at the next one it can read. One
// thread at a time.
#pragma once

#include <functional>

struct AVCodecContext;
struct AVCodecParameters;
struct AVFrame;
struct AVPacket;
struct SwsContext;

class PreviewDecoder
{
public:
    PreviewDecoder();
    ~PreviewDecoder();

    // Opens a decoder for the stream's codec; false (and nothing open) when there is none for it
    // or it cannot be set up. Opening again closes the decoder before.
    bool Open(const AVCodecParameters& stream);
    bool IsOpen() const { return decoder != nullptr; }
    void Close();

    // A picture and its range: the receiver owns the picture (av_frame_free).
    using PictureSink = std::function<void(AVFrame* picture, bool fullRange)>;

    // Decodes one packet and hands every picture it completes to `sink`, in order. False when the
    // stream cannot go on: the decoder refused the packet for another reason than damaged data, or
    // a picture could not be converted. Not open: false.
    bool Decode(const AVPacket& packet, const PictureSink& sink);

    // Pictures the decoder marked as damaged or concealed, since this decoder was made.
    int damagedPictures() const { return damaged; }

private:
    // The decoded picture as the slot holds it; null when it cannot be converted.
    AVFrame* SlotPicture(const AVFrame& decoded, bool& fullRange);

    AVCodecContext* decoder = nullptr;
    AVFrame* decodeFrame = nullptr;
    SwsContext* scaler = nullptr;
    int damaged = 0;

    PreviewDecoder(const PreviewDecoder&) = delete;
    PreviewDecoder& operator=(const PreviewDecoder&) = delete;
};
