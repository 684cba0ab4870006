#include "platform/InstalledFonts.h"

#include "platform/LibraryLeaks.h"

#include <juce_graphics/juce_graphics.h>

#include <fontconfig/fontconfig.h>

#include <mutex>
#include <utility>
#include <vector>

namespace platform {

namespace {

class SystemFonts final : public InstalledFonts
{
public:
    juce::StringArray familyNames() override { return juce::Font::findAllTypefaceNames(); }

    juce::String familyFor(juce::juce_wchar letter) override
    {
        // fontconfig's fallback order for a sans-serif font is asked once; each letter is then
        // looked up in the fonts' letter sets, which a name with many letters no font has (a
        // hostile device's) would otherwise pay for once per letter.
        std::lock_guard<std::mutex> l(lock);
        if (! sorted)
            sortFonts();
        for (const auto& [family, letters] : fallbacks)
            if (FcCharSetHasChar(letters, (FcChar32) letter))
                return family;
        return {};
    }

    FontFile fileOf(const juce::String& family, const juce::String& style) override
    {
        std::lock_guard<std::mutex> l(lock);
        {
            const KnownLibraryLeaks keptByFontconfig;
            if (FcConfigGetCurrent() == nullptr)
                return {};
        }
        FontFile found;
        FcPattern* pattern = FcPatternCreate();
        FcObjectSet* wanted = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FILE, FC_INDEX, nullptr);
        if (pattern != nullptr && wanted != nullptr
            && FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.toRawUTF8()))
            && FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(style.toRawUTF8())))
        {
            if (FcFontSet* fonts = FcFontList(nullptr, pattern, wanted))
            {
                // A face lists its own family and style first (a condensed face may name the
                // plain family second); exactly one face must have the pair as its own, or the
                // choice is not ours to make.
                int matches = 0;
                for (int i = 0; i < fonts->nfont; ++i)
                {
                    FcChar8* ownFamily = nullptr;
                    FcChar8* ownStyle = nullptr;
                    FcChar8* path = nullptr;
                    if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &ownFamily) != FcResultMatch
                        || FcPatternGetString(fonts->fonts[i], FC_STYLE, 0, &ownStyle) != FcResultMatch
                        || FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &path) != FcResultMatch
                        || family != juce::String::fromUTF8(reinterpret_cast<const char*>(ownFamily))
                        || style != juce::String::fromUTF8(reinterpret_cast<const char*>(ownStyle)))
                        continue;
                    int index = 0;
                    if (FcPatternGetInteger(fonts->fonts[i], FC_INDEX, 0, &index) != FcResultMatch)
                        index = 0;
                    found.file = juce::File(juce::String::fromUTF8(reinterpret_cast<const char*>(path)));
                    found.index = index;
                    ++matches;
                }
                if (matches != 1)
                    found = {};
                FcFontSetDestroy(fonts);
            }
        }
        if (wanted != nullptr)
            FcObjectSetDestroy(wanted);
        if (pattern != nullptr)
            FcPatternDestroy(pattern);
        return found;
    }

    bool addFolder(const juce::File& folder) override
    {
        std::lock_guard<std::mutex> l(lock);
        const KnownLibraryLeaks keptByFontconfig;
        if (FcConfigGetCurrent() == nullptr)
            return false;
        const auto path = folder.getFullPathName();
        const auto* dir = reinterpret_cast<const FcChar8*>(path.toRawUTF8());
        // The folder's faces as fontconfig reads them: from its cache of the folder when it has
        // one, else scanned (and kept in the user's cache when it can be written), which adding
        // the folder then reads again.
        juce::StringArray own;
        if (FcCache* cache = FcDirCacheRead(dir, FcFalse, nullptr))
        {
            if (FcFontSet* faces = FcCacheCopySet(cache))
            {
                for (int i = 0; i < faces->nfont; ++i)
                {
                    FcChar8* name = nullptr;
                    if (FcPatternGetString(faces->fonts[i], FC_FAMILY, 0, &name) == FcResultMatch)
                        own.addIfNotAlreadyThere(juce::String::fromUTF8(reinterpret_cast<const char*>(name)));
                }
                FcFontSetDestroy(faces);
            }
            FcDirCacheUnload(cache);
        }
        if (own.isEmpty())
            return false;
        const auto listed = fontconfigFamilies();
        for (const auto& family : own)
            if (! listed.contains(family))
            {
                // Where fontconfig lists them all they lie where the machine keeps fonts, which
                // JUCE reads too (the folders of /etc/fonts/fonts.conf); else neither has them.
                if (! FcConfigAppFontAddDir(nullptr, dir))
                    return false;
                // fontconfig makes its configuration afresh when the machine's font folders
                // change, and the new one would not hold these.
                FcConfigSetRescanInterval(nullptr, 0);
                // A fallback order asked already is asked again with them.
                dropFallbacks();
                juce::Typeface::scanFolderForFonts(folder);
                break;
            }
        return true;
    }

    ~SystemFonts() override { dropFallbacks(); }

private:
    // Every family fontconfig lists, by each of its names.
    static juce::StringArray fontconfigFamilies()
    {
        juce::StringArray families;
        FcPattern* pattern = FcPatternCreate();
        FcObjectSet* wanted = FcObjectSetBuild(FC_FAMILY, nullptr);
        if (pattern != nullptr && wanted != nullptr)
            if (FcFontSet* fonts = FcFontList(nullptr, pattern, wanted))
            {
                for (int i = 0; i < fonts->nfont; ++i)
                {
                    FcChar8* name = nullptr;
                    for (int n = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, n, &name) == FcResultMatch; ++n)
                        families.addIfNotAlreadyThere(juce::String::fromUTF8(reinterpret_cast<const char*>(name)));
                }
                FcFontSetDestroy(fonts);
            }
        if (wanted != nullptr)
            FcObjectSetDestroy(wanted);
        if (pattern != nullptr)
            FcPatternDestroy(pattern);
        return families;
    }

    void dropFallbacks()
    {
        for (auto& entry : fallbacks)
            FcCharSetDestroy(entry.second);
        fallbacks.clear();
        sorted = false;
    }

    void sortFonts()
    {
        sorted = true;
        {
            // The process's first call loads fontconfig's configuration, which it keeps for good;
            // parsing the configuration files also leaves a few blocks that nothing frees (its
            // own, not the pattern and font set below, which are ours and checked).
            const KnownLibraryLeaks keptByFontconfig;
            if (FcConfigGetCurrent() == nullptr)
                return;
        }
        FcPattern* pattern = FcPatternCreate();
        if (pattern == nullptr)
            return;
        if (FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"))
            && FcConfigSubstitute(nullptr, pattern, FcMatchPattern))
        {
            FcDefaultSubstitute(pattern);
            FcResult result = FcResultNoMatch;
            if (FcFontSet* fonts = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result))
            {
                for (int i = 0; i < fonts->nfont; ++i)
                {
                    FcCharSet* letters = nullptr;
                    FcChar8* name = nullptr;
                    if (FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &letters) == FcResultMatch
                        && FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &name) == FcResultMatch)
                        fallbacks.emplace_back(juce::String::fromUTF8(reinterpret_cast<const char*>(name)),
                                               FcCharSetCopy(letters));
                }
                FcFontSetDestroy(fonts);
            }
        }
        FcPatternDestroy(pattern);
    }

    std::mutex lock;
    bool sorted = false;
    std::vector<std::pair<juce::String, FcCharSet*>> fallbacks;
};

} // namespace

std::unique_ptr<InstalledFonts> makeSystemFonts()
{
    return std::make_unique<SystemFonts>();
}

void loadFontconfig()
{
    const KnownLibraryLeaks keptByFontconfig;
    FcConfigGetCurrent();
}

} // namespace platform
