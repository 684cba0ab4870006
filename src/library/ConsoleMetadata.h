// "Meta.xml", the metadata an audio console keeps beside each recording: an XML document whose
// first "value0" element holds "name", "multichannel", "colour" and "showUUID" (tags compared
// ignoring case). The console writes it; the library reads it and rewrites the name and colour.
// Files that are missing, too large, folders or not XML are left alone.
#pragma once

#include <juce_core/juce_core.h>

#include <optional>

inline constexpr const char* consoleMetadataFileName = "Meta.xml";
// "Meta.xml" holds a few short values; anything larger is not one.
inline constexpr juce::int64 maxConsoleMetadataBytes = 1024 * 1024;

struct ConsoleMetadata
{
    std::optional<juce::String> name;
    juce::String multichannel;
    std::optional<juce::String> colour;
    std::optional<juce::String> showIdentifier;
};

std::optional<ConsoleMetadata> readConsoleMetadata(const juce::File& file);

// Sets the text of the first "name" element of "value0". The file is written (in JUCE's XML text
// format) only when the element's text differs and it holds text alone (its pieces become one).
bool writeConsoleMetadataName(const juce::File& file, const juce::String& name);
// The same for "colour": written when the stored text, read as C's atoi reads it (0 past int),
// differs.
bool writeConsoleMetadataColour(const juce::File& file, int colour);

// A name and a colour to set at once; a value left empty is left as it is.
struct ConsoleMetadataEdit
{
    std::optional<juce::String> name;
    std::optional<int> colour;
};

struct ConsoleMetadataRewrite
{
    // The file's new bytes, when a value changed (each as the two functions above change it).
    std::optional<juce::MemoryBlock> bytes;
    // Whether a value of the edit could not be set: the bytes are no metadata, or its element is
    // missing or holds more than text.
    bool refused = false;
};

// The edit applied to the bytes of a "Meta.xml" as read; no I/O.
ConsoleMetadataRewrite rewriteConsoleMetadataBytes(const juce::MemoryBlock& bytes, const ConsoleMetadataEdit& edit);
