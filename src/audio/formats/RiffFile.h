// Chunk-level reading and patching of RIFF, RF64 and BW64 files: the format chunk of a finished
// WAV export, and the cue and label chunks appended to it.
#pragma once

#include "audio/metadata/RecordingMarkers.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quor {

namespace riff {

constexpr uint32_t fourCC(const char (&text)[5]) noexcept
{
    return uint32_t(uint8_t(text[0])) | uint32_t(uint8_t(text[1])) << 8 | uint32_t(uint8_t(text[2])) << 16
         | uint32_t(uint8_t(text[3])) << 24;
}

enum Result
{
    ok = 0,
    fileAbsent = 4,
    streamFailed = 7,
    needsWriteMode = 10,
    notRiff = 19,
    writeFailed = 20,
};

// Bodies read whole (format and ds64 chunks) are never taken beyond this size.
constexpr uint64_t maxHeaderChunkBody = 65536;

} // namespace riff

bool appendCueMarkers(const juce::File& path, const std::vector<RecordingMarkers::Marker>& markers,
                      double markerRate);

class CFile
{
public:
    CFile() = default;
    virtual ~CFile();

    virtual int Open(const juce::String& path, const juce::String& mode);
    virtual int Close();
    bool IsWriteMode() const noexcept;

    bool isOpen() const noexcept { return open; }
    // True once a write, or the flush when the file was closed, failed.
    bool hadWriteFailure() const noexcept { return writeFailure; }

protected:
    friend bool appendCueMarkers(const juce::File&, const std::vector<RecordingMarkers::Marker>&, double);

    juce::int64 position() const;
    void moveTo(juce::int64 position);
    int read(void* into, int bytes);
    bool writeBytes(const void* data, size_t bytes);
    bool write32(uint32_t value);

    juce::File path;
    std::string pathText;
    std::string modeText;
    std::unique_ptr<juce::FileInputStream> readStream;
    std::unique_ptr<juce::FileOutputStream> writeStream;
    bool open = false;
    bool writeFailure = false;

    JUCE_DECLARE_NON_COPYABLE(CFile)
};

class CRiffFile : public CFile
{
public:
    struct Chunk
    {
        juce::int64 start = 0;
        uint32_t fourCC = 0;
        uint64_t size = 0;
    };

    int Close() override;

    int ReadRiffHeader(uint32_t& formType, uint32_t& riffSize);
    bool OpenChunk();
    void CloseChunk();
    int CreateChunk(uint32_t fourCC);
    int CreateListChunk();

    const std::vector<Chunk>& openChunks() const noexcept { return chunks; }
    uint64_t getDataSize() const noexcept { return dataSize; }
    uint32_t getRiffId() const noexcept { return riffId; }
    bool headerWasRead() const noexcept { return headerRead; }

protected:
    bool is64BitForm() const noexcept;

    uint64_t dataSize = 0;
    uint32_t riffId = 0;
    std::vector<Chunk> chunks;
    bool headerRead = false;
};

class CWaveFile : public CRiffFile
{
public:
    ~CWaveFile() override;

    void ReadWaveHeader();

    // Searches from the current position (then once more from the start of the enclosing body)
    // and leaves the found chunk open; false when it is absent.
    bool FindChunk(uint32_t fourCC);
    // Reads the body of the innermost open chunk, at most `limit` bytes.
    bool ReadChunkBody(std::vector<uint8_t>& body, uint64_t limit);
    // Reads `count` bytes at `offset` inside the body of the innermost open chunk.
    bool ReadChunkBytes(uint64_t offset, void* into, int count);

    uint32_t sampleRate() const noexcept;
    uint64_t getRiffSize() const noexcept { return riffSize; }
    uint16_t getFormatTag() const noexcept { return formatTag; }
    const std::vector<uint8_t>& getFormatBody() const noexcept { return formatBody; }
    bool isRiffSizeKnown() const noexcept { return riffSizeKnown; }

private:
    uint64_t riffSize = 0;
    uint16_t formatTag = 0;
    std::vector<uint8_t> formatBody;
    bool riffSizeKnown = false;
};

// True unless a chunk of a RIFF/RF64/BW64 file (other than its audio data) claims more bytes than
// the file, or a LIST chunk's member more than the list, holds, or a chunk before the audio data
// has no id of four printable characters (what follows the data, or a list's last member, may be
// padding). JUCE's WAV reader allocates some chunks at the size they claim, so files that fail
// this are not handed to it.
bool riffChunkSizesFit(juce::InputStream& stream);

// The file position of the first byte of a RIFF/RF64/BW64 file's top-level "data" chunk body, or
// -1 when there is none. Leaves the stream at position 0.
juce::int64 riffDataChunkStart(juce::InputStream& stream);

// Appends a "cue " chunk and a LIST/adtl chunk of "labl" labels for the markers to a finished
// WAV file, with positions converted from `markerRate` to the file's own rate. False only when
// writing failed (a full disk): a file that is no WAV file, or has no format chunk, is left
// alone and answers true.
bool appendCueMarkers(const juce::File& path, const std::vector<RecordingMarkers::Marker>& markers,
                      double markerRate);

} // namespace quor
