// The font families installed on this machine.
#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace platform {

class InstalledFonts
{
public:
    virtual ~InstalledFonts() = default;
    virtual juce::StringArray familyNames() = 0;
    // The installed family that fontconfig would draw `letter` with; empty when none has it.
    virtual juce::String familyFor(juce::juce_wchar letter) = 0;

    struct FontFile
    {
        juce::File file;
        int index = 0; // of the face inside the file
    };
    // The file fontconfig reads the face of exactly this family and style from; no file when
    // it has none.
    virtual FontFile fileOf(const juce::String& /*family*/, const juce::String& /*style*/) { return {}; }

    // Makes the faces of the font files in `folder` (the program's own, beside it) drawable for
    // this process: both to fontconfig and to JUCE's list, each only when it does not list every
    // family of the folder already (installed where the machine keeps fonts, they are the same
    // files). False when the folder holds no font file that can be read.
    virtual bool addFolder(const juce::File& /*folder*/) { return false; }
};

// The families fontconfig lists, as JUCE sees them, and fontconfig's choice for a letter.
std::unique_ptr<InstalledFonts> makeSystemFonts();

// Loads fontconfig's configuration and font list, which its first question otherwise does: some
// milliseconds of reading, which any thread can do ahead of the first text drawn.
void loadFontconfig();

class FakeInstalledFonts final : public InstalledFonts
{
public:
    explicit FakeInstalledFonts(juce::StringArray names) : families(std::move(names)) {}
    juce::StringArray familyNames() override { return families; }
    juce::String familyFor(juce::juce_wchar) override { return fallbackFamily; }
    bool addFolder(const juce::File& folder) override
    {
        added.add(folder);
        return true;
    }
    juce::StringArray families;
    juce::Array<juce::File> added;
    juce::String fallbackFamily;
};

} // namespace platform
