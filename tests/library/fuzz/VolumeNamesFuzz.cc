// libFuzzer target of what the volume scans read from names and small files alone, whatever a
// recorder's or a console's volume holds. The first byte chooses what is fuzzed:
//
// - even: a recorder's folder. The input up to its first NUL is the folder's file names, one a
//   line; the bytes after it give each file the lengths, granules, rate and markers its reader
//   would have found (zeros once they run out). The names are sorted as the scan sorts them, their
//   companions' paths made, the files joined into takes and the takes cut into chapters.
// - odd: a console's show folder, whose "uuid" and "icon" (each present, absent or a folder, as
//   the second byte says) hold the input up to its first NUL and the rest.
//
// Nothing may crash, hang or trip a sanitizer. Sorting leaves the names in the order its rule
// gives; a companion's path keeps its recording's folder; joining keeps every file and sample,
// in order, and a take of several files stays within the longest length a reader gives; no
// chapter ends before it starts or lies past its take's end.
#include "library/TessivContents.h"
#include "core/LeadingInt.h"
#include "core/TextOfBytes.h"
#include "support/FuzzBytes.h"
#include "support/FuzzScratch.h"

#include <algorithm>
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

// A count of 0 to 8 little-endian bytes, then the bytes: small numbers and the largest alike.
std::uint64_t takeNumber(FuzzBytes& in)
{
    return in.littleEndian(in.next() % 9);
}

double takeRate(FuzzBytes& in)
{
    static constexpr double rates[] = { 48000.0, 44100.0, 0.0, -48000.0, 1.0, 1e-3, 1e300,
                                        std::numeric_limits<double>::infinity(),
                                        std::numeric_limits<double>::quiet_NaN() };
    const auto pick = in.next();
    if (pick < std::size(rates))
        return rates[pick];
    return double(takeNumber(in)) / 8.0;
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
    return double(takeNumber(in));
}

juce::StringArray namesOf(const char* text, std::size_t size)
{
    juce::StringArray names;
    for (std::size_t from = 0; from <= size;)
    {
        const auto* end = static_cast<const char*>(std::memchr(text + from, '\n', size - from));
        const auto to = end != nullptr ? std::size_t(end - text) : size;
        if (to > from && isValidUtf8(text + from, int(to - from)))
            names.add(juce::String::fromUTF8(text + from, int(to - from)));
        from = to + 1;
    }
    return names;
}

// A name the folder can hold as one of its files.
bool isOneComponent(const juce::String& name)
{
    return name.isNotEmpty() && name != "." && name != ".." && !name.containsChar('/') && name.getNumBytesAsUTF8() < 200;
}

juce::String folderOf(const juce::String& path)
{
    return path.substring(0, path.lastIndexOfChar('/') + 1);
}

void fuzzRecorderFolder(const uint8_t* data, size_t size)
{
    const auto* text = reinterpret_cast<const char*>(data);
    const auto* nul = static_cast<const char*>(std::memchr(text, 0, size));
    const std::size_t namesSize = nul != nullptr ? std::size_t(nul - text) : size;
    const auto names = namesOf(text, namesSize);
    FuzzBytes numbers(data + std::min(size, namesSize + 1), size - std::min(size, namesSize + 1));

    const juce::File folder = tessiv::fuzz::scratchFile("volume");
    folder.createDirectory();
    juce::Array<juce::File> files;
    for (const auto& name : names)
        if (isOneComponent(name))
        {
            // Joined as text: getChildFile() takes a name that starts with '~' for a home folder
            // ("~nobody" is /nonexistent), and the file would be made there.
            files.add(juce::File(folder.getFullPathName() + "/" + name));
            // Some are there, so that companions are found.
            if (names.indexOf(name) % 2 == 0)
                files.getReference(files.size() - 1).create();
        }

    auto sorted = files;
    TessivContents::sortByFileName(sorted);
    check(sorted.size() == files.size());
    for (int i = 1; i < sorted.size(); ++i)
        check(sorted[i].getFileName().compareNatural(sorted[i - 1].getFileName(), true) >= 0);
    for (const auto& file : files)
        check(sorted.contains(file));

    std::vector<RecordingInfo> records;
    for (const auto& file : sorted)
    {
        const auto path = file.getFullPathName();
        const bool recording = TessivContents::isRecordingFileName(file.getFileName());
        check(recording == (file.getFileName().endsWithIgnoreCase(".UQZ") || file.getFileName().endsWithIgnoreCase(".WAV")
                            || file.getFileName().endsWithIgnoreCase(".MP3")));
        const auto source = TessivContents::markerSourcePath(path);
        const auto companion = TessivContents::markerCompanionPath(path);
        const auto levels = TessivContents::eqzCompanionPath(path);
        for (const auto& derived : { source, companion, levels })
            check(folderOf(derived) == folderOf(path));
        check(companion == path || TessivContents::isReadableRecordingPath(companion));
        if (!recording)
            continue;

        RecordingInfo record;
        record.name = file.getFileNameWithoutExtension();
        record.files = juce::StringArray(path);
        record.lengthInSamples = takeNumber(numbers);
        record.firstGranule = takeNumber(numbers);
        record.lastGranule = takeNumber(numbers);
        record.sampleRate = takeRate(numbers);
        record.markers.sampleRate = takeRate(numbers);
        for (int count = numbers.next() % 8; count > 0; --count)
        {
            const auto flags = numbers.next();
            record.markers.markers.push_back({ std::uint8_t(flags & 1), std::uint8_t((flags >> 1) & 1), takePosition(numbers) });
        }
        for (int count = numbers.next() % 4; count > 0; --count)
            record.markers.dropouts.push_back({ takePosition(numbers), takePosition(numbers) });
        records.push_back(std::move(record));
    }

    auto takes = TessivContents::joinContinuedFiles(records);
    check(takes.size() <= records.size());
    juce::StringArray joinedFiles;
    // (Summed wide: a take's length that wrapped would pass for the sum of its parts modulo 2^64.)
    unsigned __int128 joinedLength = 0, length = 0;
    for (const auto& take : takes)
    {
        joinedFiles.addArray(take.files);
        joinedLength += take.lengthInSamples;
        // Parts join up to the longest length a reader gives, never past it.
        check(take.files.size() == 1 || take.lengthInSamples <= std::uint64_t(std::numeric_limits<std::int64_t>::max()));
    }
    juce::StringArray inputFiles;
    for (const auto& record : records)
    {
        inputFiles.addArray(record.files);
        length += record.lengthInSamples;
    }
    check(joinedFiles == inputFiles);
    check(joinedLength == length);

    for (auto& take : takes)
    {
        // A take of more than a few thousand chapters costs the run most of its time: the bound
        // on their number (a hundred thousand) has a test of its own.
        const double step = take.sampleRate * 1800.0;
        if (step >= 1 && double(take.lengthInSamples) / step > 2000)
            continue;
        TessivContents::makeChapters(take);
        if (!(take.sampleRate > 0))
            check(take.chapters.empty());
        for (const auto& chapter : take.chapters)
            check(chapter.start <= chapter.end && chapter.end <= take.lengthInSamples && chapter.kind >= 0 && chapter.kind <= 2);
    }
}

// What a show file holds: the text, nothing, or a folder in its place.
void makeShowFile(const juce::File& file, int form, const void* data, std::size_t size)
{
    if (form == 1)
        return;
    if (form == 2)
    {
        file.createDirectory();
        return;
    }
    tessiv::fuzz::writeInputTo(file, static_cast<const uint8_t*>(data), size);
}

void fuzzShowFolder(const uint8_t* data, size_t size)
{
    if (size == 0)
        return;
    const int forms = data[0];
    ++data;
    --size;
    const auto* nul = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    const std::size_t uuidSize = nul != nullptr ? std::size_t(nul - data) : size;
    const std::size_t iconAt = std::min(size, uuidSize + 1);

    const juce::File show = tessiv::fuzz::scratchFile("shows").getChildFile("Show 1");
    show.createDirectory();
    makeShowFile(show.getChildFile("uuid"), forms % 3, data, uuidSize);
    makeShowFile(show.getChildFile("icon"), (forms / 3) % 3, data + iconAt, size - iconAt);

    const auto found = TessivContents::readConsoleShow(show);
    check(found.has_value() == (forms % 3 == 0 && (forms / 3) % 3 == 0));
    if (!found)
        return;
    check(found->name == "Show 1");
    // One line, and none longer than the part of the file the scan reads.
    check(!found->identifier.containsAnyOf("\r\n") && found->identifier.length() <= 4096);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    if ((data[0] & 1) == 0)
        fuzzRecorderFolder(data + 1, size - 1);
    else
        fuzzShowFolder(data + 1, size - 1);
    tessiv::fuzz::clearScratch();
    return 0;
}
