/*
 * Checks that a language code and a weight pick the expected font family, both as a plain name and
 * through a font made under the global appFontLanguage, and that those families load.
 */
#include "ui/kit/Fonts.h"

#include <gtest/gtest.h>

namespace {

// Sets appFontLanguage for one test and puts it back.
struct ScopedFontLanguage
{
    // The old code is saved before the body overwrites it, and comes back even when a failed
    // ASSERT leaves the test early.
    explicit ScopedFontLanguage(const juce::String& code) : saved(appFontLanguage) { appFontLanguage = code; }
    ~ScopedFontLanguage() { appFontLanguage = saved; }
    juce::String saved;
};

TEST(Fonts, TheLanguageChoosesTheFamilyAndTheWeightItsSuffix)
{
    struct Case
    {
        const char* language;
        int weight;
        const char* family;
    };
    // The match is case-sensitive: "hi" gives the Hindi family, but "HI" falls to the CJK one, as
    // the empty code does.
    const Case cases[] = {
        { "hi", 0, "QUOR Noto Sans Hindi R" },   { "hi", 1, "QUOR Noto Sans Hindi B" },
        { "HI", 0, "QUOR Noto Sans CJK SC R" },  { "en", 0, "QUOR Noto Sans CJK SC R" },
        { "en", 1, "QUOR Noto Sans CJK SC B" },  { "zh", 1, "QUOR Noto Sans CJK SC B" },
        { "", 0, "QUOR Noto Sans CJK SC R" },    { "", 1, "QUOR Noto Sans CJK SC B" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(appFontFamilyName(c.weight, c.language), c.family) << c.language << " " << c.weight;

        ScopedFontLanguage language(c.language);
        const auto font = makeAppFont(c.weight, 1.0f);
        EXPECT_EQ(font.getTypefaceName(), c.family);
        // Weight 1 still reads "Regular", because the family name carries the weight.
        EXPECT_EQ(font.getTypefaceStyle(), "Regular");
        EXPECT_FLOAT_EQ(font.getHeight(), 1.0f);
    }
}

TEST(Fonts, TheApplicationFamiliesAreInstalledAndLoad)
{
    const auto installed = juce::Font::findAllTypefaceNames();
    for (const auto* language : { "hi", "" })
        for (int weight : { 0, 1 })
        {
            const auto family = appFontFamilyName(weight, language);
            EXPECT_TRUE(installed.contains(family)) << family << " (the build makes it in build/share/fonts/tessiv)";

            ScopedFontLanguage scoped(language);
            auto typeface = makeAppFont(weight, 12.0f).getTypefacePtr();
            ASSERT_NE(typeface, nullptr);
            // A substitute font would also be non-null, so the name is compared too.
            EXPECT_EQ(typeface->getName(), family);
        }
}

} // namespace
