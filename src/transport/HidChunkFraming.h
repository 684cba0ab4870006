// The console link's framing: a message travels as 255-byte chunks, the first beginning with
// the message length (unsigned 32-bit, little-endian); unused bytes of the last chunk are zero.
// There is no sequence number or checksum: a chunk lost or repeated shows only as a message
// that ends inside a chunk holding more than zeros after its end, as a length beyond reason, or
// as a message whose content the synchroniser refuses (SyncChange).
#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace HidChunkFraming {

inline constexpr std::size_t chunkSize = 255;
inline constexpr std::size_t firstChunkPayload = chunkSize - 4;

// The chunks of one message; none for an empty message or one of 2^32 bytes or more.
std::vector<juce::MemoryBlock> cut(const void* data, std::size_t size);

} // namespace HidChunkFraming

// Joins received chunks back into messages. Pure: no I/O, no threads; any bytes are accepted.
class HidChunkJoiner
{
public:
    enum class Outcome
    {
        NeedMore,    // the chunk was taken; the message is not complete yet
        Message,     // a message is complete: see message()
        TooLong,     // the chunk announced a length beyond the limit; the joiner was reset
        Skipped,     // the chunk was dropped while waiting for the start of a full sync
        Broken       // the message ended inside the chunk, and bytes after its end are not zero:
                     // the chunk belongs to another message, so one was lost or repeated before
                     // it. The message is dropped and the joiner was reset.
    };

    explicit HidChunkJoiner(std::uint32_t maxMessageBytes);

    // Takes one chunk (normally 255 bytes; a shorter block is taken for what it holds).
    Outcome add(const void* chunk, std::size_t size);
    const juce::MemoryBlock& message() const noexcept { return completed; }

    // Forgets the message being joined.
    void reset();
    // Forgets the message being joined and skips every chunk until one that starts a full
    // sync (a length within the limit, then change type 2, and zeros after the end of a message
    // that fits the chunk): after losing step, chunks of messages already in flight cannot be
    // told apart from starts of messages otherwise, and the full sync asked for then holds
    // every change that was skipped.
    void resynchronise();

    std::uint32_t expectedLength() const noexcept { return expected; }
    bool isJoining() const noexcept { return expected != 0; }
    bool isWaitingForFullSync() const noexcept { return waitingForFullSync; }

private:
    const std::uint32_t limit;
    std::uint32_t expected = 0;
    bool waitingForFullSync = false;
    std::vector<std::uint8_t> collecting;
    juce::MemoryBlock completed;
};
