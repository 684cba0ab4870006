// Bytes from outside (a download, a file on a volume, a chunk of a recording) as text. JUCE's
// strings trust their UTF-8: stepping over a lead byte at the very end of a string skips the
// terminator and reads past the string's memory, and so does a copy of part of a string that
// holds an overlong form. Bytes that are valid UTF-8 are taken as such;
// any others are taken byte by byte as Latin-1, so that nothing is lost and nothing reads past
// the end. Every layer may use it.
#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstring>
#include <optional>
#include <string>

// Whether the bytes up to the first zero byte or `maxBytes`, whichever comes first, are UTF-8 as
// RFC 3629 defines it: JUCE's own check (CharPointer_UTF8::isValidString) lets overlong forms
// through (C0 AE for '.', C1 A1 for 'a'), surrogates and the lead bytes F5 to F7, and JUCE's
// strings then count such a character as fewer bytes than it holds: a copy of part of one
// reads past its memory. Any thread.
inline bool isValidUtf8(const char* data, int maxBytes)
{
    if (data == nullptr)
        return true;
    const auto* b = reinterpret_cast<const unsigned char*>(data);
    int i = 0;
    const auto follows = [&](int at, unsigned char low, unsigned char high) {
        return at < maxBytes && b[at] >= low && b[at] <= high;
    };
    while (i < maxBytes && b[i] != 0)
    {
        const unsigned char c = b[i];
        int extra = 0;
        unsigned char low = 0x80, high = 0xBF; // the range of the first continuation byte
        if (c < 0x80)
            extra = 0;
        else if (c >= 0xC2 && c <= 0xDF)
            extra = 1;
        else if (c == 0xE0)
            extra = 2, low = 0xA0;
        else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF)
            extra = 2;
        else if (c == 0xED)
            extra = 2, high = 0x9F;
        else if (c == 0xF0)
            extra = 3, low = 0x90;
        else if (c >= 0xF1 && c <= 0xF3)
            extra = 3;
        else if (c == 0xF4)
            extra = 3, high = 0x8F;
        else
            return false;
        if (extra > 0 && ! follows(i + 1, low, high))
            return false;
        for (int k = 2; k <= extra; ++k)
            if (! follows(i + k, 0x80, 0xBF))
                return false;
        i += 1 + extra;
    }
    return true;
}

inline juce::String textOfBytes(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    if (bytes == nullptr || size == 0)
        return {};
    if (isValidUtf8(bytes, (int) size))
        return juce::String::fromUTF8(bytes, (int) size);
    juce::String text;
    text.preallocateBytes(size * 2);
    for (std::size_t i = 0; i < size; ++i)
        text += juce::String::charToString((juce::juce_wchar) (unsigned char) bytes[i]);
    return text;
}

// A path from outside bytes (a mount point, a volume's folder) as JUCE names files: only bytes
// that are valid UTF-8 name the same file again once JUCE has them, so for any others there is
// no path, and the caller leaves that file alone.
inline std::optional<juce::String> pathOfBytes(const std::string& bytes)
{
    if (bytes.empty() || std::memchr(bytes.data(), 0, bytes.size()) != nullptr
        || ! isValidUtf8(bytes.data(), (int) bytes.size()))
        return std::nullopt;
    auto path = juce::String::fromUTF8(bytes.data(), (int) bytes.size());
    if (path.toStdString() != bytes)
        return std::nullopt;
    return path;
}
