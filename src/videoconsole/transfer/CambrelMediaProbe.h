// What a media file holds, as libavformat reads it, and whether it may go to the console.
//
// Only local regular files are opened, through a descriptor of ours (a FIFO named like media is
// never opened, so nothing waits for its writer), and only by the demuxers of the kinds the
// console takes (MP4/MOV, WAV, PNG and JPEG pictures), so a file whose contents point
// elsewhere (a playlist, a concatenation list) is never followed. FFmpeg's own log is silenced.
#pragma once

#include <juce_core/juce_core.h>

#include <vector>

class CambrelMediaProbe
{
public:
    enum class StreamKind
    {
        video,
        audio,
        subtitle,
        data,
        attachment,
        other
    };

    struct Result
    {
        bool opened = false;
        juce::String format;      // the demuxer's name, "mov,mp4,m4a,3gp,3g2,mj2", "wav", "png_pipe" ...
        juce::String codec;       // the first video stream's codec ("h264", "png", "mjpeg"), else the first stream's
        std::vector<StreamKind> streams;
        int width = 0;            // of the first video stream
        int height = 0;
        int pictures = 0;         // packets of the first video stream, counted up to 2 for pictures
        int count(StreamKind k) const;
    };

    static constexpr int maxLogoWidth = 1920;
    static constexpr int maxLogoHeight = 1080;

    static Result Probe(const juce::File& file);

    // Why `file` may not be uploaded as what its extension says (".mp4" a video, ".wav" sound,
    // ".png", ".jpg" or ".jpeg" one picture; a logo also at most 1920 x 1080), or an empty
    // text when it may. Files of other extensions are no media and pass unopened.
    static juce::String CheckForUpload(const juce::File& file, bool asLogo = false);

    static const char* Name(StreamKind k);
};
