#include "FuzzTargets.h"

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
    const auto text = juce::String::fromUTF8(reinterpret_cast<const char*>(data), (int) size);
    // One product of each way of reading: a device, the three console families, a device of
    // the "master-version" channel and one without a key.
    for (std::uint16_t p : { 21, 48, 79, 56, 68, 10 })
    {
        const auto channel = FirmwareManifests::ChannelKey(p, false, false);
        const auto addresses = FirmwareManifests::ArchiveAddresses(text, p, channel);
        if (addresses.md5.isNotEmpty() != addresses.archive.isNotEmpty()
            || (addresses.md5.isNotEmpty() && ! addresses.md5.startsWith("https://"))
            || (addresses.archive.isNotEmpty() && ! addresses.archive.startsWith("https://")))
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

} // namespace tessiv::fuzz
