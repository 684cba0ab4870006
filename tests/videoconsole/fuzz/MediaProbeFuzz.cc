// libFuzzer target: a media file probed before it goes to the console (libavformat through our
// own descriptor), under each of the names the console takes: a video, a sound, a picture and a
// logo. The first byte picks the name, the rest is the file.
//
// Nothing may crash or trip a sanitizer in our reading of what libavformat reports, and a file
// that opens was read by one of the demuxers the console's kinds allow, whatever it claims.
#include "videoconsole/transfer/CambrelMediaProbe.h"

#include "support/FuzzScratch.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static const char* const names[] { "clip.mp4", "sound.wav", "picture.png", "picture.jpg" };
    const auto file = tessiv::fuzz::writeInput(names[data[0] & 3], data + 1, size - 1);
    const auto r = CambrelMediaProbe::Probe(file);
    if (r.opened)
    {
        static const juce::StringArray allowed { "mov,mp4,m4a,3gp,3g2,mj2", "wav", "image2", "png_pipe", "jpeg_pipe" };
        if (! allowed.contains(r.format) || r.pictures < 0 || r.pictures > 2)
            std::abort();
    }
    const auto why = CambrelMediaProbe::CheckForUpload(file, (data[0] & 4) != 0);
    // A file passed for upload is one the probe opened.
    if (why.isEmpty() && ! r.opened)
        std::abort();
    return 0;
}
