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

// A sample count at `sourceRate` counted at `exportRate` instead (rounded to the nearest sample);
// unchanged when either rate is not positive or the two are equal.
std::int64_t convertSampleCount(std::int64_t samples, double sourceRate, double exportRate);

// Moves the time stamps of an iXML document (BWFXML/SPEED and BWFXML/BEXT): converts them from
// `sourceRate` to `exportRate` (the SPEED stamp from its TIMESTAMP_SAMPLE_RATE when the document
// gives one; FILE_SAMPLE_RATE and TIMESTAMP_SAMPLE_RATE then name the export rate), adds
// `offset` (samples at the export rate) and wraps at `dayLength`. Rates of 0 convert nothing. The
// text comes back unchanged when it does not parse or lacks any of the four stamps.
juce::String shiftIxmlTimestamps(const juce::String& ixml, std::int64_t offset, std::uint64_t dayLength,
                                 double sourceRate = 0.0, double exportRate = 0.0);

// Builds the metadata of one item: `base`, plus the broadcast-wave values that `readInfo` gives
// for `firstSource`, with the time reference (and iXML time stamps) converted from the source's
// rate to the export's and moved by `offset` (samples at the export rate).
juce::StringPairArray buildItemMetadata(const juce::StringPairArray& base, bool carryBroadcastInfo,
                                        const juce::String& firstSource, std::int64_t offset, double exportRate,
                                        double sourceRate,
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
