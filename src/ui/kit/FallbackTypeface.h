// A typeface that draws what its own font has, and any letter it lacks from an installed font
// that has it (a Chinese or Japanese letter in a name that a device gives, say). Without it a
// font drawn through FreeType shows its empty "missing" box for such a letter.
//
// Letters are taken one at a time, when first drawn or measured: from the own font when it has
// the letter (its outline is not the font's missing box), else from the font that
// `familyFor(letter)` names, else the box after all. The own font's spacing, kerning pairs
// included, is kept for its own letters. Message thread, like every typeface.
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <map>
#include <vector>

class FallbackTypeface : public juce::CustomTypeface
{
public:
    // The family to take `letter` from; empty when no installed font has it.
    using FamilyFor = std::function<juce::String(juce::juce_wchar letter)>;

    FallbackTypeface(juce::Typeface::Ptr own, FamilyFor familyFor);

    // The typeface a family's fonts come from, in `own`'s style where the family has it.
    static juce::Typeface::Ptr systemTypeface(const juce::String& family, const juce::String& style);

protected:
    bool loadGlyphIfPossible(juce::juce_wchar letter) override;

private:
    juce::Typeface::Ptr own;
    FamilyFor familyFor;
    juce::String missingBox;
    std::vector<juce::juce_wchar> ownLetters;
    std::map<juce::String, juce::Typeface::Ptr> others;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FallbackTypeface)
};
