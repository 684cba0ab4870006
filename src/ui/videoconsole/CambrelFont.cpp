/*
 * Turns the two embedded font files into two shared fonts and hands out copies of them at the
 * height asked for. Each shared font is built once, and changing a copy's height leaves it as it
 * was.
 */
#include "ui/videoconsole/CambrelFont.h"

#include "ui/kit/FallbackTypeface.h"

#include <cstddef>

// C linkage keeps these names unmangled, so that they match the assembler's labels.
extern "C" const unsigned char tessivCambrelFontRegular[];
extern "C" const unsigned char tessivCambrelFontRegularEnd[];
extern "C" const unsigned char tessivCambrelFontBold[];
extern "C" const unsigned char tessivCambrelFontBoldEnd[];

namespace {

// The built-in font, with any letter it lacks (a console's name in Chinese, say) drawn from the
// installed font that fontconfig picks for it.
juce::Typeface::Ptr embeddedTypeface(const unsigned char* begin, const unsigned char* end)
{
    // The end label stands directly behind the last byte, so the distance is the file's size.
    const auto size = (std::size_t) (end - begin);
    return new FallbackTypeface(juce::Typeface::createSystemTypefaceFor(begin, size),
                                &FallbackTypeface::installedFamilyFor, {}, FreeTypeGlyphs::ofData(begin, size));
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
