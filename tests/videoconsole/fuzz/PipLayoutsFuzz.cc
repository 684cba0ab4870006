// libFuzzer target: the console's answer to the PiP layouts request, read into groups and icons,
// and the default picture-in-picture layer taken from it.
//
// Nothing may crash or trip a sanitizer (a float made an int out of its range included), every
// icon is one SVG document, and a default layer taken from the text lies on the output frame.
#include "core/TextOfBytes.h"
#include "videoconsole/CambrelLayouts.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // (As the console's link hands a text over.)
    const auto text = textOfBytes(data, size);
    const auto groups = CambrelLayouts::parse(text);
    for (const auto& group : groups)
        for (const auto& layout : group.layouts)
            if (! layout.icon.startsWith("<svg ") || ! layout.icon.endsWith("</svg>\r\n")
                || layout.icon.contains("nan") || layout.icon.contains("inf"))
                std::abort();
    if (const auto layer = CambrelLayouts::defaultLayer(groups))
    {
        if (! (layer->scale > 0.0f && layer->scale <= 1.0f) || layer->left < 0 || layer->left >= 1920
            || layer->top < 0 || layer->top >= 1080)
            std::abort();
        // As the remote control sizes the layer.
        if ((int) (1920.0f * layer->scale) > 1920 || (int) (1080.0f * layer->scale) > 1080)
            std::abort();
    }
    return 0;
}
