// A name or a text a device sent (a device's or a preset's name, a version, a serial number, an
// address), as a one-line label or title shows it: line breaks, tabs and other control
// characters become spaces, and a text longer than any such place is cut, so that whatever the
// device holds stays on its row. The label itself cuts what does not fit its width. The stored
// text is left as it came; only what is shown changes. Every layer may use it: the engine takes
// some names on one line where they enter, the pages show the others so.
#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>

inline juce::String oneLineText(const juce::String& text)
{
    constexpr int longest = 128;
    juce::String shown;
    shown.preallocateBytes((size_t) std::min(text.length(), longest) + 1);
    int count = 0;
    for (auto p = text.getCharPointer(); ! p.isEmpty() && count < longest; ++count)
    {
        const auto c = p.getAndAdvance();
        shown += (c < 0x20 || c == 0x7f || (c >= 0x80 && c < 0xa0) || c == 0x2028 || c == 0x2029) ? (juce::juce_wchar) ' ' : c;
    }
    return shown;
}
