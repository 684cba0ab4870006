// The metadata an export hands to each writer: the broadcast-wave values and iXML document of
// the first source, with their time stamps moved by the start of the exported range, and the key
// that keeps MP3 outputs from getting a seek-table sidecar.
#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <optional>

namespace exportmetadata {

// The metadata every output of one export starts from.
juce::StringPairArray makeExportMetadata();

// Samples at `sampleRate` by which a range starting at `startMs` moves the time stamps: 0 unless
// the start is given, not 0, and the end is absent or differs from it.
std::int64_t rangeOffset(std::optional<std::uint64_t> startMs, std::optional<std::uint64_t> endMs, double sampleRate);

// Adds `offset` to the time stamps of an iXML document (BWFXML/SPEED and BWFXML/BEXT), wrapping
// at `dayLength`. The text comes back unchanged when it does not parse or lacks any of them.
juce::String shiftIxmlTimestamps(const juce::String& ixml, std::int64_t offset, std::uint64_t dayLength);

// Builds the metadata of one item: `base`, plus the broadcast-wave values that `readInfo` gives
// for `firstSource` with the time reference (and iXML time stamps) moved by `offset`.
juce::StringPairArray buildItemMetadata(const juce::StringPairArray& base, bool carryBroadcastInfo,
                                        const juce::String& firstSource, std::int64_t offset, double sampleRate,
                                        const std::function<bool(const juce::String&, juce::StringPairArray&)>& readInfo);

enum class AppendResult
{
    appended,
    notApplicable, // not a RIFF/WAVE (or RF64) file, or the chunk would not fit its size fields: left as it was
    writeFailed,   // the file could not be written; what it holds now is not to be trusted
};

// Appends a chunk to a finished RIFF/WAVE (or RF64) file and corrects its size fields.
AppendResult appendWaveChunk(const juce::File& file, const char (&fourCC)[5], const juce::MemoryBlock& body);

} // namespace exportmetadata
