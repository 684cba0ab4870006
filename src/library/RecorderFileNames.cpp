// What a wireless recorder's volume scan reads from names alone: which files are recordings, the
// paths of their companions, the order of a folder's files, which files continue a take (by their
// numbers and granules) and the chapters of a take. Apart from the scan itself, so that these
// can be exercised without a format manager or a scanning thread.
#include "library/TessivContents.h"

#include "core/LeadingInt.h"
#include "platform/RegularFiles.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace {

// Chapters are 30 minutes long. A damaged file can claim a length that would make millions of
// them; the division stops after this many.
constexpr std::uint64_t chapterSeconds = 1800;
constexpr std::uint64_t maxChapterBlocks = 100000;

// Replaces every occurrence of `from` in the file name of `path`, leaving its folders as they are.
juce::String rewriteFileName(const juce::String& path, const juce::String& from, const juce::String& to)
{
    const int slash = path.lastIndexOfChar('/');
    return path.substring(0, slash + 1) + path.substring(slash + 1).replace(from, to);
}

// The number a recorder gives a file: its name without "REC", read as C's atoi reads it; none
// past int, which no recorder gives.
std::optional<int> recordingNumber(const juce::String& name)
{
    return leadingInt(name.replace("REC", "").toRawUTF8());
}

std::uint64_t toSamples(double value)
{
    if (!(value > 0))
        return 0;
    if (value >= 18446744073709551615.0)
        return std::numeric_limits<std::uint64_t>::max();
    return std::uint64_t(value);
}

} // namespace

bool TessivContents::isReadableRecordingPath(const juce::String& path)
{
    return juce::File::isAbsolutePath(path) && platform::isRegularFile(path);
}

juce::String TessivContents::markerSourcePath(const juce::String& path)
{
    if (!juce::File(path).getFileExtension().equalsIgnoreCase(".UQZ"))
        return path;
    return rewriteFileName(rewriteFileName(path, "REC", "PEA"), ".UQZ", ".EQZ");
}

juce::String TessivContents::markerCompanionName(const juce::String& path)
{
    return rewriteFileName(rewriteFileName(rewriteFileName(path, "REC", "PEA"), ".UQZ", ".EQZ"), ".WAV", ".EQZ");
}

juce::String TessivContents::markerCompanionPath(const juce::String& path)
{
    const auto companion = markerCompanionName(path);
    return isReadableRecordingPath(companion) ? companion : path;
}

juce::String TessivContents::eqzCompanionPath(const juce::String& path)
{
    const auto extension = juce::File(path).getFileExtension();
    const auto renamed = rewriteFileName(path, "REC", "PEA");
    return extension.isEmpty() ? renamed : rewriteFileName(renamed, extension, ".EQZ");
}

void TessivContents::sortByFileName(juce::Array<juce::File>& files)
{
    std::sort(files.begin(), files.end(), [](const juce::File& a, const juce::File& b)
              { return a.getFileName().compareNatural(b.getFileName(), true) < 0; });
}

bool TessivContents::isRecordingFileName(const juce::String& fileName)
{
    for (const char* pattern : { "*.UQZ", "*.WAV", "*.MP3" })
        if (fileName.matchesWildcard(pattern, true))
            return true;
    return false;
}

std::vector<RecordingInfo> TessivContents::joinContinuedFiles(const std::vector<RecordingInfo>& files)
{
    std::vector<RecordingInfo> takes;
    const RecordingInfo* previous = nullptr;
    for (const auto& record : files)
    {
        const auto previousNumber = previous != nullptr ? recordingNumber(previous->name) : std::optional<int>(-1);
        const auto number = recordingNumber(record.name);
        const juce::String previousExtension =
            previous != nullptr && !previous->files.isEmpty() ? juce::File(previous->files[0]).getFileExtension() : "";
        const juce::String extension = record.files.isEmpty() ? "" : juce::File(record.files[0]).getFileExtension();
        // A reader gives at most the largest int64 of samples, and so does a take: a part that
        // would take its take past that (lengths a damaged file claims) starts a take of its own,
        // where the sum would have wrapped to a length and marker offsets that are not its files'.
        constexpr auto longestTake = std::uint64_t(std::numeric_limits<std::int64_t>::max());
        const bool fits = !takes.empty() && record.lengthInSamples <= longestTake
                       && takes.back().lengthInSamples <= longestTake - record.lengthInSamples;
        const bool continues = fits && number && previousNumber && *number > *previousNumber
                            && extension.equalsIgnoreCase(previousExtension) && previous->lastGranule != 0
                            && record.firstGranule != 0 && previous->lastGranule == record.firstGranule;
        previous = &record;
        if (!continues)
        {
            takes.push_back(record);
            continue;
        }

        auto& take = takes.back();
        const double offset = double(take.lengthInSamples);
        for (size_t i = 1; i < record.markers.markers.size(); ++i)
        {
            auto marker = record.markers.markers[i];
            marker.position += offset;
            take.markers.markers.push_back(marker);
        }
        for (const auto& dropout : record.markers.dropouts)
            take.markers.dropouts.push_back({ dropout.start + offset, dropout.end + offset });
        take.markers.constantDropCues = take.markers.constantDropCues || record.markers.constantDropCues;
        if (!record.files.isEmpty())
            take.files.add(record.files[0]);
        take.duration += record.duration;
        take.lengthInSamples += record.lengthInSamples;
    }
    return takes;
}

void TessivContents::makeChapters(RecordingInfo& record)
{
    record.chapters.clear();
    if (!(record.sampleRate > 0))
        return;
    const std::uint64_t step = toSamples(record.sampleRate * double(chapterSeconds));
    const std::uint64_t length = record.lengthInSamples;
    if (step == 0)
        return;

    // Positions of the markers that take part (dropouts do not), in list order.
    const double markerRate = record.markers.sampleRate;
    const double ratio = markerRate > 0 ? record.sampleRate / markerRate : 1.0;
    struct Point
    {
        std::uint64_t position;
        bool start;
    };
    std::vector<Point> points;
    for (const auto& m : record.markers.markers)
        if (!m.isDropout)
            points.push_back({ toSamples(m.position * ratio), m.isStart != 0 });

    const std::uint64_t blocks = std::min<std::uint64_t>(length / step + 1, maxChapterBlocks);
    for (std::uint64_t b = 0; b < blocks; ++b)
    {
        const std::uint64_t start = b * step;
        // (start is never past length; start + step can be past the largest number.)
        const std::uint64_t end = start + std::min(step, length - start);
        ChapterInfo block { 0, start, end };
        std::vector<ChapterInfo> chain;

        auto first = std::find_if(points.begin(), points.end(),
                                  [&](const Point& p) { return p.position >= start && p.position < end; });
        if (first != points.end())
        {
            block.end = first->position;
            for (const Point* current = &*first; current != nullptr;)
            {
                chain.push_back({ current->start ? 2 : 1, current->position, end });
                const std::uint64_t from = current->position;
                const Point* next = nullptr;
                for (const auto& p : points)
                    if (p.position > from && p.position < end)
                    {
                        next = &p;
                        break;
                    }
                if (next != nullptr)
                    chain.back().end = next->position;
                current = next;
            }
        }
        if (blocks >= 2)
            record.chapters.push_back(block);
        record.chapters.insert(record.chapters.end(), chain.begin(), chain.end());
    }
}
