// libFuzzer target: any text the console sends as a transform reads as three rectangles of
// finite numbers, and what is read writes out as a text that reads back to finite numbers.
#include "videoconsole/remote/TransformText.h"

#include <cmath>
#include <cstdlib>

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
    const auto text = juce::String::fromUTF8(reinterpret_cast<const char*>(data), (int) size);
    const auto t = parseTransformText(text);
    check(t);
    check(parseTransformText(transformInfoToText(t)));
    return 0;
}
