// The application update answer's fuzz target, apart from the other update readers': only its
// program links the updater and what it downloads with.
#include "FuzzTargets.h"

#include "core/TextOfBytes.h"
#include "update/QuorAppUpdater.h"
#include "update/UpdateTables.h"

#include <cstdlib>

namespace tessiv::fuzz {

namespace {

// The updater as the application keys it, with nothing to download or unpack: only reading the
// answer is under test (the update thread is never started).
class AnswerReader final : public QuorAppUpdater
{
public:
    explicit AnswerReader(const juce::String& text)
        : QuorAppUpdater(text,
                         { UpdateTables::appManifestKey, "linux", UpdateTables::appMainChannelKey,
                           UpdateTables::appVersionKey, UpdateTables::appDownloadKey },
                         "App Update Fuzz", {})
    {
    }
    juce::String getDownloadFile() override { return {}; }
    juce::String getExtractedFile() override { return {}; }
    int useTimeSlice() override { return -1; }
    using QuorAppUpdater::manifest;
};

} // namespace

int appUpdateAnswer(const std::uint8_t* data, std::size_t size)
{
    // (As the download hands it over.)
    const auto text = textOfBytes(data, size);
    const AnswerReader reader(text);
    const auto entry = reader.manifest[UpdateTables::appManifestKey]["linux"][UpdateTables::appMainChannelKey];
    const auto named = entry[UpdateTables::appVersionKey];
    if (reader.availableVersion.isKnown() && ! (named.isString() && named.toString().isNotEmpty()))
        std::abort();
    const auto address = reader.ManifestDownloadAddress();
    if (address.isNotEmpty() && address != entry[UpdateTables::appDownloadKey].toString())
        std::abort();
    for (const bool upToDate : { false, true })
        if (QuorAppUpdater::IsUpdateWanted(reader.availableVersion, {}, upToDate) && ! reader.availableVersion.isKnown())
            std::abort();
    return 0;
}

} // namespace tessiv::fuzz
