#include "FuzzTargets.h"

#include "core/TextOfBytes.h"
#include "update/AppArchive.h"
#include "update/FirmwareManifests.h"
#include "update/IntelHexReader.h"
#include "update/QuorAppUpdater.h"

#include <cstdlib>
#include <sstream>
#include <string>

namespace tessiv::fuzz {

int intelHexReader(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    IntelHexReader reader;
    std::istringstream in(text);
    in >> reader;
    // A line of n characters holds at most n / 2 bytes.
    if (reader.content.size() > size / 2 || reader.errors.size() != reader.errorCount
        || reader.warnings.size() != reader.warningCount)
        std::abort();
    for (const auto& e : reader.errors)
        if (e.find(" Error: ") == std::string::npos)
            std::abort();
    return 0;
}

int firmwareManifests(const std::uint8_t* data, std::size_t size)
{
    // (As the download hands it over.)
    const auto text = textOfBytes(data, size);
    // One product of each way of reading: a device, the three console families, a device of
    // the "master-version" channel and one without a key.
    for (std::uint16_t p : { 21, 48, 79, 56, 68, 10 })
    {
        const auto channel = FirmwareManifests::ChannelKey(p, false, false);
        const auto addresses = FirmwareManifests::ArchiveAddresses(text, p, channel);
        // Addresses come only out of a document that parses.
        if ((addresses.md5.isNotEmpty() || addresses.archive.isNotEmpty()) && ! juce::JSON::parse(text).isObject())
            std::abort();
        QuorAppUpdater::ParseVersion(FirmwareManifests::VersionText(text, p, channel));
    }
    for (std::uint16_t p : { 48, 56, 79 })
        latestStreamingConsoleVersion(p, text);
    const auto manifest = FirmwareManifests::ReadVideoConsoleManifest(text);
    if (! manifest.read && (! manifest.versions.empty() || manifest.minimumVersion.isNotEmpty()))
        std::abort();
    return 0;
}

int appArchive(const std::uint8_t* data, std::size_t size)
{
    juce::MemoryInputStream in(data, size, false);
    juce::ZipFile zip(&in, false);
    const auto plan = AppArchive::Check(zip, 1 << 20);
    if (! plan.ok() && ! plan.entries.empty())
        std::abort();
    juce::int64 declared = 0;
    for (const auto& e : plan.entries)
    {
        if (e.path.isEmpty() || e.path.startsWithChar('/') || e.path.containsChar('\\'))
            std::abort();
        for (const auto& part : juce::StringArray::fromTokens(e.path, "/", ""))
            if (part.isEmpty() || part == "." || part == "..")
                std::abort();
        const auto* entry = zip.getEntry(e.index);
        if (entry == nullptr || entry->isSymbolicLink)
            std::abort();
        declared += e.size;
        if (e.folder)
            continue;
        // Reading stops one byte past the declared size, as unpacking does.
        std::unique_ptr<juce::InputStream> body(zip.createStreamForEntry(e.index));
        if (body == nullptr)
            continue;
        char buffer[4096];
        juce::int64 read = 0;
        while (read <= e.size)
        {
            const int n = body->read(buffer, sizeof buffer);
            if (n <= 0)
                break;
            read += n;
        }
    }
    if (declared > (1 << 20))
        std::abort();
    return 0;
}

} // namespace tessiv::fuzz
