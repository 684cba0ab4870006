// Bytes from outside (a download, a file on a volume, a chunk of a recording) as text. JUCE's
// strings trust their UTF-8: stepping over a lead byte at the very end of a string skips the
// terminator and reads past the string's memory. Bytes that are valid UTF-8 are taken as such;
// any others are taken byte by byte as Latin-1, so that nothing is lost and nothing reads past
// the end. Every layer may use it.
#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstring>
#include <optional>
#include <string>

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

// A path from outside bytes (a mount point, a volume's folder) as JUCE names files: only bytes
// that are valid UTF-8 name the same file again once JUCE has them, so for any others there is
// no path, and the caller leaves that file alone.
inline std::optional<juce::String> pathOfBytes(const std::string& bytes)
{
    if (bytes.empty() || std::memchr(bytes.data(), 0, bytes.size()) != nullptr
        || ! juce::CharPointer_UTF8::isValidString(bytes.data(), (int) bytes.size()))
        return std::nullopt;
    auto path = juce::String::fromUTF8(bytes.data(), (int) bytes.size());
    if (path.toStdString() != bytes)
        return std::nullopt;
    return path;
}
