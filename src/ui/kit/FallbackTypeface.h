// A typeface that draws what its own font has, and any letter it lacks from an installed font
// that has it (a Chinese or Japanese letter in a name that a device gives, say). Without it a
// font drawn through FreeType shows its empty "missing" box for such a letter.
//
// Letters are taken one at a time, when first drawn or measured: from the own font when it has
// the letter (its outline is not the font's missing box), else from the font that
// `familyFor(letter)` names (in `otherStyle` where that family has it, else its most regular style),
// else the box after all; a default-ignorable mark that no font has (a variation selector, an
// emoji sequence's joiner) is drawn as nothing, as Unicode has it, not as a box. The own font's spacing, kerning pairs included, is kept for its own
// letters. Where the own font's face is given (`ownFace`, the same font read with FreeType), its
// letters and kerning come from there, one pair at a time, instead of through the own typeface,
// which would walk the whole font for every letter it loads. Message thread, like every typeface.
//
// `forFont` gives the application's system typefaces this way: one per family and style for the
// program's life, so that a lookup after JUCE's small typeface cache dropped one costs a map
// look-up, not a font file's parse and every letter's outline again.
#pragma once

#include <juce_graphics/juce_graphics.h>

#include "ui/kit/FreeTypeGlyphs.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

class FallbackTypeface : public juce::CustomTypeface
{
public:
    // The family to take `letter` from; empty when no installed font has it.
    using FamilyFor = std::function<juce::String(juce::juce_wchar letter)>;

    FallbackTypeface(juce::Typeface::Ptr own, FamilyFor familyFor, juce::String otherStyle = {},
                     std::unique_ptr<FreeTypeGlyphs> ownFace = nullptr);

    // The typeface a family's fonts come from, in `style` where the family has it, else its most
    // regular style.
    static juce::Typeface::Ptr systemTypeface(const juce::String& family, const juce::String& style);

    // The installed family that fontconfig draws `letter` with; empty when none has it. The
    // fonts are asked once, on first use, for the whole program.
    static juce::String installedFamilyFor(juce::juce_wchar letter);

    // The installed face of exactly this family and style, read with FreeType; null when
    // fontconfig has no single file for it.
    static std::unique_ptr<FreeTypeGlyphs> installedFace(const juce::String& family, const juce::String& style);

    // The typeface for `font`'s family and style: what `make` gives for it, drawing what it lacks
    // from the installed fonts in `otherStyle` (the font's own style when empty). Made on the
    // first call for a family and style and kept. A typeface without a font behind it (a family
    // that is not installed: JUCE then draws every letter from its fallback font) is kept as it is.
    using Make = std::function<juce::Typeface::Ptr(const juce::Font&)>;
    static juce::Typeface::Ptr forFont(const juce::Font& font, const juce::String& otherStyle, const Make& make);

protected:
    bool loadGlyphIfPossible(juce::juce_wchar letter) override;

private:
    // The own font's outline and advance of a letter; false when it has no outline for it.
    bool ownGlyph(juce::juce_wchar letter, juce::Path& outline, float& advance);
    // The width the own font gives `a` followed by `b`, beyond the two letters' advances.
    float ownKerning(juce::juce_wchar a, juce::juce_wchar b);

    juce::Typeface::Ptr own;
    std::unique_ptr<FreeTypeGlyphs> ownFace;
    std::map<juce::juce_wchar, float> ownAdvances;
    FamilyFor familyFor;
    juce::String otherStyle;
    juce::Path missingBox;
    std::vector<juce::juce_wchar> ownLetters;
    std::map<juce::String, juce::Typeface::Ptr> others;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FallbackTypeface)
};
