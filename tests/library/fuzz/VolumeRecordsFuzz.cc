// libFuzzer target of the records the volume scans make of what they read: a recorder's file (its
// reader's rate, length and sample format, its companions' granules and markers, its
// broadcast-wave time reference and its time) and a console's recording folder (its mix's reader,
// its markers and its "Meta.xml" values, among the volume's shows). The first byte chooses which,
// the second how many bytes after it give the numbers (a byte choosing one of a few telling
// values, or bytes of its own); the rest gives the texts, parted by NULs, as the application makes
// texts of outside bytes.
//
// Rates are those a reader can give (whole numbers of 32 bits), lengths any int64. Nothing may
// crash or trip a sanitizer (a float made an integer out of its range included). A record keeps
// the reader's rate and length and a finite duration, its markers sorted; a record without a
// time reference has none (-1); a record has a key.
#include "library/TessivContents.h"

#include "core/TextOfBytes.h"
#include "support/FuzzBytes.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

using tessiv::fuzz::FuzzBytes;

void check(bool holds)
{
    if (!holds)
        std::abort();
}

juce::int64 takeLength(FuzzBytes& in)
{
    constexpr juce::int64 largest = std::numeric_limits<juce::int64>::max();
    static constexpr juce::int64 telling[] = { 0, 1, largest, -1, std::numeric_limits<juce::int64>::min(),
                                               48000ll * 3600, 44100 };
    const auto pick = in.next();
    if (pick < std::size(telling))
        return telling[pick];
    return (juce::int64) in.littleEndian(8);
}

double takeRate(FuzzBytes& in)
{
    static constexpr double telling[] = { 48000.0, 44100.0, 1.0, 0.0, 4294967295.0 };
    const auto pick = in.next();
    if (pick < std::size(telling))
        return telling[pick];
    return double((std::uint32_t) in.littleEndian(4));
}

double takePosition(FuzzBytes& in)
{
    const auto pick = in.next();
    if (pick == 0)
        return -1.0;
    if (pick == 1)
        return std::numeric_limits<double>::quiet_NaN();
    if (pick == 2)
        return std::numeric_limits<double>::infinity();
    return double(in.littleEndian(in.next() % 9));
}

quor::RecordingMarkers takeMarkers(FuzzBytes& in, double rate)
{
    quor::RecordingMarkers markers;
    markers.sampleRate = rate;
    for (int count = in.next() % 6; count > 0; --count)
    {
        const auto flags = in.next();
        markers.markers.push_back({ std::uint8_t(flags & 1), std::uint8_t((flags >> 1) & 1), takePosition(in) });
    }
    for (int count = in.next() % 3; count > 0; --count)
        markers.dropouts.push_back({ takePosition(in), takePosition(in) });
    return markers;
}

// The input after the numbers, parted at NULs; empty texts once it runs out.
struct Texts
{
    const char* data;
    std::size_t size;
    std::size_t at = 0;

    juce::String next()
    {
        if (at >= size)
            return {};
        const auto* nul = static_cast<const char*>(std::memchr(data + at, 0, size - at));
        const auto to = nul != nullptr ? std::size_t(nul - data) : size;
        const auto text = textOfBytes(data + at, to - at);
        at = to + 1;
        return text;
    }
};

void checkMarkersSorted(const RecordingInfo& record)
{
    for (std::size_t i = 1; i < record.markers.markers.size(); ++i)
        check(!(record.markers.markers[i].position < record.markers.markers[i - 1].position));
}

void recorderFile(FuzzBytes& in, Texts& texts)
{
    TessivContents::RecorderFileRead read;
    read.sampleRate = takeRate(in);
    read.lengthInSamples = takeLength(in);
    read.bitsPerSample = in.next();
    const auto flags = in.next();
    read.usesFloatingPointData = (flags & 1) != 0;
    if (flags & 2)
        read.uqzUncompressed = (flags & 4) != 0;
    if (flags & 8)
        read.granules = std::make_pair(takeLength(in), takeLength(in));
    read.creationTime = takeLength(in);
    read.own = takeMarkers(in, read.sampleRate);
    read.companion = takeMarkers(in, read.sampleRate);
    read.path = "/media/user/REC 1/" + texts.next() + ((flags & 16) ? ".WAV" : ".UQZ");
    if (flags & 32)
        read.timeReference = texts.next();

    const auto record = TessivContents::recorderRecord(read, texts.next());
    check(record.has_value() == (read.sampleRate > 0 && read.lengthInSamples >= 0));
    if (!record)
        return;
    check(record->sampleRate == read.sampleRate && record->lengthInSamples == std::uint64_t(read.lengthInSamples));
    check(std::isfinite(record->duration) && record->duration >= 0);
    check(read.timeReference.has_value() || record->timeReference == -1);
    check(!record->key.empty());
    checkMarkersSorted(*record);
}

void consoleFolder(FuzzBytes& in, Texts& texts)
{
    TessivContents::ConsoleRecordingRead read;
    const auto flags = in.next();
    if (flags & 1)
        read.reader = std::make_pair(takeRate(in), takeLength(in));
    read.creationTime = takeLength(in);
    read.markers = takeMarkers(in, read.reader ? read.reader->first : 0.0);
    read.mixPath = "/media/user/Sonvex/" + texts.next() + ((flags & 2) ? "/Stereo Mix.wav" : "/Stereo Mix.mp3");
    std::vector<TessivContents::ConsoleShow> shows;
    for (int count = in.next() % 3; count > 0; --count)
        shows.push_back({ texts.next(), texts.next(), int(in.next()) });
    if (flags & 4)
    {
        ConsoleMetadata meta;
        if (flags & 8)
            meta.name = texts.next();
        meta.multichannel = texts.next();
        if (flags & 16)
            meta.colour = texts.next();
        if (flags & 32)
            meta.showIdentifier = texts.next();
        read.metadata = meta;
    }

    const auto record = TessivContents::consoleRecord(read, shows);
    check(record.isConsoleRecording && !record.key.empty());
    check(std::isfinite(record.duration) && record.duration >= 0);
    check(record.sampleRate >= 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::size_t numbers = std::min<std::size_t>(data[1], size - 2);
    FuzzBytes in(data + 2, numbers);
    Texts texts { reinterpret_cast<const char*>(data + 2 + numbers), size - 2 - numbers };
    if ((data[0] & 1) == 0)
        recorderFile(in, texts);
    else
        consoleFolder(in, texts);
    return 0;
}
