// Reading the update manifests: pure functions from a manifest's text to what the firmware
// download service and the video console updater take from it. Missing members read as empty
// text; nothing here fetches, throws or keeps state.
#pragma once

#include "update/FirmwareVersion.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <unordered_map>

namespace FirmwareManifests {

// The product sets of the update service.
bool IsServed(std::uint16_t productId);
bool IsLargeConsole(std::uint16_t productId);
bool IsCompactConsole(std::uint16_t productId);
bool IsStreamingConsole(std::uint16_t productId);
// The three console families.
bool IsConsole(std::uint16_t productId);
// The key of a product's object in the devices manifest; empty when it has none.
juce::String ProductKey(std::uint16_t productId);
// The channel a product's firmware is read from, by the service's two channel flags.
juce::String ChannelKey(std::uint16_t productId, bool betaChannel, bool testingChannel);

// The version text the devices manifest gives a product (for the large and the compact console
// its top-level channel object's).
juce::String VersionText(const juce::String& devicesManifest, std::uint16_t productId, const juce::String& channel);

// The addresses of a product's MD5 file and archive in `document` (the console manifest, the
// compact console manifest or the devices manifest, by product) as the manifest writes them,
// "host[:port]/path" without a scheme (`UpdateServer::DownloadAddress` makes them https
// addresses); empty when the document does not parse or the member is missing.
struct Addresses
{
    juce::String md5, archive;
};
Addresses ArchiveAddresses(const juce::String& document, std::uint16_t productId, const juce::String& channel);

// The video console manifest: per channel number (updateChannelKeys) its "full-version",
// "full-URL" and "full-md5", and the oldest console version the application works with fully.
struct VideoConsoleManifest
{
    bool read = false; // the text parsed as a JSON object
    std::unordered_map<int, juce::String> versions, urls, md5s;
    juce::String minimumVersion;
};
VideoConsoleManifest ReadVideoConsoleManifest(const juce::String& text);

} // namespace FirmwareManifests

// The console firmware version a manifest lists for a console family (48, 56 or 79); 0.0.0
// when the text is empty or does not parse.
FirmwareVersion latestStreamingConsoleVersion(std::uint16_t productId, const juce::String& manifestText);
