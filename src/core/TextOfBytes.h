// Bytes from outside (a download, a file on a volume, a chunk of a recording) as text. JUCE's
// strings trust their UTF-8: stepping over a lead byte at the very end of a string skips the
// terminator and reads past the string's memory. Bytes that are valid UTF-8 are taken as such;
// any others are taken byte by byte as Latin-1, so that nothing is lost and nothing reads past
// the end. Every layer may use it.
#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

inline juce::String textOfBytes(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    if (bytes == nullptr || size == 0)
        return {};
    if (juce::CharPointer_UTF8::isValidString(bytes, (int) size))
        return juce::String::fromUTF8(bytes, (int) size);
    juce::String text;
    text.preallocateBytes(size * 2);
    for (std::size_t i = 0; i < size; ++i)
        text += juce::String::charToString((juce::juce_wchar) (unsigned char) bytes[i]);
    return text;
}
