#include "ui/videoconsole/CambrelFont.h"

#include <cstddef>

extern "C" const unsigned char tessivCambrelFontRegular[];
extern "C" const unsigned char tessivCambrelFontRegularEnd[];
extern "C" const unsigned char tessivCambrelFontBold[];
extern "C" const unsigned char tessivCambrelFontBoldEnd[];

namespace {

juce::Typeface::Ptr embeddedTypeface(const unsigned char* begin, const unsigned char* end)
{
    return juce::Typeface::createSystemTypefaceFor(begin, (std::size_t) (end - begin));
}

const juce::Font& regularFont()
{
    static const juce::Font font(embeddedTypeface(tessivCambrelFontRegular, tessivCambrelFontRegularEnd));
    return font;
}

const juce::Font& boldFont()
{
    static const juce::Font font(embeddedTypeface(tessivCambrelFontBold, tessivCambrelFontBoldEnd));
    return font;
}

} // namespace

juce::Font makeCambrelFont(float height)
{
    return regularFont().withHeight(height);
}

juce::Font cambrelFontWithHeight(float height)
{
    juce::Font f(regularFont());
    f.setHeight(height);
    return f;
}

juce::Font makeCambrelBoldFont(float height)
{
    return boldFont().withHeight(height);
}
