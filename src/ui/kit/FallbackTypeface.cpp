#include "ui/kit/FallbackTypeface.h"

#include "platform/InstalledFonts.h"

#include <memory>
#include <mutex>
#include <utility>

namespace {

// A letter of Unicode's last private-use plane, which no font of ours has: its outline is the
// font's missing box.
constexpr juce::juce_wchar noSuchLetter = 0x10FFFD;

juce::Path outlineOf(juce::Typeface& typeface, juce::juce_wchar letter)
{
    juce::Path p;
    typeface.getOutlineForGlyph((int) letter, p);
    return p;
}

float advanceOf(juce::Typeface& typeface, juce::juce_wchar letter)
{
    return typeface.getStringWidth(juce::String::charToString(letter));
}

// Unicode's default-ignorable code points (DerivedCoreProperties): marks that shape or join the
// letters around them and are never drawn themselves where a font has no glyph for them: the
// variation selectors after an emoji (U+FE0F), the joiners of an emoji sequence (U+200D), the
// direction marks, the byte order mark.
bool isDefaultIgnorable(juce::juce_wchar c)
{
    return c == 0x00AD || c == 0x034F || c == 0x061C || c == 0x115F || c == 0x1160 || c == 0x17B4 || c == 0x17B5
           || (c >= 0x180B && c <= 0x180F) || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E)
           || (c >= 0x2060 && c <= 0x206F) || c == 0x3164 || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF
           || c == 0xFFA0 || (c >= 0xFFF0 && c <= 0xFFF8) || (c >= 0x1BCA0 && c <= 0x1BCA3)
           || (c >= 0x1D173 && c <= 0x1D17A) || (c >= 0xE0000 && c <= 0xE0FFF);
}

} // namespace

FallbackTypeface::FallbackTypeface(juce::Typeface::Ptr ownTypeface, FamilyFor family, juce::String style,
                                   std::unique_ptr<FreeTypeGlyphs> face)
    : own(std::move(ownTypeface)), ownFace(std::move(face)), familyFor(std::move(family)), otherStyle(std::move(style))
{
    if (otherStyle.isEmpty())
        otherStyle = own->getStyle();
    setCharacteristics(own->getName(), own->getStyle(), own->getAscent(), L' ');
    missingBox = outlineOf(*own, noSuchLetter);
    // The face is used only when it is the own typeface's font: the same names and the same
    // missing box.
    if (ownFace != nullptr)
    {
        juce::Path box;
        float advance = 0;
        if (ownFace->familyName() != own->getName() || ownFace->styleName() != own->getStyle()
            || ! ownFace->glyph(noSuchLetter, box, advance) || box != missingBox)
            ownFace.reset();
    }
}

std::unique_ptr<FreeTypeGlyphs> FallbackTypeface::installedFace(const juce::String& family, const juce::String& style)
{
    static const std::shared_ptr<platform::InstalledFonts> installed = platform::makeSystemFonts();
    const auto where = installed->fileOf(family, style);
    return where.file.existsAsFile() ? FreeTypeGlyphs::ofFile(where.file, where.index) : nullptr;
}

bool FallbackTypeface::ownGlyph(juce::juce_wchar letter, juce::Path& outline, float& advance)
{
    if (ownFace != nullptr && ownFace->glyph(letter, outline, advance))
    {
        ownAdvances[letter] = advance;
        return true;
    }
    own->getOutlineForGlyph((int) letter, outline);
    advance = advanceOf(*own, letter);
    return false;
}

float FallbackTypeface::ownKerning(juce::juce_wchar a, juce::juce_wchar b)
{
    const auto wa = ownAdvances.find(a), wb = ownAdvances.find(b);
    if (ownFace != nullptr && wa != ownAdvances.end() && wb != ownAdvances.end())
    {
        // As the own typeface measures the pair: the first letter's advance with the pair's
        // kerning, then the second's, less the two advances.
        const float k = ownFace->kerning(a, b);
        float x = 0;
        x += k != 0.0f ? wa->second + k : wa->second;
        x += wb->second;
        return x - wa->second - wb->second;
    }
    juce::String text;
    text << juce::String::charToString(a) << juce::String::charToString(b);
    return own->getStringWidth(text) - advanceOf(*own, a) - advanceOf(*own, b);
}

juce::Typeface::Ptr FallbackTypeface::systemTypeface(const juce::String& family, const juce::String& style)
{
    // A family's regular face is not always called "Regular" ("Book", "Roman"): JUCE lists the
    // most regular style first.
    const auto styles = juce::Font::findAllTypefaceStyles(family);
    if (styles.isEmpty())
        return {};
    return juce::Typeface::createSystemTypefaceFor(juce::Font(family, styles.contains(style) ? style : styles[0], 10.0f));
}

juce::String FallbackTypeface::installedFamilyFor(juce::juce_wchar letter)
{
    static const std::shared_ptr<platform::InstalledFonts> installed = platform::makeSystemFonts();
    return installed->familyFor(letter);
}

juce::Typeface::Ptr FallbackTypeface::forFont(const juce::Font& font, const juce::String& otherStyle, const Make& make)
{
    static std::mutex lock;
    static std::map<std::pair<juce::String, juce::String>, juce::Typeface::Ptr> made;
    const std::lock_guard<std::mutex> l(lock);
    auto& typeface = made[{ font.getTypefaceName(), font.getTypefaceStyle() }];
    if (typeface == nullptr)
    {
        auto own = make(font);
        if (own == nullptr || own->getName().isEmpty() || dynamic_cast<FallbackTypeface*>(own.get()) != nullptr)
            typeface = own;
        else
            typeface = new FallbackTypeface(own, &installedFamilyFor, otherStyle,
                                            installedFace(own->getName(), own->getStyle()));
    }
    return typeface;
}

bool FallbackTypeface::loadGlyphIfPossible(juce::juce_wchar letter)
{
    juce::Path outline;
    float advance = 0;
    ownGlyph(letter, outline, advance);
    const bool lacked = ! outline.isEmpty() && outline == missingBox && letter != noSuchLetter;
    if (lacked && familyFor)
    {
        const auto family = familyFor(letter);
        if (family.isNotEmpty() && family != own->getName())
        {
            auto found = others.find(family);
            if (found == others.end())
                found = others.emplace(family, systemTypeface(family, otherStyle)).first;
            if (auto other = found->second)
            {
                // A letter the other font draws as nothing (a joiner, a variation selector) is
                // its own; only that font's missing box is not.
                juce::Path theirs;
                if (other->getOutlineForGlyph((int) letter, theirs) && theirs != outlineOf(*other, noSuchLetter))
                {
                    addGlyph(letter, theirs, advanceOf(*other, letter));
                    return true;
                }
            }
        }
    }
    if (lacked && isDefaultIgnorable(letter))
    {
        addGlyph(letter, {}, 0.0f);
        return true;
    }

    addGlyph(letter, outline, advance);
    // The own font's kerning with the letters taken so far, both ways.
    for (const auto other : ownLetters)
    {
        const auto pair = [&](juce::juce_wchar a, juce::juce_wchar b)
        {
            const float extra = ownKerning(a, b);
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
