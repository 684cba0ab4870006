// The show's logo as the preview reads it from the copy fetched from the console: a PNG or JPEG
// picture of at most `maxBytes`, whose width and height, as its header states them, are within
// the logo's bounds (those an upload is held to, CambrelMediaProbe). The size and the header are
// read before anything is decoded, so that a small file that claims a huge picture (a 1 MB PNG of
// 16,000 x 16,000 pixels) is refused before it costs a gigabyte. The picture is decoded by
// libavcodec, held to the same bound, and taken only when it decodes whole to the size its header
// states. Only a regular file is read, and opening it never waits for a FIFO. Any thread; a decode
// takes a while, so not the message thread.
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace logoPicture {

// Far above what any picture of the logo's bounds needs (1920 x 1080 at 16 bits a channel, with
// alpha, stored without compression, is 16.6 MB).
constexpr std::int64_t maxBytes = 32 << 20;

// Why a logo of more than `maxBytes` is refused (its fetch too), `name` naming it.
inline juce::String tooLarge(const juce::String& name)
{
    return "The logo " + name + " is larger than " + juce::String(maxBytes >> 20) + " MB.";
}

struct Size
{
    int width = 0;
    int height = 0;
};

// The width and height a PNG's header chunk or a JPEG's frame header states, read from the file's
// first bytes; nothing when they are neither, or the header is cut short.
std::optional<Size> statedSize(const void* data, std::size_t size);

struct Loaded
{
    juce::Image image; // valid when the picture was taken
    juce::String refusal; // why not, for the user; empty when taken or when there is no file
};

// Reads `file` as the preview takes it. No file at all (not fetched yet) is no refusal.
Loaded load(const juce::File& file);

// The same from bytes already read, `name` naming them in a refusal.
Loaded decode(const void* data, std::size_t size, const juce::String& name);

} // namespace logoPicture
