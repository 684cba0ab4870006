#include "ui/kit/FallbackTypeface.h"

namespace {

// A letter of Unicode's last private-use plane, which no font of ours has: its outline is the
// font's missing box.
constexpr juce::juce_wchar noSuchLetter = 0x10FFFD;

juce::String outlineOf(juce::Typeface& typeface, juce::juce_wchar letter)
{
    juce::Path p;
    typeface.getOutlineForGlyph((int) letter, p);
    return p.toString();
}

float advanceOf(juce::Typeface& typeface, juce::juce_wchar letter)
{
    return typeface.getStringWidth(juce::String::charToString(letter));
}

} // namespace

FallbackTypeface::FallbackTypeface(juce::Typeface::Ptr ownTypeface, FamilyFor family)
    : own(std::move(ownTypeface)), familyFor(std::move(family))
{
    setCharacteristics(own->getName(), own->getStyle(), own->getAscent(), L' ');
    missingBox = outlineOf(*own, noSuchLetter);
}

juce::Typeface::Ptr FallbackTypeface::systemTypeface(const juce::String& family, const juce::String& style)
{
    for (const auto& s : { style, juce::String("Regular") })
        if (juce::Font::findAllTypefaceStyles(family).contains(s))
            return juce::Typeface::createSystemTypefaceFor(juce::Font(family, s, 10.0f));
    return {};
}

bool FallbackTypeface::loadGlyphIfPossible(juce::juce_wchar letter)
{
    juce::Path outline;
    own->getOutlineForGlyph((int) letter, outline);
    const bool lacked = ! outline.isEmpty() && outline.toString() == missingBox && letter != noSuchLetter;
    if (lacked && familyFor)
    {
        const auto family = familyFor(letter);
        if (family.isNotEmpty() && family != own->getName())
        {
            auto found = others.find(family);
            if (found == others.end())
                found = others.emplace(family, systemTypeface(family, own->getStyle())).first;
            if (auto other = found->second)
            {
                juce::Path theirs;
                if (other->getOutlineForGlyph((int) letter, theirs) && ! theirs.isEmpty()
                    && theirs.toString() != outlineOf(*other, noSuchLetter))
                {
                    addGlyph(letter, theirs, advanceOf(*other, letter));
                    return true;
                }
            }
        }
    }

    addGlyph(letter, outline, advanceOf(*own, letter));
    // The own font's kerning with the letters taken so far, both ways.
    for (const auto other : ownLetters)
    {
        const auto pair = [&](juce::juce_wchar a, juce::juce_wchar b)
        {
            juce::String text;
            text << juce::String::charToString(a) << juce::String::charToString(b);
            const float extra = own->getStringWidth(text) - advanceOf(*own, a) - advanceOf(*own, b);
            if (extra != 0.0f)
                addKerningPair(a, b, extra);
        };
        pair(letter, other);
        pair(other, letter);
    }
    if (! lacked)
        ownLetters.push_back(letter);
    return true;
}
