// libFuzzer target: a logo fetched from the console as the show's preview reads it, from a file
// (through our own descriptor) and from bytes. Nothing may crash or trip a sanitizer, and a
// picture that is taken is one whose header stated its size within the logo's bounds, decoded to
// exactly that size; anything else is refused with a reason.
#include "videoconsole/transfer/CambrelMediaProbe.h"
#include "videoconsole/transfer/LogoPicture.h"

#include "support/FuzzScratch.h"

#include <cstdlib>

namespace {

void check(const logoPicture::Loaded& loaded, const std::uint8_t* data, std::size_t size)
{
    if (! loaded.image.isValid())
    {
        if (loaded.refusal.isEmpty())
            std::abort(); // a file that is there is taken or refused
        return;
    }
    const auto stated = logoPicture::statedSize(data, size);
    if (! stated || loaded.refusal.isNotEmpty() || loaded.image.getWidth() != stated->width
        || loaded.image.getHeight() != stated->height || stated->width > CambrelMediaProbe::maxLogoWidth
        || stated->height > CambrelMediaProbe::maxLogoHeight)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    check(logoPicture::decode(data, size, "logo"), data, size);
    const auto file = tessiv::fuzz::writeInput("logo.png", data, size);
    check(logoPicture::load(file), data, size);
    return 0;
}
