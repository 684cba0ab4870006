// Where each MPEG audio frame of an MP3 file starts, found by walking the frame headers, and the
// ".rsk" sidecar that keeps that table beside the file.
#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace quor {

using Mp3SeekTable = std::vector<uint32_t>;

// The 4-byte MPEG audio frame header, as far as Layer III frames need it.
struct Mp3FrameHeader
{
    explicit Mp3FrameHeader(const uint8_t* bytes) noexcept;

    int versionBits = 0; // 0 MPEG-2.5, 1 reserved, 2 MPEG-2, 3 MPEG-1
    int layerBits = 0;   // 1 Layer III, 2 Layer II, 3 Layer I, 0 reserved
    int bitrateIndex = 0;
    int sampleRateIndex = 0;
    int padding = 0;
    int emphasis = 0;
    int channelMode = 0; // 3: single channel
    bool crcFollows = false;
    bool syncOk = false;

    bool isValid() const noexcept; // sync, no reserved fields, Layer III
    bool isMpeg1() const noexcept { return versionBits == 3; }
    bool isLayer3() const noexcept { return layerBits == 1; }
    bool versionReserved() const noexcept { return versionBits == 1; }
    int sampleRate() const noexcept;
    int bitrateKbps() const noexcept;
    int samplesPerFrame() const noexcept { return isMpeg1() ? 1152 : 576; }
    // Length in bytes, padding included; the length without padding is 0 for free-format frames.
    int frameLength() const noexcept;
    int frameLengthWithoutPadding() const noexcept;
    int channels() const noexcept { return channelMode == 3 ? 1 : 2; }
    // Bytes of side information after the header (and its CRC, when one follows).
    int sideInfoBytes() const noexcept { return isMpeg1() ? (channels() == 1 ? 17 : 32) : (channels() == 1 ? 9 : 17); }
};

juce::File seekTablePathFor(const juce::File& mp3File);

// From the stream's position: finds a valid header that a second valid header confirms one
// frame length later, and leaves the stream at it.
bool findFirstMp3Frame(juce::InputStream& stream);

// Walks the frames from the first confirmed one; with `dropFirst` the leading Info/Xing frame
// is left out of the table.
void buildMp3FrameTable(Mp3SeekTable& table, juce::InputStream& stream, bool dropFirst);

bool writeSeekTableFile(const juce::File& sidecar, const Mp3SeekTable& table);
// False, with the table empty, when the file is missing or not a well-formed sidecar.
bool readSeekTableFile(const juce::File& sidecar, Mp3SeekTable& table);

} // namespace quor
