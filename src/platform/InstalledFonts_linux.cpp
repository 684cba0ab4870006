#include "platform/InstalledFonts.h"

#include <juce_graphics/juce_graphics.h>

#include <fontconfig/fontconfig.h>

namespace platform {

namespace {

class SystemFonts final : public InstalledFonts
{
public:
    juce::StringArray familyNames() override { return juce::Font::findAllTypefaceNames(); }

    juce::String familyFor(juce::juce_wchar letter) override
    {
        // The best match for a sans-serif font that has the letter; a match without it (fontconfig
        // always answers) is no answer.
        juce::String family;
        FcPattern* pattern = FcPatternCreate();
        FcCharSet* letters = FcCharSetCreate();
        if (pattern != nullptr && letters != nullptr && FcCharSetAddChar(letters, (FcChar32) letter)
            && FcPatternAddCharSet(pattern, FC_CHARSET, letters)
            && FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"))
            && FcConfigSubstitute(nullptr, pattern, FcMatchPattern))
        {
            FcDefaultSubstitute(pattern);
            FcResult result = FcResultNoMatch;
            if (FcPattern* match = FcFontMatch(nullptr, pattern, &result))
            {
                FcCharSet* has = nullptr;
                FcChar8* name = nullptr;
                if (FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch && FcCharSetHasChar(has, (FcChar32) letter)
                    && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch)
                    family = juce::String::fromUTF8(reinterpret_cast<const char*>(name));
                FcPatternDestroy(match);
            }
        }
        if (letters != nullptr)
            FcCharSetDestroy(letters);
        if (pattern != nullptr)
            FcPatternDestroy(pattern);
        return family;
    }
};

} // namespace

std::unique_ptr<InstalledFonts> makeSystemFonts()
{
    return std::make_unique<SystemFonts>();
}

} // namespace platform
