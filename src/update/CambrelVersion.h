// Video console version texts: "major.minor.patch[.build]".
#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

// Splits `text` at every "." (empty fields count). With fewer than three fields returns false and
// leaves `bytes` and `build` as they were. Otherwise reads fields 0-2 as the C library's atoi
// does (leading blanks and a sign, digits up to the first other character, none giving 0), each
// cut to its low 8 bits, and the build number from field 3 the same way but uncut (0 without a
// fourth field; later fields are ignored), and returns true. A field among those four whose
// number lies past int (where atoi's result is undefined) makes the text not parse.
bool parseVersion(const juce::String& text, std::uint8_t (&bytes)[3], int& build);

// major × 65536 + minor × 256 + patch.
inline int packVersion(const std::uint8_t (&bytes)[3])
{
    return bytes[0] * 65536 + bytes[1] * 256 + bytes[2];
}

// True when `text` names a video console version older than `minimumCambrelVersion`, the oldest
// the application works with fully. Texts that do not parse (either one) are never older. With
// equal major, minor and patch the build numbers decide, unless the text has none (build 0).
bool isVersionOlder(const juce::String& text);
