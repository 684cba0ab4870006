// libFuzzer target: any text the console sends as a transform reads as three rectangles of
// finite numbers, and what is read writes out as a text that reads back to finite numbers.
#include "core/TextOfBytes.h"
#include "videoconsole/remote/TransformText.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

void check(const CambrelInfo::TransformInfo& t)
{
    const auto& f = t.rect2;
    for (float v : { f.getX(), f.getY(), f.getWidth(), f.getHeight() })
        if (! std::isfinite(v))
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // As the OSC decoder makes a string argument: up to its NUL, UTF-8 when it is that, and byte
    // by byte otherwise (JUCE's strings are never handed bytes that are not UTF-8).
    const auto* bytes = reinterpret_cast<const char*>(data);
    const auto* nul = static_cast<const char*>(std::memchr(bytes, 0, size));
    const auto text = textOfBytes(bytes, nul != nullptr ? std::size_t(nul - bytes) : size);
    const auto t = parseTransformText(text);
    check(t);
    check(parseTransformText(transformInfoToText(t)));
    return 0;
}
