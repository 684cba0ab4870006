// A name or a text a device sent (a device's or a preset's name, a version, a serial number, an
// address, a file's name), wherever the application shows it, speaks it or writes it back, goes
// through one rule: the characters that break a line or reorder what follows become spaces, one
// space for each. They are the C0 controls (tab, line feed and carriage return among them), DEL,
// the C1 controls, the Unicode line and paragraph separators, and the bidirectional embeddings,
// overrides and isolates (U+202A to U+202E, U+2066 to U+2069), with which a name could draw its
// neighbours, or its own end, the other way round. The implicit marks (U+200E, U+200F, U+061C)
// stay: right-to-left names hold them, and they reorder nothing beyond their neighbours.
//
// `oneLineText` is what a one-line label or title shows: the rule, and a text longer than any
// such place is cut (the label itself cuts what does not fit its width). `oneLineValue` is the
// rule on the whole text, for what is kept or written back. The stored text is left as it came
// unless a reader says otherwise; only what is shown changes. Every layer may use it: the engine
// takes some names on one line where they enter, the pages show the others so.
#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <limits>

// Whether the rule turns `c` into a space.
constexpr bool breaksDeviceText(juce::juce_wchar c) noexcept
{
    return c < 0x20 || c == 0x7f || (c >= 0x80 && c < 0xa0) || c == 0x2028 || c == 0x2029
           || (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
}

namespace deviceText {

inline juce::String applyRule(const juce::String& text, int longest)
{
    auto q = text.getCharPointer();
    int count = 0;
    bool clean = true;
    for (; clean && count < longest && ! q.isEmpty(); ++count)
        clean = ! breaksDeviceText(q.getAndAdvance());
    if (clean)
        return q.isEmpty() ? text : text.substring(0, longest);
    juce::String shown;
    shown.preallocateBytes(std::min<size_t>(text.getNumBytesAsUTF8(), (size_t) std::min(longest, 1 << 24) * 4) + 1);
    auto p = text.getCharPointer();
    for (int k = 0; k < longest && ! p.isEmpty(); ++k)
    {
        const auto c = p.getAndAdvance();
        shown += breaksDeviceText(c) ? (juce::juce_wchar) ' ' : c;
    }
    return shown;
}

} // namespace deviceText

// The longest text a one-line place shows.
constexpr int oneLineTextLongest = 128;

inline juce::String oneLineText(const juce::String& text)
{
    return deviceText::applyRule(text, oneLineTextLongest);
}

inline juce::String oneLineValue(const juce::String& text)
{
    return deviceText::applyRule(text, std::numeric_limits<int>::max());
}
