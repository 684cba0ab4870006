// One font face read with FreeType, for a typeface that takes its letters one at a time.
//
// Outlines and advances are in units of the font's height (ascent plus descent), y downwards,
// as JUCE's own FreeType typefaces give them, so that a letter drawn from here looks as it does
// there. Kerning is asked for the one pair wanted: JUCE's typeface walks every letter of the
// font for each letter it loads, which for a font of 65,000 letters is most of a window's first
// build. The face's data (a file, or a block the caller keeps alive) is read only here.
// Message thread, like every typeface.
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>

class FreeTypeGlyphs
{
public:
    // The face at `index` in a font file, or null when FreeType cannot read it.
    static std::unique_ptr<FreeTypeGlyphs> ofFile(const juce::File& file, int index);
    // The first face of a font held in memory, which must outlive the result; null as above.
    static std::unique_ptr<FreeTypeGlyphs> ofData(const void* data, std::size_t size);
    ~FreeTypeGlyphs();

    juce::String familyName() const;
    juce::String styleName() const;

    // The letter's outline and advance; false when the face cannot give it as an outline (it
    // then keeps no outline of its own for the letter).
    bool glyph(juce::juce_wchar letter, juce::Path& outline, float& advance) const;
    // The kerning of `first` followed by `second`; 0 where the face has none.
    float kerning(juce::juce_wchar first, juce::juce_wchar second) const;

private:
    struct Face;
    explicit FreeTypeGlyphs(std::unique_ptr<Face> f);
    std::unique_ptr<Face> face;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FreeTypeGlyphs)
};
