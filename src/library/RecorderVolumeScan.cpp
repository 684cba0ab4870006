// The scan of a wireless recorder's volume: one record per take, from recording files named with
// "REC" and a number and their "PEA" level-and-event companions.
#include "library/TessivContents.h"

#include "audio/formats/EQZEncoderAudioFormat.h"
#include "audio/formats/UQZEncoderAudioFormat.h"
#include "audio/metadata/MetadataKeys.h"
#include "core/LeadingInt.h"
#include "platform/RegularFiles.h"

#include <algorithm>
#include <cmath>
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

// Only regular files are read: a FIFO named like a recording would hold the scan forever.
bool isUsableFile(const juce::String& path)
{
    return juce::File::isAbsolutePath(path) && platform::isRegularFile(path);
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

juce::String TessivContents::markerSourcePath(const juce::String& path)
{
    if (!juce::File(path).getFileExtension().equalsIgnoreCase(".UQZ"))
        return path;
    return rewriteFileName(rewriteFileName(path, "REC", "PEA"), ".UQZ", ".EQZ");
}

juce::String TessivContents::markerCompanionPath(const juce::String& path)
{
    const auto companion =
        rewriteFileName(rewriteFileName(rewriteFileName(path, "REC", "PEA"), ".UQZ", ".EQZ"), ".WAV", ".EQZ");
    return isUsableFile(companion) ? companion : path;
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

std::string TessivContents::MakeRecorderKey(const RecordingInfo& record) const
{
    juce::String key;
    key << record.name << separator << quor::formatLocalisedDate(record.creationTime, true, false) << separator
        << quor::formatRecordingTime(float(record.duration), false, false) << separator
        << (record.uncompressed ? "Uncompressed" : "Compressed") << separator << framesLabel
        << juce::String(juce::int64(record.lengthInSamples)) << DeviceKeyCopy();
    return key.toStdString();
}

bool TessivContents::ScanRecorderFile(const juce::File& file, RecordingInfo& record)
{
    const juce::String path = file.getFullPathName();
    scanReader.reset(formatManager.createReaderFor(file));
    if (scanReader == nullptr || !(scanReader->sampleRate > 0) || scanReader->lengthInSamples < 0)
    {
        scanReader.reset();
        return false;
    }

    const juce::String markerSource = markerSourcePath(path);
    const juce::String markerCompanion = markerCompanionPath(path);
    if (!isUsableFile(markerSource))
    {
        scanReader.reset();
        return false;
    }

    if (auto* uqz = dynamic_cast<quor::UQZEncoderAudioFormat::Reader*>(scanReader.get()))
        record.uncompressed = uqz->isUncompressed();
    else
        record.uncompressed = file.getFileExtension().equalsIgnoreCase(".WAV");

    if (const auto companion = eqzCompanionPath(path); isUsableFile(companion))
    {
        const std::unique_ptr<juce::AudioFormatReader> levels(formatManager.createReaderFor(juce::File(companion)));
        if (auto* eqz = dynamic_cast<quor::EQZEncoderAudioFormat::Reader*>(levels.get()))
        {
            record.firstGranule = std::uint64_t(eqz->beginGranule);
            record.lastGranule = std::uint64_t(eqz->endGranule);
        }
    }

    record.name = file.getFileNameWithoutExtension();
    record.files = juce::StringArray(path);
    record.lengthInSamples = std::uint64_t(scanReader->lengthInSamples);
    record.sampleRate = scanReader->sampleRate;
    record.duration = double(scanReader->lengthInSamples) / scanReader->sampleRate;
    record.creationTime = fileTimes.creationTimeMs(path).value_or(0);
    record.isFloat32 = record.uncompressed && scanReader->bitsPerSample == 32 && scanReader->usesFloatingPointData;

    juce::StringPairArray broadcastValues; // keys ignore case
    if (quor::readBroadcastWaveInfo(path, broadcastValues, formatManager))
    {
        const juce::int64 rate = juce::int64(record.sampleRate);
        const juce::int64 reference =
            broadcastValues.getValue(quor::metadataKeys::bwavTimeReference, "0").getLargeIntValue();
        record.timeReference = rate > 0 ? reference * 1000 / rate : -1;
    }
    scanReader.reset();

    record.key = MakeRecorderKey(record);

    quor::RecordingMarkers own, companion;
    own.sampleRate = record.sampleRate;
    companion.sampleRate = record.sampleRate;
    quor::readRecordingMarkers(juce::StringArray(markerSource), 1, own, formatManager, true);
    quor::readRecordingMarkers(juce::StringArray(markerCompanion), 1, companion, formatManager, true);
    record.markers.sampleRate = record.sampleRate;
    record.markers.markers = own.markers;
    for (const auto& m : companion.markers)
        if (m.isDropout)
            record.markers.markers.push_back(m);
    std::sort(record.markers.markers.begin(), record.markers.markers.end(),
              [](const auto& a, const auto& b) { return a.position < b.position; });
    record.markers.dropouts = companion.dropouts;
    record.markers.constantDropCues = false;
    return true;
}

void TessivContents::Scan(const juce::String& folderPath, std::vector<RecordingInfo>& list)
{
    if (!juce::File::isAbsolutePath(folderPath) || !juce::File(folderPath).isDirectory())
        return;
    scanIterator = std::make_unique<juce::RangedDirectoryIterator>(juce::File(folderPath), false, "*",
                                                                   juce::File::findFiles);
    juce::Array<juce::File> found;
    for (auto it = juce::begin(*scanIterator); it != juce::end(*scanIterator); ++it)
    {
        if (threadShouldExit())
            break;
        if (isRecordingFileName(it->getFile().getFileName()))
            found.add(it->getFile());
    }
    scanIterator.reset();
    sortByFileName(found);

    std::vector<RecordingInfo> files;
    for (const auto& file : found)
    {
        if (threadShouldExit())
            break;
        if (!isUsableFile(file.getFullPathName()))
            continue;
        RecordingInfo record;
        if (ScanRecorderFile(file, record))
            files.push_back(std::move(record));
    }

    list = joinContinuedFiles(files);
    for (auto& record : list)
        makeChapters(record);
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
        const bool continues = !takes.empty() && number && previousNumber && *number > *previousNumber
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
        const std::uint64_t end = std::min(start + step, length);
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
