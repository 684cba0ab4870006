// A text a device sent (a version, a serial number, an address, a name), as a one-line label
// shows it: line breaks, tabs and other control characters become spaces, and a text longer than
// any such field is cut, so that whatever the device holds stays on its row. The label itself
// cuts what does not fit its width.
#pragma once

#include <juce_core/juce_core.h>

inline juce::String consoleTextForLabel(const juce::String& text)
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
