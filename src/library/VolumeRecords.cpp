// The records the volume scans make of what they read from a recording file or folder: no file
// is read here.
#include "library/TessivContents.h"

#include "core/LeadingInt.h"

#include <algorithm>
#include <limits>

namespace {

const juce::String framesLabel { "TotalFrames: " };
// This text and the label above become part of each recorder key, so changing either changes the
// keys of existing recordings.
const juce::String separator { " : " };

} // namespace

// Builds the key from the record's own fields, so name, creation time, duration, compression and
// length must be set before the call. The device key follows the sample count directly, which
// keeps otherwise equal takes apart when their device keys differ.
std::string TessivContents::MakeRecorderKey(const RecordingInfo& record, const juce::String& deviceKey)
{
    juce::String key;
    key << record.name << separator << quor::formatLocalisedDate(record.creationTime, true, false) << separator
        << quor::formatRecordingTime(float(record.duration), false, false) << separator
        << (record.uncompressed ? "Uncompressed" : "Compressed") << separator << framesLabel
        << juce::String(juce::int64(record.lengthInSamples)) << deviceKey;
    return key.toStdString();
}

std::optional<RecordingInfo> TessivContents::recorderRecord(const RecorderFileRead& read, const juce::String& deviceKey)
{
    // Written as a negated comparison so that a NaN rate is turned away along with zero and
    // negative ones. A length of zero passes and gives a duration of 0.
    if (!(read.sampleRate > 0) || read.lengthInSamples < 0)
        return std::nullopt;
    RecordingInfo record;
    const juce::File file(read.path);
    // A UQZ reader's own answer wins; for other files the extension decides, so an MP3 counts as
    // compressed.
    record.uncompressed = read.uqzUncompressed.value_or(file.getFileExtension().equalsIgnoreCase(".WAV"));
    if (read.granules)
    {
        record.firstGranule = std::uint64_t(read.granules->first);
        record.lastGranule = std::uint64_t(read.granules->second);
    }

    record.name = file.getFileNameWithoutExtension();
    record.files = juce::StringArray(read.path);
    record.lengthInSamples = std::uint64_t(read.lengthInSamples);
    record.sampleRate = read.sampleRate;
    record.duration = double(read.lengthInSamples) / read.sampleRate;
    record.creationTime = read.creationTime;
    // Needs the compression decided above; 32-bit integer samples do not count as float.
    record.isFloat32 = record.uncompressed && read.bitsPerSample == 32 && read.usesFloatingPointData;

    if (read.timeReference)
    {
        // The file's 64-bit count of samples says what it likes: its milliseconds are worked out
        // wide (they overflowed an int64 from about 10^16 samples) and kept within an int64.
        const juce::int64 rate = juce::int64(record.sampleRate);
        const juce::int64 reference = read.timeReference->getLargeIntValue();
        if (rate > 0)
        {
            // Multiplying before dividing keeps the part of a second: 72000 samples at 48000 give
            // 1500 ms, where dividing first would give 1000.
            const auto ms = static_cast<__int128>(reference) * 1000 / rate;
            record.timeReference = static_cast<std::int64_t>(
                std::clamp<__int128>(ms, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()));
        }
        else
            record.timeReference = -1;
    }

    record.key = MakeRecorderKey(record, deviceKey);

    record.markers.sampleRate = record.sampleRate;
    record.markers.markers = read.own.markers;
    // The file's own markers are all kept, but the companion adds only its dropouts, which the
    // sort then places among them by position.
    for (const auto& m : read.companion.markers)
        if (m.isDropout)
            record.markers.markers.push_back(m);
    std::sort(record.markers.markers.begin(), record.markers.markers.end(),
              [](const auto& a, const auto& b) { return a.position < b.position; });
    record.markers.dropouts = read.companion.dropouts;
    record.markers.constantDropCues = false;
    return record;
}

RecordingInfo TessivContents::consoleRecord(const ConsoleRecordingRead& read, const std::vector<ConsoleShow>& shows)
{
    RecordingInfo record;
    if (read.reader)
    {
        // (A reader gives the length its file claims: an RF64 file's 64-bit size can make it
        // negative, which is no duration.)
        record.sampleRate = read.reader->first;
        // Without a positive rate both rate and duration end up 0, so nothing is divided by zero.
        if (read.reader->first > 0)
            record.duration = double(std::max<juce::int64>(read.reader->second, 0)) / read.reader->first;
        else
            record.sampleRate = 0;
    }

    const juce::File mix(read.mixPath);
    record.name = mix.getFileNameWithoutExtension();
    record.files = juce::StringArray(read.mixPath);
    record.creationTime = read.creationTime;
    record.uncompressed = mix.getFileExtension() == ".wav";
    record.markers = read.markers;

    if (const auto& meta = read.metadata)
    {
        if (meta->name)
            record.name = *meta->name;
        record.multichannel = meta->multichannel == "true";
        // A colour text that yields no leading number gives 0, the same as no colour.
        if (meta->colour)
            record.colour = leadingInt(meta->colour->toRawUTF8()).value_or(0);
        // The first show with the identifier wins; without a match the show name stays empty and
        // the icon 0.
        if (meta->showIdentifier)
            for (const auto& show : shows)
                if (show.identifier == *meta->showIdentifier)
                {
                    record.showName = show.name;
                    record.showIcon = show.icon;
                    break;
                }
    }

    juce::String key;
    // Built after the metadata is applied, so the key carries the console's name for the recording
    // and changes when that name does.
    key << record.name << separator << quor::formatLocalisedDate(record.creationTime, true, false) << separator
        << quor::formatRecordingTime(float(record.duration), false, false) << separator
        << (record.multichannel ? "Multitrack" : "Stereo");
    record.key = key.toStdString();
    record.isConsoleRecording = true;
    return record;
}
